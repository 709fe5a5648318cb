#include "ui/qt/recovery_keeper.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "common/errors.h"
#include "common/file_open.h"
#include "session/recovery_file.h"
#include "ui/form/unit1.h"
#include "ui/qt/main_window.h"
#include "ui/qt/measures_boxes.h"

namespace tolvara {

namespace {

// The text of the file `path`; none when there is no such file. Larger
// files than a recovery may be are read only as far as the reader refuses them.
std::optional<std::string> readIfPresent(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return std::nullopt;
    ReadOnlyFile file(path);
    std::string text(static_cast<std::size_t>(std::min<long long>(file.size(), kMaxMeasuresFileBytes + 1)), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const std::size_t n = file.read(text.data() + got, text.size() - got);
        if (n == 0) break;
        got += n;
    }
    text.resize(got);
    return text;
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(MainWindow& window, TForm1& form, std::string path)
    : window_(window), form_(form), path_(std::move(path)) {
    writeSoon_.setSingleShot(true);
    writeSoon_.setInterval(kWriteDelayMs);
    connect(&writeSoon_, &QTimer::timeout, this, [this] { write(); });
    // Not pushed back by every change: a steady stream of them is written too.
    form_.measurementsChanged = [this] {
        if (armed_ && !writeSoon_.isActive()) writeSoon_.start();
    };
    // After the kept settings are put back (their keeper comes first), once
    // the window is up.
    connect(&window_, &MainWindow::activated, this, [this] { QTimer::singleShot(0, this, [this] { offer(); }); });
    connect(&window_, &MainWindow::closing, this, [this] {
        writeSoon_.stop();
        armed_ = false;
        if (!path_.empty()) ::unlink(path_.c_str());
    });
}

RecoveryKeeper::~RecoveryKeeper() { form_.measurementsChanged = nullptr; }

void RecoveryKeeper::offer() {
    if (path_.empty()) return;
    const int langue = form_.session.state().langue;
    std::optional<RecoveredSession> recovered;
    try {
        const std::optional<std::string> text = readIfPresent(path_);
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
