/*
 * Shows the two message boxes of the measurements kept with the pictures, each titled with
 * kWindowCaption and modal to the whole application. One only warns and waits for OK; the other
 * asks whether to restore the measurements and returns the choice.
 */
#include "ui/qt/measures_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "ui/form/layout.h"
#include "ui/form/measures_captions.h"

namespace tolvara {

namespace {
QString qstr(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

void showMeasuresWarning(QWidget* parent, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, qstr(kWindowCaption), qstr(text), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("measuresWarning"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool askToRestore(QWidget* parent, int langue) {
    const MeasuresCaptions& texts = measuresCaptionsFor(langue);
    QMessageBox box(QMessageBox::Question, qstr(kWindowCaption), qstr(texts.restoreQuestion), QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("restoreQuestion"));
    QPushButton* restore = box.addButton(qstr(texts.restoreButton), QMessageBox::AcceptRole);
    box.addButton(qstr(texts.discardButton), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    // No escape: Escape must not remove the measurements unasked.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Only a click on Restore gives true; Discard, or a box closed any other way, gives false.
    return box.clickedButton() == restore;
}

}  // namespace tolvara
