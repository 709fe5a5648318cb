// The measurements kept with the picture, through the Qt window: Ctrl+S and
// the Save button write the file beside the picture, opening the picture puts
// its rows back, and files that cannot be read are warnings that leave the
// picture open and the file as it was.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/decimal_separator.h"
#include "session/measures_file.h"
#include "support/exif_writer.h"
#include "support/jpeg_writer.h"
#include "ui/form/unit1.h"
#include "test_window.h"
#include "ui/qt/main_window.h"
#include "ui/qt/radio_group_widget.h"

namespace tolvara {
namespace {

using testing::JpegRecipe;
using testing::TempDir;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// One message box as it showed.
struct Box {
    std::string name, title, text;
    QMessageBox::Icon icon;
};

// Answers every message box with OK as soon as it shows, and keeps what it showed.
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            boxes.push_back({box->objectName().toStdString(), box->windowTitle().toStdString(),
                             box->text().toStdString(), box->icon()});
            events.push_back("box " + boxes.back().name);
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        timer_.start(5);
    }
    std::vector<Box> boxes;
    // The boxes and the dialogs, in the order they came.
    std::vector<std::string> events;

private:
    QTimer timer_;
};

// A window of its own session: the tests open a second one as a new run of
// the program would.
struct Window {
    Window() {
        window->answer(form.OpenPictureDialog1, [this](const std::string&) { return chosenFile; });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::keyClick(child("TrackBar1"), Qt::Key_End);  // 100 %: view pixels are picture pixels
    }
    ~Window() { window.reset(); }

    template <typename W = QWidget>
    W* child(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Opens `path` through Button1, the dialog answered with it, and lets the
    // boxes it brings show.
    void open(const std::string& path) {
        chosenFile = path;
        QTest::mouseClick(child<QPushButton>("Button1"), Qt::LeftButton);
        for (int i = 0; i < 2000 && form.openingInProgress(); ++i) QTest::qWait(5);
        EXPECT_FALSE(form.openingInProgress());
        QTest::qWait(20);
    }
    void selectMode(int index) {
        QTest::mouseClick(child<RadioGroupWidget>("RadioGroup1")->buttons().at(index), Qt::LeftButton);
    }
    void press(int x, int y) { QTest::mouseClick(child("PaintBox1"), Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    void typeInto(const char* spinName, const char* keys) {
        QWidget* spin = child(spinName);
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QString::fromLatin1(keys));
    }
    // Ctrl+S with the keyboard at `focus`.
    void ctrlS(const char* focus) {
        // A message box that has gone may leave no window active on the
        // offscreen platform; a user's window has the keyboard back.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget* w = child(focus);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(20);
    }
    std::vector<std::vector<std::string>> cells() const { return form.ResultsTable.cells(); }

    MeasureSession session;
    std::unique_ptr<TestWindow> window = std::make_unique<TestWindow>(session);
    TForm1& form = window->form();
    std::optional<std::string> chosenFile;
};

class MeasuresWindowTest : public ::testing::Test {
protected:
    std::string writePicture(const std::string& name, int width = 300, int height = 200, int dpi = 72) {
        JpegRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.xDensity = recipe.yDensity = dpi;
        const std::string path = dir.file(name);
        testing::writeFile(path, testing::makeJpeg(recipe, [](int x, int y) {
                               return static_cast<std::uint32_t>(x & 0xff) << 16 | static_cast<std::uint32_t>(y & 0xff);
                           }));
        return path;
    }
    // A segment, an angle, a chain, a calibration and a segment under it.
    void measureEveryKind(Window& w) {
        w.selectMode(kSegmentMode);
        w.press(10, 10);
        w.press(110, 60);
        w.selectMode(kAngleMode);
        w.press(150, 20);
        w.press(100, 100);
        w.press(20, 150);
        w.selectMode(kSegmentsMode);
        w.press(0, 0);
        w.press(30, 40);
        w.press(30, 140);
        w.typeInto("SpinEdit2", "25");
        w.selectMode(kManualScaleMode);
        w.press(200, 10);
        w.press(200, 190);
        w.selectMode(kSegmentMode);
        w.press(5, 5);
        w.press(295, 195);
    }
    // The cells of the rows, without their number.
    static std::vector<std::vector<std::string>> withoutNumbers(std::vector<std::vector<std::string>> cells) {
        for (auto& row : cells) row.erase(row.begin());
        return cells;
    }

    TempDir dir;
    BoxAnswerer answerer;
};

TEST_F(MeasuresWindowTest, SavedMeasurementsComeBackWithThePicture) {
    const std::string scan = writePicture("scan.jpg");
    const std::string other = writePicture("other.jpg", 120, 80, 300);
    std::vector<std::vector<std::string>> saved;
    {
        Window w;
        w.open(scan);
        measureEveryKind(w);
        saved = w.cells();
        ASSERT_EQ(saved.size(), 5u);
        EXPECT_TRUE(w.form.resultsAtRisk());
        // Whichever control has the keyboard.
        w.ctrlS("SpinEdit1");
        EXPECT_FALSE(w.form.resultsAtRisk()) << "saved rows are safe";
        EXPECT_TRUE(answerer.boxes.empty());
    }
    const nlohmann::json file = nlohmann::json::parse(readText(scan + ".geojson"));
    ASSERT_EQ(file["features"].size(), 5u);
    EXPECT_EQ(file["features"][4]["properties"]["scale"]["calibration"], 4);

    Window w;
    // The table's next number is 2: the file's rows are numbered from there.
    w.open(other);
    w.press(0, 0);
    w.press(100, 0);
    ASSERT_EQ(w.cells().size(), 1u);
    w.open(scan);
    ASSERT_EQ(w.cells().size(), 6u);
    EXPECT_TRUE(answerer.boxes.empty());
    const std::vector<std::vector<std::string>> all = w.cells();
    EXPECT_EQ(withoutNumbers({all.begin() + 1, all.end()}), withoutNumbers(saved));
    for (std::size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i][0], std::to_string(i + 1));
    // Drawn with On picture, as rows measured there.
    EXPECT_EQ(w.form.shownResultMarks().size(), 5u);
    // Back to the other picture and again to this one: not twice.
    w.open(other);
    w.open(scan);
    EXPECT_EQ(w.cells().size(), 6u);
    // A new measurement goes on under the scale in force, numbered after them.
    w.press(0, 0);
    w.press(0, 72);
    ASSERT_EQ(w.cells().size(), 7u);
    EXPECT_EQ(w.cells()[6][0], "7");
}

TEST_F(MeasuresWindowTest, TheSaveButtonSpeaksTheLanguageAndSaves) {
    const std::string scan = writePicture("scan.jpg");
    Window w;
    auto* save = w.child<QPushButton>("SaveMeasuresButton");
    EXPECT_EQ(save->text(), "Save");
    QTest::mouseClick(w.child<RadioGroupWidget>("RadioGroup2")->buttons().at(0), Qt::LeftButton);
    EXPECT_EQ(save->text(), "Enregistrer");
    // Without a picture there is nothing to save beside.
    QTest::mouseClick(w.child<QPushButton>("ResultsButton"), Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(answerer.boxes.empty());
    w.open(scan);
    w.press(10, 10);
    w.press(20, 20);
    QTest::mouseClick(save, Qt::LeftButton);
    const LoadedMeasures loaded = readMeasuresFile(readText(scan + ".geojson"), {"scan.jpg", 300, 200});
    ASSERT_EQ(loaded.rows.size(), 1u);
    EXPECT_EQ(loaded.rows[0].points, (std::vector<TPoint>{{10, 10}, {20, 20}}));
    // Deleting the row and saving again leaves a file without it.
    w.form.ResultsTableDeleteRows({0});
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(readMeasuresFile(readText(scan + ".geojson"), {"scan.jpg", 300, 200}).rows.empty());
}

// A picture turned upright (Camera rotation) is measured in its upright
// pixels: its file says so, and comes back on the picture turned again.
TEST_F(MeasuresWindowTest, APictureTurnedUprightKeepsItsRowsInItsUprightPixels) {
    JpegRecipe recipe;
    recipe.width = 300;
    recipe.height = 200;
    testing::ExifRecipe exif;
    exif.orientation = 6;  // turned a quarter clockwise to stand upright
    recipe.app1 = testing::makeExifApp1(exif);
    const std::string scan = dir.file("turned.jpg");
    testing::writeFile(scan, testing::makeJpeg(recipe, [](int, int) { return 0x406080u; }));
    auto turnUpright = [](Window& w) {
        QTest::mouseClick(w.child<QPushButton>("OrientationButton"), Qt::LeftButton);
        for (int i = 0; i < 2000 && w.form.openingInProgress(); ++i) QTest::qWait(5);
    };
    {
        Window w;
        w.open(scan);
        turnUpright(w);
        ASSERT_EQ(w.session.bitmap().width(), 200);
        w.press(10, 250);  // below the stored picture's last row
        w.press(150, 20);
        ASSERT_EQ(w.cells().size(), 1u);
        w.ctrlS("TrackBar1");
    }
    const nlohmann::json file = nlohmann::json::parse(readText(scan + ".geojson"));
    EXPECT_EQ(file["tolvara"]["picture"]["width"], 200);
    EXPECT_EQ(file["tolvara"]["picture"]["height"], 300);
    Window w;
    turnUpright(w);
    w.open(scan);
    ASSERT_EQ(w.cells().size(), 1u);
    EXPECT_EQ(w.session.results().rows[0].points, (std::vector<TPoint>{{10, 250}, {150, 20}}));
    EXPECT_TRUE(answerer.boxes.empty());
}

// The file cannot go beside the picture: the error says why, then the save
// dialog proposes another place.
TEST_F(MeasuresWindowTest, AFolderThatCannotTakeTheFileProposesAnotherPlace) {
    const std::string scan = writePicture("scan.jpg");
    Window w;
    std::vector<std::string> proposals;
    std::optional<std::string> answer = dir.file("elsewhere.geojson");
    w.window->answer(w.form.SaveMeasuresDialog, [&](const std::string& proposed) {
        proposals.push_back(proposed);
        answerer.events.push_back("dialog");
        return answer;
    });
    w.open(scan);
    // A folder in the file's place refuses it whoever runs the test.
    std::filesystem::create_directory(scan + ".geojson");
    w.press(10, 10);
    w.press(20, 20);
    w.ctrlS("TrackBar1");
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].name, "errorReport");
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_NE(answerer.boxes[0].text.find("Impossible de créer le fichier \"" + scan + ".geojson\""), std::string::npos)
        << answerer.boxes[0].text;
    EXPECT_EQ(answerer.events, (std::vector<std::string>{"box errorReport", "dialog"}));
    ASSERT_EQ(proposals.size(), 1u);
    EXPECT_EQ(std::filesystem::path(proposals[0]).filename(), "scan.jpg.geojson");
    EXPECT_EQ(readMeasuresFile(readText(dir.file("elsewhere.geojson")), {"scan.jpg", 300, 200}).rows.size(), 1u);
    EXPECT_FALSE(w.form.resultsAtRisk());

    // Cancelled: nothing written, the rows still at risk.
    answer.reset();
    w.press(30, 30);
    w.press(40, 40);
    w.ctrlS("Button1");
    EXPECT_TRUE(w.form.resultsAtRisk());
    EXPECT_EQ(readMeasuresFile(readText(dir.file("elsewhere.geojson")), {"scan.jpg", 300, 200}).rows.size(), 1u);
}

// A valid file of one segment, for the picture "scan.jpg" of 300 x 200.
std::string oneSegmentFile() {
    MeasureResults t;
    Measurement m;
    m.mode = kSegmentMode;
    m.points = {{1, 2}, {30, 40}};
    m.scaleId = t.addScale(Density{Scale::Source::FileDensity, 72}.scale(72));
    t.add(m);
    return measuresFileText(t, {0}, {"scan.jpg", 300, 200});
}

// `text` with its first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(MeasuresWindowTest, AFileThatCannotBeReadIsAWarningAndStaysAsItWas) {
    const std::string good = oneSegmentFile();
    const struct {
        const char* name;
        std::string text;
        const char* reason;  // in English
    } cases[] = {
        {"not JSON", "GIF89a", "it is not JSON"},
        {"cut short", good.substr(0, good.size() / 2), "it is not JSON, or it is cut short"},
        {"another picture's", measuresFileText(MeasureResults{}, {}, {"scan.jpg", 301, 200}), "another size"},
        {"deep", std::string(5000, '[') + std::string(5000, ']'), "too many levels"},
        {"a point outside", replaced(good, "30,", "3000,"), "outside the picture"},
        {"a huge number", replaced(good, "30,", "1e300,"), "outside the picture"},
        {"NaN", replaced(good, "30,", "NaN,"), "it is not JSON"},
        {"a coordinate as text", replaced(good, "30,", "\"30\","), "malformed"},
        {"a million points", [] {
             std::string points;
             for (int i = 0; i < 1'000'000; ++i) points += "[1,1],";
             points.pop_back();
             return R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"LineString",)"
                    R"("coordinates":[)" + points + "]}}]}";
         }(), "too many values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerer.boxes.clear();
        const std::string scan = writePicture("scan.jpg");
        writeText(scan + ".geojson", c.text);
        Window w;
        std::vector<std::string> proposals;
        w.window->answer(w.form.SaveMeasuresDialog, [&](const std::string& proposed) -> std::optional<std::string> {
            proposals.push_back(proposed);
            return std::nullopt;
        });
        w.open(scan);
        // The picture is open, nothing loaded.
        EXPECT_EQ(w.window->windowTitle().toStdString(), "scan.jpg — Tolvara");
        EXPECT_TRUE(w.cells().empty());
        ASSERT_EQ(answerer.boxes.size(), 1u);
        const Box& box = answerer.boxes[0];
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.title, "Tolvara");
        EXPECT_NE(box.text.find("\"" + scan + ".geojson\""), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
        // Saving does not overwrite it without asking: the dialog asks where.
        w.press(10, 10);
        w.press(20, 20);
        w.ctrlS("TrackBar1");
        EXPECT_EQ(proposals, std::vector<std::string>{scan + ".geojson"});
        EXPECT_EQ(readText(scan + ".geojson"), c.text);
    }
}

TEST_F(MeasuresWindowTest, AnotherToolsLinesOpenAndTheRestIsCounted) {
    const std::string scan = writePicture("scan.jpg");
    writeText(scan + ".geojson", R"({"type": "FeatureCollection", "features": [
      {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[0.5, 0.9], [72.2, 0]]}, "properties": {"label": "a"}},
      {"type": "Feature", "geometry": {"type": "Point", "coordinates": [5, 5]}, "properties": {}},
      {"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[0, 0], [0, 72], [72, 72]]}, "properties": {}},
      {"type": "Feature", "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [9, 0], [9, 9], [0, 0]]]}, "properties": {}}
    ]})");
    Window w;
    w.open(scan);
    const auto cells = w.cells();
    ASSERT_EQ(cells.size(), 2u);
    // Under the scale in force, the file's 72 DPI: 72 pixels are 25.4 mm.
    EXPECT_EQ(cells[0][1], "Segment");
    EXPECT_EQ(cells[0][2], "25" + decimalSeparator() + "4");
    EXPECT_EQ(cells[1][2], "50" + decimalSeparator() + "8");
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(answerer.boxes[0].text.rfind("2 feature(s) in \"" + scan + ".geojson\"", 0), 0u) << answerer.boxes[0].text;
}

}  // namespace
}  // namespace tolvara
