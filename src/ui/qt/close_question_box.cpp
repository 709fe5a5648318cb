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
    const CloseQuestionTexts& texts = closeQuestionTexts(form.unit.state.langue);
    QMessageBox box(QMessageBox::Question, qstr(kWindowCaption), qstr(texts.text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setObjectName(QStringLiteral("closeQuestion"));
    // Qt's "Save" is the export here; Discard and Cancel keep Qt's own texts.
    box.button(QMessageBox::Save)->setText(qstr(texts.exportButton));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setWindowModality(Qt::ApplicationModal);
    switch (box.exec()) {
        case QMessageBox::Discard: return true;
        case QMessageBox::Save:
            // As the button does: a failure is reported, a cancel is quiet;
            // either way the rows are still at risk and the window stays.
            form.ExportResultsButton.userClick();
            return !form.resultsAtRisk();
        default: return false;
    }
}

}  // namespace tolvara
