#pragma once
// Has the form read the next picture of the folder ahead once the user has
// left the window alone for a while with its picture decoded.
#include <QObject>
#include <QTimer>

namespace tolvara {

class TForm1;

class ReadAheadWhenIdle : public QObject {
    Q_OBJECT
public:
    // Watches the user's presses, keys, wheel and drops in the whole
    // application; `form` must outlive it.
    explicit ReadAheadWhenIdle(TForm1& form, QObject* parent = nullptr);
    ~ReadAheadWhenIdle() override;
    ReadAheadWhenIdle(const ReadAheadWhenIdle&) = delete;
    ReadAheadWhenIdle& operator=(const ReadAheadWhenIdle&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void idle();

    TForm1& form_;
    QTimer idle_;
};

}  // namespace tolvara
