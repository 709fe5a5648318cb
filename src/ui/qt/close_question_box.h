#pragma once
// Closing the window while the results table holds rows never saved,
// exported nor copied: a question in the interface's language, Save (every
// picture's rows beside it; the window closes only once they all are), Don't
// save (close) or Cancel (stay).
class QWidget;

namespace tolvara {

class TForm1;

// True when the window may close: nothing would be lost, or the user chose
// not to save, or the saving asked for succeeded.
bool mayCloseKeepingResults(QWidget* window, TForm1& form);

}  // namespace tolvara
