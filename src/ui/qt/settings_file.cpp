#include "ui/qt/settings_file.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cstring>

#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"

namespace tolvara {

QtSettingsStore::QtSettingsStore(const QString& fileName) : settings_(fileName, QSettings::IniFormat) {}

SettingsValues QtSettingsStore::read() {
    SettingsValues values;
    // A damaged file reads as nothing at all (Qt gives up on it whole).
    if (settings_.status() != QSettings::NoError) return values;
    for (const QString& key : settings_.allKeys()) {
        const QVariant value = settings_.value(key);
        // An unquoted value holding commas reads as a list: its text is wanted.
        const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                                       : value.toString();
        values[key.toStdString()] = text.toStdString();
    }
    return values;
}

void QtSettingsStore::write(const SettingsValues& values) {
    for (const auto& [key, value] : values)
        settings_.setValue(QString::fromStdString(key), QString::fromStdString(value));
    // On disk now, not at some later point: a session that ends abruptly keeps them.
    settings_.sync();
}

QString defaultSettingsFile() {
    // The native format's name: ".conf" (its contents are the INI format on Linux).
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName())
        .fileName();
}

void forgetKeptSettings(const QString& fileName) {
    QSettings settings(fileName, QSettings::IniFormat);
    settings.clear();
    settings.sync();
}

namespace {

std::vector<ScreenRect> screenRects() {
    std::vector<ScreenRect> rects;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        rects.push_back({g.x(), g.y(), g.width(), g.height()});
    }
    return rects;
}

}  // namespace

SettingsKeeper::SettingsKeeper(MainWindow& window, TForm1& form, const QString& fileName)
    : window_(window), form_(form), store_(fileName), settings_(form_, store_) {
    if (const std::optional<WindowPlace> place = placeOnScreens(settings_.read().kept.place, screenRects())) {
        const ScreenRect& r = place->normal;
        window_.setGeometry(r.left, r.top, r.width, r.height);
        if (place->maximized) window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
    }
    if (const std::optional<int> width = settings_.read().kept.resultsWidth) window_.setResultsPanelWidth(*width);
    saveSoon_.setSingleShot(true);
    saveSoon_.setInterval(kSaveDelayMs);
    connect(&saveSoon_, &QTimer::timeout, this, [this] { settings_.save(std::nullopt, window_.resultsPanelWidth()); });
    form_.guard.afterAction = [this] { saveSoon_.start(); };
    // A drag of the splitter is one write, as a drag of the zoom.
    connect(&window_, &MainWindow::resultsPanelWidthChanged, &saveSoon_, qOverload<>(&QTimer::start));
    auto apply = [this] { settings_.applyRead(); };
    if (form_.activated())
        apply();
    else
        connect(&window_, &MainWindow::activated, this, apply);
    connect(&window_, &MainWindow::closing, this, [this] {
        saveSoon_.stop();
        settings_.save(currentPlace(), window_.resultsPanelWidth());
    });
}

SettingsKeeper::~SettingsKeeper() {
    form_.guard.afterAction = nullptr;
    if (saveSoon_.isActive()) settings_.save(std::nullopt, window_.resultsPanelWidth());
}

WindowPlace SettingsKeeper::currentPlace() const {
    const QRect normal = window_.normalGeometry();
    return WindowPlace{{normal.x(), normal.y(), normal.width(), normal.height()}, window_.isMaximized()};
}

}  // namespace tolvara
