#pragma once
// The user's keys on a spin edit, as its editor widget hands them over: a key
// the field refuses (TSpinEdit::acceptsKeystroke) is swallowed, every other
// key, a backspace or a paste is one edit of the whole text (userEditText).
#include <string>

#include "ui/controls/spin_edit.h"

namespace tolvara::testing {

// Types `chars` at the end of the text, one keystroke per character.
void typeKeys(TSpinEdit& edit, const std::string& chars);
// Selects the whole text, then types `chars`: the first accepted keystroke
// replaces the text, the next ones are appended.
void selectAllAndType(TSpinEdit& edit, const std::string& chars);
// Deletes the last character (nothing when the text is empty).
void backspace(TSpinEdit& edit);
// Pastes `pasted` at the end of the text, unfiltered: one edit.
void paste(TSpinEdit& edit, const std::string& pasted);

}  // namespace tolvara::testing
