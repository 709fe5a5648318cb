#pragma once
// Closing the window while the results table holds rows never exported nor
// copied: a question in the interface's language, Export… (the export
// dialog; the window closes only once the export succeeded), Discard (close)
// or Cancel (stay).
class QWidget;

namespace tolvara {

class TForm1;

// True when the window may close: nothing would be lost, or the user chose
// to discard, or the export asked for succeeded.
bool mayCloseKeepingResults(QWidget* window, TForm1& form);

}  // namespace tolvara
