#include "ui/qt/measures_boxes.h"

#include <QMessageBox>

#include "ui/form/layout.h"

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

}  // namespace tolvara
