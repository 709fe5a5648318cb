#include "ui/qt/recovery_keeper.h"

#include <cstdio>
#include <unistd.h>

#include "common/errors.h"
#include "common/file_open.h"
#include "session/recovery_file.h"
#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"
#include "ui/qt/measures_boxes.h"

namespace tolvara {

RecoveryKeeper::RecoveryKeeper(MainWindow& window, TForm1& form, std::string path)
    : window_(window), form_(form), path_(std::move(path)) {
    writeSoon_.setSingleShot(true);
    writeSoon_.setInterval(kWriteDelayMs);
    connect(&writeSoon_, &QTimer::timeout, this, [this] { write(); });
    // Not pushed back by every change: a steady stream of them is written too.
    connect(&window_, &MainWindow::measurementsChangedSignal, this, [this] {
        if (armed_ && !writeSoon_.isActive()) writeSoon_.start();
    });
    // After the kept settings are put back (their keeper comes first), once
    // the window is up.
    connect(&window_, &MainWindow::activated, this, [this] { QTimer::singleShot(0, this, [this] { offer(); }); });
    connect(&window_, &MainWindow::closing, this, [this] {
        writeSoon_.stop();
        armed_ = false;
        if (!path_.empty()) ::unlink(path_.c_str());
    });
}

RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::offer() {
    if (path_.empty()) return;
    const int langue = form_.session.state().langue;
    std::optional<RecoveredSession> recovered;
    try {
        // One byte more than a file may hold: the reader refuses a larger one
        // without the rest being read.
        const std::optional<std::string> text = readFileIfPresent(path_, kMaxMeasuresFileBytes + 1);
        if (text) recovered = readRecovery(*text);
    } catch (const std::exception&) {
        const std::string aside = path_ + ".damaged";
        std::rename(path_.c_str(), aside.c_str());
        showMeasuresWarning(&window_, recoveryDamagedText(langue, path_, aside));
    }
    if (recovered && !recovered->results.rows.empty()) {
        if (askToRestore(&window_, langue)) {
            armed_ = true;
            form_.userRestoreSession(std::move(*recovered));
            // Written again as it now is, whatever the opening did.
            writeSoon_.start();
            return;
        }
    }
    if (recovered) ::unlink(path_.c_str());
    armed_ = true;
    // Measurements made while the question was up.
    if (form_.resultsAtRisk()) writeSoon_.start();
}

void RecoveryKeeper::write() {
    if (!armed_ || path_.empty()) return;
    // Nothing unsaved, nothing to recover.
    if (!form_.resultsAtRisk()) {
        ::unlink(path_.c_str());
        return;
    }
    try {
        writeRecoveryFile(path_, recoveryText(form_.session.recoverable()));
    } catch (const Error& e) {
        // Said once on the terminal: a box each second would stop the work.
        static bool said = false;
        if (!said) std::fprintf(stderr, "%s\n", e.what());
        said = true;
    }
}

}  // namespace tolvara
