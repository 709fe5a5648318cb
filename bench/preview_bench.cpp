// The open dialog's preview of large pictures: how soon it shows, and whether
// the dialog keeps handling its events meanwhile.
//
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
//   cmake --build build/release -j2 --target preview_bench
//   build/release/bench/preview_bench [picture cache directory, default /tmp/tolvara-bench]
//
// Uses the colour baseline pictures of open_bench (24, 100 and 300 megapixels,
// made once into the cache directory). In one open dialog (offscreen unless
// QT_QPA_PLATFORM names a platform), the selection moves from a small picture
// to the large one, as with the arrow keys, and the time from the selection to
// the preview shown is taken, while a 1 ms timer on the dialog's thread records
// the longest gap between its ticks: the longest stall of the event loop. Each
// run is alternated with a full streaming decode of the same file (libjpeg into
// one reused row buffer), the reference of the ratio. Wall-clock times, warm:
// the same process throughout and the file in the page cache after the first
// run. Medians of the runs; the stall is the worst of all runs.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/photo_pictures.h"
#include "support/reference_decode.h"
#include "ui/qt/picture_file_dialog.h"

namespace {

using namespace tolvara;
using Clock = std::chrono::steady_clock;

struct Selection {
    bool shown = false;
    double ms = 0;       // from the selection to the preview shown
    double stallMs = 0;  // the longest the event loop went without a tick
};

// Selects `path` in the dialog and runs its event loop until the preview
// shows at `size`.
Selection selectAndWait(PictureFileDialog& dialog, const QString& path, QSize size) {
    Selection result;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const qint64 now = clock.nsecsElapsed();
        result.stallMs = std::max(result.stallMs, static_cast<double>(now - lastTick) * 1e-6);
        lastTick = now;
        if (dialog.findChild<QLabel*>(QStringLiteral("preview"))->pixmap().size() == size) {
            result.shown = true;
            result.ms = static_cast<double>(now) * 1e-6;
            loop.quit();
        } else if (now > 60'000'000'000) {
            loop.quit();  // stuck: reported as not shown
        }
    });
    tick.start();
    clock.start();
    // As a click or an arrow key in the list: the current file changes.
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* model = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
    if (!model) return result;
    list->setCurrentIndex(model->index(path));
    loop.exec();
    return result;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string dir = argc > 1 ? argv[1] : "/tmp/tolvara-bench";

    struct Picture {
        const char* name;
        int width, height, runs;
        double ratioGoal;  // 0: none
    };
    const Picture pictures[] = {
        {"colour-24mp", 6000, 4000, 7, 0},
        {"colour-100mp", 12000, 8400, 5, 0},
        {"colour-300mp", 21000, 14300, 5, 0.6},
    };
    constexpr double kStallGoalMs = 50;
    std::vector<std::string> paths;
    for (const Picture& p : pictures) {
        testing::JpegRecipe recipe;
        recipe.width = p.width;
        recipe.height = p.height;
        recipe.quality = 90;
        paths.push_back(testing::cachedPhoto(dir, p.name, recipe));
    }
    testing::JpegRecipe smallRecipe;
    smallRecipe.width = 64;
    smallRecipe.height = 48;
    const QString small = QString::fromStdString(testing::cachedPhoto(dir, "preview-small", smallRecipe));

    PictureFileDialog dialog(nullptr, QStringLiteral("Image JPEG|*.jpg;*.jpeg"));
    dialog.setDirectory(QString::fromStdString(dir));
    dialog.show();
    if (!selectAndWait(dialog, small, QSize(64, 48)).shown) {
        std::printf("the small picture's preview never showed\n");
        return 1;
    }

    std::printf("\n%-14s %9s %11s %11s %7s %7s %10s %7s\n", "preview", "file MB", "shown ms", "decode ms", "ratio", "goal",
                "stall ms", "goal");
    bool allPass = true;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Picture& p = pictures[i];
        const QString path = QString::fromStdString(paths[i]);
        const QSize fitted = QSize(p.width, p.height).scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio);
        std::vector<double> shown, decoded;
        double stall = 0;
        bool ok = true;
        for (int run = 0; run < p.runs && ok; ++run) {
            ok = selectAndWait(dialog, small, QSize(64, 48)).shown;
            const Selection s = selectAndWait(dialog, path, fitted);
            ok = ok && s.shown;
            shown.push_back(s.ms);
            stall = std::max(stall, s.stallMs);
            const auto start = Clock::now();
            testing::streamingDecode(paths[i]);
            decoded.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        if (!ok) {
            std::printf("%-14s the preview never showed\n", p.name);
            allPass = false;
            continue;
        }
        const double ratio = median(shown) / median(decoded);
        const bool pass = (p.ratioGoal == 0 || ratio <= p.ratioGoal) && stall <= kStallGoalMs;
        allPass &= pass;
        char goal[16] = "-";
        if (p.ratioGoal > 0) std::snprintf(goal, sizeof goal, "%.2f", p.ratioGoal);
        std::printf("%-14s %9.1f %11.1f %11.1f %7.3f %7s %10.1f %7.0f %s\n", p.name, QFileInfo(path).size() / 1e6,
                    median(shown), median(decoded), ratio, goal, stall, kStallGoalMs, pass ? "PASS" : "FAIL");
    }
    std::printf("\n%s\n", allPass ? "all goals met" : "some goals missed");
    return allPass ? 0 : 1;
}
