#pragma once
// The question asked when the window closes with results never exported nor
// copied, in the interface's language. Its other buttons (discard, cancel)
// are the toolkit's own, translated with it.
#include <string_view>

namespace tolvara {

struct CloseQuestionTexts {
    std::string_view text;
    std::string_view exportButton;  // the export's caption: it opens the export dialog
};

// langue 0 is French, any other value English.
const CloseQuestionTexts& closeQuestionTexts(int langue);

}  // namespace tolvara
