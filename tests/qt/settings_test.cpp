// The window's settings kept in a settings file, the question asked when
// closing would lose results, and Qt's own texts in the window's language.
// Each session is a window with its settings keeper on a file in a
// temporary folder; message boxes and dialogs are answered as they show.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/jpeg_writer.h"
#include "tests/qt/test_window.h"
#include "ui/form/layout.h"
#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"
#include "ui/qt/picture_file_dialog.h"
#include "ui/qt/radio_group_widget.h"
#include "ui/qt/settings_file.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tolvara {
namespace {

using testing::TempDir;

// What one message box showed, and the answer given.
struct Shown {
    QString name, title, text;
    QStringList buttons;  // in the box's order
};

// Answers every modal window as it shows: a message box with the next
// scripted button (OK when none is left; Save and Discard for the close
// question's Save and Don't save), recorded; a file dialog through
// `onDialog`, or rejected.
class ModalAnswerer {
public:
    ModalAnswerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                Shown s{box->objectName(), box->windowTitle(), box->text(), {}};
                for (QAbstractButton* b : box->findChild<QDialogButtonBox*>()->buttons()) s.buttons << b->text();
                boxes.push_back(s);
                QMessageBox::StandardButton answer = QMessageBox::Ok;
                if (!answers.empty() && box->objectName() == "closeQuestion") {
                    answer = answers.front();
                    answers.erase(answers.begin());
                }
                // Save stands for the question's Save, its accepting button;
                // Discard for its Don't save, its destructive one.
                QAbstractButton* button = box->button(answer);
                for (QAbstractButton* b : box->buttons()) {
                    if (answer == QMessageBox::Save && box->buttonRole(b) == QMessageBox::AcceptRole) button = b;
                    if (answer == QMessageBox::Discard && box->buttonRole(b) == QMessageBox::DestructiveRole) button = b;
                }
                if (button)
                    button->click();
                else
                    box->reject();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (onDialog) onDialog(dialog);
                if (dialog->isVisible()) dialog->reject();
            }
        });
        timer_.start();
    }
    std::vector<QMessageBox::StandardButton> answers;
    std::vector<Shown> boxes;
    std::function<void(QFileDialog*)> onDialog;

private:
    QTimer timer_;
};

// One run of the program: the session, the form, the window and its settings
// keeper on `settingsFile`.
struct Session {
    explicit Session(const QString& settingsFile) {
        window = std::make_unique<TestWindow>(session);
        keeper = std::make_unique<SettingsKeeper>(*window, form(), settingsFile);
    }
    ~Session() {
        keeper.reset();
        window.reset();
    }
    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    template <typename W = QWidget>
    W* child(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QRadioButton* item(const char* group, int i) { return child<RadioGroupWidget>(group)->buttons().at(i); }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    void press(int x, int y) { QTest::mouseClick(child("PaintBox1"), Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    void typeInto(const char* spin, const char* keys) {
        QTest::keyClick(child(spin), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(child(spin), QString::fromLatin1(keys));
    }

    MeasureSession session;
    std::unique_ptr<TestWindow> window;
    TForm1& form() { return window->form(); }
    std::unique_ptr<SettingsKeeper> keeper;
};

class SettingsTest : public ::testing::Test {
protected:
    QString settingsFile() const { return QString::fromStdString(dir.file("config/Tolvara/Tolvara.conf")); }
    QVariant stored(const char* key) { return QSettings(settingsFile(), QSettings::IniFormat).value(key); }
    void writeSettings(const QByteArray& contents) {
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    // Where a window without settings stands, and what it shows, as the
    // first start does.
    void expectFirstStart(Session& s, const std::string& what) {
        MeasureSession session;
        MainWindow plain(session);
        plain.show();
        EXPECT_EQ(s.window->geometry(), plain.geometry()) << what;
        plain.hide();
        EXPECT_EQ(s.window->size(), QSize(1454, 843)) << what;
        EXPECT_EQ(s.child<QPushButton>("Button1")->text(), "Open an image") << what;
        EXPECT_TRUE(s.item("RadioGroup2", 1)->isChecked()) << what;
        EXPECT_TRUE(s.item("RadioGroup1", 0)->isChecked()) << what;
        EXPECT_EQ(s.text("Label1"), "Zoom :") << what << ": no zoom applied";
        EXPECT_EQ(s.child("PaintBox1")->size(), QSize(105, 105)) << what;
        EXPECT_EQ(s.child<QAbstractSpinBox>("SpinEdit2")->text(), "10") << what;
        EXPECT_EQ(s.child<QAbstractSpinBox>("SpinEdit3")->text(), "3") << what;
        EXPECT_FALSE(s.child("ResultsPanel")->isVisible()) << what;
        EXPECT_EQ(s.session.state().echelle, static_cast<double>(25.4L / 300)) << what;
    }

    // A closed window must not end the application: the tests go on.
    void SetUp() override { QApplication::setQuitOnLastWindowClosed(false); }
    void TearDown() override { QApplication::setQuitOnLastWindowClosed(true); }

    TempDir dir;
    ModalAnswerer answerer;
};

TEST_F(SettingsTest, AFirstStartIsTheUsualStartAndLeavesTheSettingsOfItsWindow) {
    {
        Session s(settingsFile());
        s.show();
        expectFirstStart(s, "no settings file");
        EXPECT_EQ(stored("language").toString(), "en") << "written once the values are in place";
        s.window->close();
    }
    EXPECT_EQ(stored("version").toString(), "1");
    EXPECT_EQ(stored("window/width").toInt(), 1454);
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(SettingsTest, ASecondSessionShowsEveryKeptValueAndHasRunItsHandler) {
    const std::string photos = dir.file("photos");
    QDir().mkpath(QString::fromStdString(photos));
    const QScreen* screen = QGuiApplication::primaryScreen();
    QRect place;
    {
        Session first(settingsFile());
        // Smaller than designed, as small as the window allows or a little more.
        place = QRect(screen->geometry().topLeft() + QPoint(40, 30), QSize(900, 680).expandedTo(first.window->minimumSize()));
        first.show();
        QTest::mouseClick(first.item("RadioGroup2", 0), Qt::LeftButton);
        // Written at each change, not only when the window closes: shortly after it.
        QTest::qWait(SettingsKeeper::kSaveDelayMs * 2);
        EXPECT_EQ(stored("language").toString(), "fr");
        QTest::mouseClick(first.item("RadioGroup1", 2), Qt::LeftButton);
        QTest::keyClick(first.child("TrackBar1"), Qt::Key_End);
        first.typeInto("SpinEdit2", "25");
        first.typeInto("SpinEdit3", "7");
        QTest::mouseClick(first.child<QPushButton>("ResultsButton"), Qt::LeftButton);
        QTest::mouseClick(first.child<QPushButton>("LoupeButton"), Qt::LeftButton);
        QTest::mouseClick(first.child<QPushButton>("ShowResultsButton"), Qt::LeftButton);
        QTest::mouseClick(first.child<QPushButton>("OrientationButton"), Qt::LeftButton);
        QTest::mouseClick(first.child<QPushButton>("KeepScaleButton"), Qt::LeftButton);
        first.window->answer(first.form().OpenPictureDialog1, [&](const std::string&) { return photos + "/gone.jpg"; });
        QTest::mouseClick(first.child<QPushButton>("Button1"), Qt::LeftButton);  // a missing file: reported
        ASSERT_EQ(answerer.boxes.size(), 1u);
        first.window->setGeometry(place);
        EXPECT_TRUE(first.window->close());
    }
    EXPECT_EQ(stored("window/left").toInt(), place.left());
    EXPECT_EQ(stored("zoom").toInt(), 100);

    Session second(settingsFile());
    EXPECT_EQ(second.window->geometry(), place) << "placed back before it shows";
    second.show();
    EXPECT_EQ(second.window->geometry(), place);
    EXPECT_EQ(second.child<QPushButton>("Button1")->text(), "Ouvrir une image");
    EXPECT_EQ(second.child<QGroupBox>("RadioGroup1")->title(), "Mesure");
    EXPECT_TRUE(second.item("RadioGroup2", 0)->isChecked());
    EXPECT_TRUE(second.item("RadioGroup1", 2)->isChecked());
    EXPECT_EQ(second.child<QSlider>("TrackBar1")->value(), 100);
    EXPECT_EQ(second.text("Label1"), "Zoom : 100 %") << "TrackBar1Change ran";
    EXPECT_EQ(second.child("PaintBox1")->size(), QSize(0, 0)) << "the zoom of an empty picture";
    EXPECT_EQ(second.child<QAbstractSpinBox>("SpinEdit2")->text(), "25");
    EXPECT_EQ(second.child<QAbstractSpinBox>("SpinEdit3")->text(), "7");
    EXPECT_EQ(second.child<QAbstractSpinBox>("SpinEdit1")->text(), "300") << "the density is not kept";
    EXPECT_TRUE(second.child<QPushButton>("ResultsButton")->isChecked());
    EXPECT_TRUE(second.child("ResultsPanel")->isVisible());
    EXPECT_TRUE(second.child<QPushButton>("LoupeButton")->isChecked());
    EXPECT_TRUE(second.form().LoupeButton.down());
    EXPECT_TRUE(second.child<QPushButton>("ShowResultsButton")->isChecked());
    EXPECT_TRUE(second.form().ShowResultsButton.down());
    EXPECT_TRUE(second.child<QPushButton>("OrientationButton")->isChecked());
    EXPECT_TRUE(second.form().OrientationButton.down());
    EXPECT_TRUE(second.child<QPushButton>("KeepScaleButton")->isChecked());
    EXPECT_TRUE(second.form().KeepScaleButton.down());
    EXPECT_EQ(second.child<QPushButton>("ResultsButton")->text(), QString::fromUtf8("Résultats"));

    // The window's own open dialog opens in the folder kept.
    QString openedIn;
    answerer.onDialog = [&](QFileDialog* dialog) { openedIn = dialog->directory().absolutePath(); };
    EXPECT_FALSE(second.form().OpenPictureDialog1.execute());
    EXPECT_EQ(openedIn, QString::fromStdString(photos));
    EXPECT_EQ(answerer.boxes.size(), 1u);
}

// A damaged, unreadable, newer or out-of-range settings file: the window
// starts as at a first start, without a word.
// The splitter between the view and the results panel, dragged by the user:
// the width stays through hiding, resizing and the next session.
TEST_F(SettingsTest, TheResultsPanelsWidthIsTheUsersAndKeptForTheNextSession) {
    auto drag = [](QSplitter* splitter, int dx) {
        QWidget* handle = splitter->handle(1);
        const QPoint middle = handle->rect().center();
        // The handle moves under the pointer: the pointer's place on the screen is what counts.
        const QPointF start = handle->mapToGlobal(QPointF(middle));
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, middle);
        // In steps, as a hand moves: the splitter follows the pointer's moves.
        for (int step = 1; step <= 4; ++step) {
            const QPointF global = start + QPointF(dx * step / 4, 0);
            QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(handle, &move);
        }
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(start + QPointF(dx, 0)).toPoint());
    };
    {
        Session first(settingsFile());
        first.show();
        QWidget* panel = first.child("ResultsPanel");
        QTest::mouseClick(first.child<QPushButton>("ResultsButton"), Qt::LeftButton);
        EXPECT_EQ(panel->width(), 560) << "the width it always had";
        drag(first.child<QSplitter>("ResultsSplitter"), -140);
        EXPECT_EQ(panel->width(), 700);
        EXPECT_EQ(first.window->resultsPanelWidth(), 700);
        QTest::qWait(SettingsKeeper::kSaveDelayMs * 2);
        EXPECT_EQ(stored("results/width").toInt(), 700) << "written shortly after the drag";

        // Hidden and shown, or the window narrowed and widened again: still the user's width.
        QTest::mouseClick(first.child<QPushButton>("ResultsButton"), Qt::LeftButton);
        QTest::mouseClick(first.child<QPushButton>("ResultsButton"), Qt::LeftButton);
        EXPECT_EQ(panel->width(), 700);
        first.window->resize(first.window->minimumSize());
        QApplication::processEvents();
        EXPECT_LT(panel->width(), 700) << "the view keeps a part of a narrow window";
        EXPECT_GE(panel->width(), kLeastResultsPanelWidth);
        first.window->resize(1454, 843);
        QApplication::processEvents();
        EXPECT_EQ(panel->width(), 700);
        drag(first.child<QSplitter>("ResultsSplitter"), 100);
        EXPECT_TRUE(first.window->close());
    }
    EXPECT_EQ(stored("results/width").toInt(), 600) << "and when the window closes";

    Session second(settingsFile());
    second.show();
    EXPECT_TRUE(second.child("ResultsPanel")->isVisible());
    EXPECT_EQ(second.child("ResultsPanel")->width(), 600);
}

TEST_F(SettingsTest, BadSettingsFilesGiveTheDefaultsWithoutAnError) {
    QByteArray noise;
    for (int i = 0; i < 600; ++i) noise.append(static_cast<char>((i * 7919 + 13) % 256));
    const struct {
        const char* name;
        QByteArray contents;  // empty: a folder stands where the file should be
        bool rewrittenAtClose;
    } cases[] = {
        {"damaged", noise + "\nzoom=55\n[window\nleft=x\n", true},
        {"out of range",
         "[General]\nversion=1\nlanguage=klingon\nmode=9\nzoom=101\nknownLength=0\nradius=51\n"
         "[buttons]\nResultsButton=maybe\n[window]\nleft=20000\ntop=20\nwidth=-5\nheight=300\n",
         true},
        {"newer version", "[General]\nversion=2\nlanguage=fr\nzoom=55\n", false},
        {"unreadable", {}, false},
    };
    for (const auto& c : cases) {
        QDir(QString::fromStdString(dir.path())).removeRecursively();
        if (c.contents.isEmpty())
            QDir().mkpath(settingsFile());
        else
            writeSettings(c.contents);
        {
            Session s(settingsFile());
            s.show();
            expectFirstStart(s, c.name);
            QTest::mouseClick(s.item("RadioGroup1", 1), Qt::LeftButton);
            s.window->close();
        }
        EXPECT_TRUE(answerer.boxes.empty()) << c.name;
        if (c.rewrittenAtClose) {
            EXPECT_EQ(stored("mode").toString(), "angle") << c.name;
            EXPECT_EQ(stored("zoom").toInt(), 30) << c.name;
        } else if (!c.contents.isEmpty()) {
            QFile file(settingsFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.contents) << c.name << ": left for the version that wrote it";
        }
    }
}

TEST_F(SettingsTest, AFileThatCannotBeWrittenCostsOnlyTheSaving) {
    // Its folder is a file: nothing can be created under it.
    const QString blocked = QString::fromStdString(dir.file("blocked"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Session s(blocked + "/Tolvara.conf");
    s.show();
    QTest::mouseClick(s.item("RadioGroup2", 0), Qt::LeftButton);
    EXPECT_EQ(s.child<QPushButton>("Button1")->text(), "Ouvrir une image");
    EXPECT_TRUE(s.window->close());
    EXPECT_TRUE(answerer.boxes.empty());
}

TEST_F(SettingsTest, AWindowPlaceNoScreenHoldsGivesTheFirstStartsPlace) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    writeSettings(QStringLiteral("[window]\nleft=%1\ntop=10\nwidth=600\nheight=400\n")
                      .arg(screen.right() + 2000)
                      .toUtf8());
    Session s(settingsFile());
    s.show();
    expectFirstStart(s, "a screen that is gone");
}

TEST_F(SettingsTest, ResetSettingsForgetsTheFile) {
    writeSettings("[General]\nversion=1\nlanguage=fr\nzoom=55\n");
    forgetKeptSettings(settingsFile());
    Session s(settingsFile());
    s.show();
    expectFirstStart(s, "after a reset");
}

// Closing with results never saved, exported nor copied.
class CloseQuestionTest : public SettingsTest {
protected:
    // A session with two segments measured on a picture.
    void measure(Session& s) {
        testing::JpegRecipe recipe;
        recipe.width = 400;
        recipe.height = 300;
        testing::writeFile(dir.file("photo.jpg"), testing::makeJpeg(recipe));
        // Chosen here, then the window's own dialog again.
        s.window->answer(s.form().OpenPictureDialog1, [this](const std::string&) { return dir.file("photo.jpg"); });
        QTest::mouseClick(s.child<QPushButton>("Button1"), Qt::LeftButton);
        s.window->showAgain(s.form().OpenPictureDialog1);
        // The presses are on the picture, its measures file looked for first.
        for (int i = 0; i < 2000 && s.form().openingInProgress(); ++i) QTest::qWait(5);
        s.press(3, 3);
        s.press(33, 3);
        s.press(3, 9);
        s.press(63, 9);
        ASSERT_EQ(s.form().session.results().rows.size(), 2u);
    }
};

TEST_F(CloseQuestionTest, CancelStaysSaveClosesOnlyOnceEveryRowIsSaved) {
    Session s(settingsFile());
    s.show();
    measure(s);
    // The picture's folder cannot take the file: a folder stands in its place.
    const std::string beside = dir.file("photo.jpg.geojson");
    std::filesystem::create_directory(beside);
    std::optional<std::string> saveTo;
    s.window->answer(s.form().SaveMeasuresDialog, [&](const std::string&) { return saveTo; });

    answerer.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(s.window->close());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].name, "closeQuestion");
    EXPECT_EQ(answerer.boxes[0].title, "Tolvara");
    EXPECT_EQ(answerer.boxes[0].text, "The table holds measurements that were neither saved, exported nor copied. "
                                      "Save them beside their pictures before closing?");
    EXPECT_TRUE(answerer.boxes[0].buttons.contains("Save"));
    EXPECT_TRUE(answerer.boxes[0].buttons.contains("Don't save"));
    EXPECT_TRUE(answerer.boxes[0].buttons.contains("Cancel"));
    EXPECT_EQ(answerer.boxes[0].buttons.size(), 3);
    EXPECT_TRUE(s.window->isVisible());

    // Save failing beside the picture, then cancelled in the dialog of
    // another place, then failing there too: the window stays.
    answerer.answers = {QMessageBox::Save};
    EXPECT_FALSE(s.window->close());
    ASSERT_EQ(answerer.boxes.size(), 3u);
    EXPECT_EQ(answerer.boxes[2].name, "errorReport");
    answerer.answers = {QMessageBox::Save};
    saveTo = dir.file("missing/photo.jpg.geojson");
    EXPECT_FALSE(s.window->close());
    ASSERT_EQ(answerer.boxes.size(), 6u);
    EXPECT_EQ(answerer.boxes[5].name, "errorReport");
    EXPECT_TRUE(s.window->isVisible());
    EXPECT_EQ(s.form().session.results().rows.size(), 2u);

    // Save that succeeds: written beside the picture, then closed.
    std::filesystem::remove(beside);
    answerer.answers = {QMessageBox::Save};
    EXPECT_TRUE(s.window->close());
    EXPECT_TRUE(std::filesystem::is_regular_file(beside));
    EXPECT_FALSE(s.window->isVisible());
    EXPECT_EQ(answerer.boxes.size(), 7u);
}

TEST_F(CloseQuestionTest, DiscardClosesAndNothingIsAskedOnceEverythingWasCopied) {
    {
        Session s(settingsFile());
        s.show();
        measure(s);
        answerer.answers = {QMessageBox::Discard};
        EXPECT_TRUE(s.window->close());
        EXPECT_EQ(answerer.boxes.size(), 1u);
    }
    Session s(settingsFile());
    s.show();
    measure(s);
    QTest::mouseClick(s.child<QPushButton>("ResultsButton"), Qt::LeftButton);
    QTest::keyClick(s.child("ResultsTable"), Qt::Key_C, Qt::ControlModifier);  // every row
    EXPECT_TRUE(s.window->close());
    EXPECT_EQ(answerer.boxes.size(), 1u) << "no question";
}

TEST_F(CloseQuestionTest, TheQuestionAndQtsOwnTextsFollowTheLanguage) {
    Session s(settingsFile());
    s.show();
    measure(s);
    QTest::mouseClick(s.item("RadioGroup2", 0), Qt::LeftButton);

    // The open dialog in French: its buttons and labels are Qt's, translated.
    QStringList dialogTexts;
    answerer.onDialog = [&](QFileDialog* dialog) {
        for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons()) dialogTexts << b->text();
        dialogTexts << dialog->findChild<QLabel*>("lookInLabel")->text();
    };
    EXPECT_FALSE(s.form().OpenPictureDialog1.execute());
    EXPECT_EQ(dialogTexts, (QStringList{"Ouvrir", "Annuler", "Voir dans :"}));

    answerer.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(s.window->close());
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text,
              QString::fromUtf8("Le tableau contient des mesures qui n'ont été ni enregistrées, ni exportées, ni "
                                "copiées. Les enregistrer à côté de leurs images avant de fermer ?"));
    EXPECT_TRUE(answerer.boxes[0].buttons.contains("Enregistrer"));
    EXPECT_TRUE(answerer.boxes[0].buttons.contains("Ne pas enregistrer"));
    EXPECT_TRUE(answerer.boxes[0].buttons.contains("Annuler"));
    EXPECT_FALSE(answerer.boxes[0].buttons.contains("Discard"));

    // Back in English: Qt's English.
    QTest::mouseClick(s.item("RadioGroup2", 1), Qt::LeftButton);
    dialogTexts.clear();
    EXPECT_FALSE(s.form().OpenPictureDialog1.execute());
    EXPECT_EQ(dialogTexts, (QStringList{"Open", "Cancel", "Look in:"}));
    answerer.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(s.window->close());
    EXPECT_TRUE(answerer.boxes[1].buttons.contains("Cancel"));
    EXPECT_TRUE(answerer.boxes[1].buttons.contains("Don't save"));
    // The program's own captions are the language table's, whatever Qt's texts.
    EXPECT_EQ(s.child<QPushButton>("Button1")->text(), "Open an image");
}

}  // namespace
}  // namespace tolvara
