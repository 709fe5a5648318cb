#pragma once
// The message boxes of the measurements kept with the pictures.
#include <string>

class QWidget;

namespace tolvara {

// A measures file that was not read, or read in part: a modal box titled
// with the program's name, the warning icon and one OK button.
void showMeasuresWarning(QWidget* parent, const std::string& text);

// The question at start when the last session left unsaved measurements, in
// the language `langue`: titled with the program's name, the question icon,
// Restore (accept) and Discard (destructive). True for Restore.
bool askToRestore(QWidget* parent, int langue);

}  // namespace tolvara
