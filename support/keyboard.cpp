/*
 * Plays keys into a spin edit the way its editor widget delivers them. typeAt cuts the typed
 * string into whole UTF-8 characters and offers each one to TSpinEdit::acceptsKeystroke; each
 * accepted character becomes one userEditText call. backspace and paste also make one call each,
 * and paste skips the keystroke filter.
 */
#include "support/keyboard.h"

#include "ui/controls/utf8.h"

namespace tolvara::testing {

namespace {
void typeAt(TSpinEdit& edit, const std::string& chars, bool replaceAll) {
    for (std::size_t pos = 0; pos < chars.size();) {
        const std::string key = utf8::characterAt(chars, pos);
        pos += key.size();
        // A refused key does not use up replaceAll. In "x5" typed over "12", the refused "x" is
        // skipped, so "5" replaces the text.
        if (!TSpinEdit::acceptsKeystroke(key)) continue;
        edit.userEditText(replaceAll ? key : edit.text() + key);
        replaceAll = false;
    }
}
}  // namespace

void typeKeys(TSpinEdit& edit, const std::string& chars) { typeAt(edit, chars, false); }

void selectAllAndType(TSpinEdit& edit, const std::string& chars) { typeAt(edit, chars, true); }

void backspace(TSpinEdit& edit) {
    const std::string& text = edit.text();
    // Cutting at lastCharacterStart removes a multi-byte character whole, not just its last byte.
    if (!text.empty()) edit.userEditText(text.substr(0, utf8::lastCharacterStart(text)));
}

void paste(TSpinEdit& edit, const std::string& pasted) { edit.userEditText(edit.text() + pasted); }

}  // namespace tolvara::testing
