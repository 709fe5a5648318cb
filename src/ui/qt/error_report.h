#pragma once
// The application's error report: a modal message box with the critical icon
// and one OK button. Other windows of the program are blocked while it shows;
// after OK the program carries on.
#include <QString>
#include <string>

class QWidget;

namespace tolvara {

// The box's title: applicationTitle() of the executable's path (the running
// program's file, or argv[0] when Qt cannot tell it).
QString errorReportTitle();

// Shows `message` (an error's own text, UTF-8) as errorReportText() writes it,
// over `parent`, and returns when the user closes the box.
void showErrorReport(QWidget* parent, const std::string& message);

}  // namespace tolvara
