/*
 * Builds the error box's title from the executable's path and shows a critical message box with
 * one OK button, returning only once it closes.
 */
#include "ui/qt/error_report.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>

#include "ui/controls/user_action.h"

namespace tolvara {

QString errorReportTitle() {
    QString path = QCoreApplication::applicationFilePath();
    // When Qt cannot tell the running file, argv[0] is used; with no arguments the path stays
    // empty.
    if (path.isEmpty()) {
        const QStringList args = QCoreApplication::arguments();
        if (!args.isEmpty()) path = args.first();
    }
    return QString::fromStdString(applicationTitle(path.toStdString()));
}

void showErrorReport(QWidget* parent, const std::string& message) {
    QMessageBox box(QMessageBox::Critical, errorReportTitle(), QString::fromStdString(errorReportText(message)),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("errorReport"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace tolvara
