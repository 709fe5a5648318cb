#pragma once
// The question asked when the window closes with measurements never saved,
// exported nor copied as they are, in the interface's language: Save (every
// picture's rows beside it), Don't save, or Cancel (the toolkit's own,
// translated with it).
#include <string_view>

namespace tolvara {

struct CloseQuestionTexts {
    std::string_view text;
    std::string_view saveButton;     // saves every picture's rows beside it, then closes
    std::string_view discardButton;  // closes, the rows lost
};

// langue 0 is French, any other value English.
const CloseQuestionTexts& closeQuestionTexts(int langue);

}  // namespace tolvara
