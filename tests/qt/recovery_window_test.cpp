// Nothing lost on a crash, through the Qt window: the recovery file follows
// the unsaved measurements, goes on a normal close, and a run that did not end
// so is offered back at the next start (restored, discarded, or set aside
// when damaged).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "session/recovery_file.h"
#include "support/jpeg_writer.h"
#include "ui/form/unit1.h"
#include "test_window.h"
#include "ui/qt/main_window.h"
#include "ui/qt/measures_boxes.h"
#include "ui/qt/recovery_keeper.h"

namespace tolvara {
namespace {

using testing::JpegRecipe;
using testing::TempDir;

// Opened in binary mode so the bytes come back exactly as written; the damaged-file test compares
// them with the cut text byte for byte.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of what one message box showed, taken before it is answered, so the tests can check it
// after the box has closed.
struct Box {
    std::string name, title, text;
    QMessageBox::Icon icon;
    // Each button's text and role.
    std::vector<std::pair<std::string, QMessageBox::ButtonRole>> buttons;
};

// Answers every message box as soon as it shows: the restore question with
// the button of role `restoreAnswer`, the close question with Discard, any
// other with OK.
class BoxAnswerer {
public:
    // The timer ticks every 5 ms, and a modal box runs its own event loop, so these ticks still
    // arrive while the code under test waits on the box. A tick with no visible QMessageBox does
    // nothing, and the next tick tries again.
    BoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            Box seen{box->objectName().toStdString(), box->windowTitle().toStdString(), box->text().toStdString(),
                     box->icon(), {}};
            // OK is the default answer. The loop can replace it for the two named boxes. When no
            // button fits, `answer` is null and the box is rejected instead of clicked.
            QAbstractButton* answer = box->button(QMessageBox::Ok);
            for (QAbstractButton* b : box->buttons()) {
                seen.buttons.push_back({b->text().toStdString(), box->buttonRole(b)});
                // For example, with restoreAnswer left at AcceptRole, the restore question's
                // Restore button (AcceptRole) is chosen rather than Discard (DestructiveRole).
                if (seen.name == "restoreQuestion" && box->buttonRole(b) == restoreAnswer) answer = b;
                if (seen.name == "closeQuestion" && box->buttonRole(b) == QMessageBox::DestructiveRole) answer = b;
            }
            // Recorded before the click, so a box that closes or is deleted on the click is still
            // counted.
            boxes.push_back(seen);
            if (answer)
                answer->click();
            else
                box->reject();
        });
        timer_.start(5);
    }
    std::vector<Box> boxes;
    // Read at the moment the question shows, so a test must set it before building the ProgramRun
    // that asks it, as DiscardRemovesTheFile does.
    QMessageBox::ButtonRole restoreAnswer = QMessageBox::AcceptRole;

private:
    // Owned by the answerer, so polling stops when the answerer is destroyed, and the lambda's
    // `this` never outlives it.
    QTimer timer_;
};

// One run of the program: its session, window and recovery keeper.
struct ProgramRun {
    // The members are already built when the body runs: session, then window, then form. The
    // keeper gets that window and form, and any restore question it asks is answered by the
    // fixture's BoxAnswerer. The open-dialog hook returns `chosenFile` each time Button1 is
    // clicked.
    explicit ProgramRun(const std::string& recoveryPath) {
        keeper = std::make_unique<RecoveryKeeper>(*window, form, recoveryPath);
        window->answer(form.OpenPictureDialog1, [this](const std::string&) { return chosenFile; });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        // The End key moves TrackBar1 to its maximum, so every run's presses fall at the same
        // zoom.
        QTest::keyClick(window->findChild<QWidget*>("TrackBar1"), Qt::Key_End);
    }
    // Gone as a killed program goes: no close.
    ~ProgramRun() {
        // The keeper holds the window it was built with, so it goes first. The window is then
        // destroyed without close(): no close question is asked and the recovery file stays, as
        // after a crash.
        keeper.reset();
        window.reset();
    }
    // Waits 20 ms, then up to 2000 × 5 ms (about 10 s) while a picture is still opening, then 20
    // ms more for events posted at the end.
    void settle() {
        QTest::qWait(20);
        for (int i = 0; i < 2000 && form.openingInProgress(); ++i) QTest::qWait(5);
        QTest::qWait(20);
    }
    // `chosenFile` is what the dialog hook hands back when Button1 asks for a picture.
    void open(const std::string& path) {
        chosenFile = path;
        QTest::mouseClick(window->findChild<QPushButton*>("Button1"), Qt::LeftButton);
        settle();
    }
    // Coordinates are PaintBox1 widget pixels, not picture pixels.
    void press(int x, int y) {
        QTest::mouseClick(window->findChild<QWidget*>("PaintBox1"), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }

    MeasureSession session;
    std::unique_ptr<TestWindow> window = std::make_unique<TestWindow>(session);
    TForm1& form = window->form();
    std::unique_ptr<RecoveryKeeper> keeper;
    std::optional<std::string> chosenFile;
};

class RecoveryWindowTest : public ::testing::Test {
protected:
    // A 200 × 100 JPEG at 72 dpi on both axes, filled with one colour.
    std::string writePicture(const std::string& name) {
        JpegRecipe recipe;
        recipe.width = 200;
        recipe.height = 100;
        recipe.xDensity = recipe.yDensity = 72;
        const std::string path = dir.file(name);
        testing::writeFile(path, testing::makeJpeg(recipe, [](int, int) { return 0x406080u; }));
        return path;
    }
    // Waits, a few seconds at most, for the recovery file to be there (or gone).
    bool waitForFile(bool there) {
        // Polls every 10 ms, 500 times (about 5 s), until the file's presence matches `there`. It
        // returns false on timeout so the caller's assertion fails.
        for (int i = 0; i < 500; ++i) {
            if (std::filesystem::exists(recovery) == there) return true;
            QTest::qWait(10);
        }
        return false;
    }

    TempDir dir;
    // Declared after `dir`, so `dir` exists when this path is built from it.
    const std::string recovery = dir.file("state/Tolvara/recovery.json");
    // A fixture member, so boxes shown while a ProgramRun is built and while the window closes
    // land in the same list.
    BoxAnswerer answerer;
};

// Two presses make one segment row. Saving clears the risk, and a new segment brings it back. A
// normal close asks exactly one question, answered Discard, and leaves no file.
TEST_F(RecoveryWindowTest, FollowsTheUnsavedMeasurementsAndGoesOnANormalClose) {
    const std::string a = writePicture("a.jpg");
    ProgramRun run(recovery);
    run.open(a);
    EXPECT_FALSE(std::filesystem::exists(recovery)) << "nothing to recover yet";
    run.press(10, 10);
    run.press(50, 40);
    ASSERT_TRUE(waitForFile(true));
    EXPECT_EQ(readRecovery(readText(recovery)), run.session.recoverable());
    // Saved: nothing left to recover.
    run.form.SaveMeasuresButton.userClick();
    run.press(0, 0);  // a pending point changes no measurement...
    EXPECT_TRUE(waitForFile(false));
    run.press(0, 50);  // ...the segment it starts does
    ASSERT_TRUE(waitForFile(true));
    // The saved segment plus the one started at (0, 0) and ended at (0, 50).
    EXPECT_EQ(readRecovery(readText(recovery)).results.rows.size(), 2u);
    run.window->close();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].name, "closeQuestion");
    EXPECT_FALSE(std::filesystem::exists(recovery));
}

// The crashed run measures on two pictures. It waits twice the write delay so the last change is
// on disk, then vanishes without closing. The next run is asked once, answers Restore, and gets
// the same table with the last picture open.
TEST_F(RecoveryWindowTest, RestoreReopensThePictureOnDisplayWithEveryRow) {
    const std::string a = writePicture("a.jpg");
    const std::string b = writePicture("b.jpg");
    std::vector<std::vector<std::string>> before;
    {
        ProgramRun crashed(recovery);
        crashed.open(a);
        crashed.press(10, 10);
        crashed.press(50, 40);
        crashed.open(b);
        crashed.press(0, 0);
        crashed.press(100, 0);
        before = crashed.form.ResultsTable.cells();
        ASSERT_TRUE(waitForFile(true));
        // Without this wait, a write still pending at destruction might never happen, and the file
        // could hold older rows than `before`.
        QTest::qWait(RecoveryKeeper::kWriteDelayMs * 2);
    }
    ASSERT_TRUE(std::filesystem::exists(recovery));
    ProgramRun run(recovery);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    const Box& question = answerer.boxes[0];
    EXPECT_EQ(question.name, "restoreQuestion");
    EXPECT_EQ(question.title, "Tolvara");
    EXPECT_EQ(question.icon, QMessageBox::Question);
    EXPECT_EQ(question.text, "Restore the measurements of the last session?");
    EXPECT_EQ(question.buttons, (std::vector<std::pair<std::string, QMessageBox::ButtonRole>>{
                                    {"Restore", QMessageBox::AcceptRole}, {"Discard", QMessageBox::DestructiveRole}}));
    EXPECT_EQ(run.form.ResultsTable.cells(), before);
    EXPECT_EQ(run.window->windowTitle().toStdString(), "b.jpg — Tolvara");
    EXPECT_TRUE(run.form.resultsAtRisk()) << "restored rows are unsaved";
    // The file stays while they are.
    QTest::qWait(RecoveryKeeper::kWriteDelayMs * 2);
    EXPECT_EQ(readRecovery(readText(recovery)), run.session.recoverable());
    // Measuring goes on after them.
    run.press(0, 0);
    run.press(0, 72);
    ASSERT_EQ(run.form.ResultsTable.cells().size(), 3u);
    EXPECT_EQ(run.form.ResultsTable.cells()[2][0], "3");
}

TEST_F(RecoveryWindowTest, DiscardRemovesTheFile) {
    {
        ProgramRun crashed(recovery);
        crashed.open(writePicture("a.jpg"));
        crashed.press(10, 10);
        crashed.press(50, 40);
        ASSERT_TRUE(waitForFile(true));
    }
    // Set before the run is built, because the question is asked during construction.
    answerer.restoreAnswer = QMessageBox::DestructiveRole;
    ProgramRun run(recovery);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(recovery));
    EXPECT_TRUE(run.form.ResultsTable.cells().empty());
    EXPECT_EQ(run.window->windowTitle().toStdString(), "Tolvara");
}

TEST_F(RecoveryWindowTest, ADamagedFileIsSetAsideAndNothingRestored) {
    {
        ProgramRun crashed(recovery);
        crashed.open(writePicture("a.jpg"));
        crashed.press(10, 10);
        crashed.press(50, 40);
        ASSERT_TRUE(waitForFile(true));
    }
    const std::string whole = readText(recovery);
    // Dropping the last 10 bytes makes the file unreadable, which leads to the Warning box instead
    // of the restore question.
    const std::string cut = whole.substr(0, whole.size() - 10);
    std::ofstream(recovery, std::ios::binary) << cut;
    ProgramRun run(recovery);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Warning);
    EXPECT_NE(answerer.boxes[0].text.find("could not be read from \"" + recovery + "\""), std::string::npos)
        << answerer.boxes[0].text;
    EXPECT_FALSE(std::filesystem::exists(recovery));
    // The damaged file is kept beside the original path with a `.damaged` suffix and its content
    // unchanged.
    EXPECT_EQ(readText(recovery + ".damaged"), cut);
    EXPECT_TRUE(run.form.ResultsTable.cells().empty());
}

// askToRestore is called directly with no parent window. It returns true because the answerer
// picks the AcceptRole button (Restore or Restaurer). Language 0 gives the French texts and 1 the
// English ones.
TEST_F(RecoveryWindowTest, TheQuestionSpeaksTheKeptLanguage) {
    const struct {
        int langue;
        const char* text;
        const char* restore;
        const char* discard;
    } cases[] = {
        {0, "Restaurer les mesures de la dernière session ?", "Restaurer", "Abandonner"},
        {1, "Restore the measurements of the last session?", "Restore", "Discard"},
    };
    for (const auto& c : cases) {
        answerer.boxes.clear();
        EXPECT_TRUE(askToRestore(nullptr, c.langue));
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].text, c.text);
        EXPECT_EQ(answerer.boxes[0].buttons,
                  (std::vector<std::pair<std::string, QMessageBox::ButtonRole>>{
                      {c.restore, QMessageBox::AcceptRole}, {c.discard, QMessageBox::DestructiveRole}}));
    }
}

}  // namespace
}  // namespace tolvara
