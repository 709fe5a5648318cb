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
    QMessageBox box(QMessageBox::Question, qstr(kWindowCaption), qstr(texts.text), QMessageBox::Cancel, window);
    box.setObjectName(QStringLiteral("closeQuestion"));
    // Save and Don't save take the place of Qt's own, with the program's
    // captions: standard buttons would be given Qt's texts back when the
    // language changes. Cancel keeps Qt's own text.
    QPushButton* saveButton = box.addButton(qstr(texts.saveButton), QMessageBox::AcceptRole);
    QPushButton* discardButton = box.addButton(qstr(texts.discardButton), QMessageBox::DestructiveRole);
    box.setDefaultButton(saveButton);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (box.clickedButton() == saveButton) {
        // A failure is reported, a cancel in the dialog is quiet; either way
        // rows are still at risk and the window stays.
        form.userSaveAllMeasures();
        return !form.resultsAtRisk();
    }
    return box.clickedButton() == discardButton;
}

}  // namespace tolvara
