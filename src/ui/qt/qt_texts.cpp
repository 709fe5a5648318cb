/*
 * Installs Qt's French translation while the language is French and removes it otherwise. The
 * translator is loaded once and kept for later switches.
 */
#include "ui/qt/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace tolvara {

QtOwnTexts::~QtOwnTexts() {
    if (installed_) QCoreApplication::removeTranslator(french_.get());
}

void QtOwnTexts::follow(int langue) {
    const bool french = langue == 0;
    if (french == installed_) return;
    if (!french) {
        QCoreApplication::removeTranslator(french_.get());
        installed_ = false;
        return;
    }
    if (!french_) {
        auto translator = std::make_unique<QTranslator>();
        // A failed load leaves no translator and installed_ false, so the next French request
        // tries again.
        if (!translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return;
        french_ = std::move(translator);
    }
    installed_ = QCoreApplication::installTranslator(french_.get());
}

}  // namespace tolvara
