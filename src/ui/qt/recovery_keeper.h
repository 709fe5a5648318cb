#pragma once
// Nothing lost on a crash: the session's measurements written to the recovery
// file shortly after each change while any of them is unsaved (the file goes
// once every row is saved, exported or copied as it is), the file removed
// when the window closes normally, and at start, a file left by a session
// that did not end so offered back.
#include <QObject>
#include <QTimer>
#include <string>

namespace tolvara {

class MainWindow;
class TForm1;

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // Keeps `form`'s measurements in the file `path` (none when empty) while
    // it lives. Once the form has activated (its language the kept one), a
    // file found there is offered back: the question "Restore the
    // measurements of the last session?", Restore putting every row back
    // and reopening the picture on display, Discard removing the file. A
    // file that cannot be read is set aside as path + ".damaged", with a
    // message; nothing of it is restored. The window, showing `form`, must
    // outlive the keeper.
    RecoveryKeeper(MainWindow& window, TForm1& form, std::string path);
    ~RecoveryKeeper() override;

    // How long after a change the file is written: within a second of it.
    static constexpr int kWriteDelayMs = 500;

private:
    void offer();
    void write();

    MainWindow& window_;
    TForm1& form_;
    std::string path_;
    QTimer writeSoon_;
    // Until the file found at start has been offered, nothing overwrites it.
    bool armed_ = false;
};

}  // namespace tolvara
