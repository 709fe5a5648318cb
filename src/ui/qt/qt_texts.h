#pragma once
// The toolkit's own texts (file dialogs, message box buttons, the overwrite
// question, context menus) in the interface's language: Qt's French
// translations installed while the window speaks French, none for English.
#include <QTranslator>
#include <memory>

namespace tolvara {

class QtOwnTexts {
public:
    QtOwnTexts() = default;
    QtOwnTexts(const QtOwnTexts&) = delete;
    QtOwnTexts& operator=(const QtOwnTexts&) = delete;
    ~QtOwnTexts();

    // langue 0 is French, any other value English. Without Qt's French
    // translations on the system the toolkit simply stays in English.
    void follow(int langue);
    bool frenchInstalled() const { return installed_; }

private:
    std::unique_ptr<QTranslator> french_;
    bool installed_ = false;
};

}  // namespace tolvara
