#include "ui/qt/close_question_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/form/close_question.h"
#include "ui/form/layout.h"
#include "ui/form/unit1.h"

namespace tolvara {

namespace {
QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

bool mayCloseKeepingResults(QWidget* window, TForm1& form) {
    if (!form.resultsAtRisk()) return true;
    const CloseQuestionTexts& texts = closeQuestionTexts(form.session.state().langue);
    QMessageBox box(QMessageBox::Question, qstr(kWindowCaption), qstr(texts.text),
                    QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setObjectName(QStringLiteral("closeQuestion"));
    // The export takes the place of Qt's Save, with the program's caption: a
    // standard button would be given Qt's "Save" back when the language
    // changes. Discard and Cancel keep Qt's own texts.
    QPushButton* exportButton = box.addButton(qstr(texts.exportButton), QMessageBox::AcceptRole);
    box.setDefaultButton(exportButton);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (box.clickedButton() == exportButton) {
        // As the button does: a failure is reported, a cancel is quiet;
        // either way the rows are still at risk and the window stays.
        form.ExportResultsButton.userClick();
        return !form.resultsAtRisk();
    }
    return box.clickedButton() == box.button(QMessageBox::Discard);
}

}  // namespace tolvara
