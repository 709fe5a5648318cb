#pragma once
// The window's settings kept in a file between sessions, through QSettings:
// by default the platform's usual place for the application's organization
// and name (~/.config/Tolvara/Tolvara.conf on Linux). What is kept, and how
// it is checked and put back, is FormSettings' business; this is the file
// and the window's part: its place on the screens, its first activation
// (the values are put back) and its closing (everything written).
#include <QObject>
#include <QSettings>
#include <QString>
#include <QTimer>

#include "ui/form/kept_settings.h"

namespace tolvara {

class MainWindow;
class TForm1;

// The settings file as text values by key. A file that cannot be read or is
// damaged reads as empty; one that cannot be written is left as it is.
class QtSettingsStore : public SettingsStore {
public:
    explicit QtSettingsStore(const QString& fileName);
    SettingsValues read() override;
    void write(const SettingsValues& values) override;

private:
    QSettings settings_;
};

// The settings file of this user, from the application's organization and name.
QString defaultSettingsFile();
// Forgets every kept setting: the next session starts from the defaults.
void forgetKeptSettings(const QString& fileName = defaultSettingsFile());

// Keeps `window`'s settings in `fileName` while it lives: places the window
// where it was (before it is shown), puts the values back once the form has
// activated, writes each change shortly after the user's action that made it
// (a drag of the zoom or of the results splitter is one write, not one a
// step) and everything when the window closes. The window, showing `form`,
// must outlive the keeper.
class SettingsKeeper : public QObject {
    Q_OBJECT
public:
    SettingsKeeper(MainWindow& window, TForm1& form, const QString& fileName = defaultSettingsFile());
    ~SettingsKeeper() override;

    const FormSettings& settings() const { return settings_; }

    // How long after a user's action its changes are written.
    static constexpr int kSaveDelayMs = 200;

private:
    WindowPlace currentPlace() const;

    MainWindow& window_;
    TForm1& form_;
    QtSettingsStore store_;
    FormSettings settings_;
    QTimer saveSoon_;
};

}  // namespace tolvara
