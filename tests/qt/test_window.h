#pragma once
// The window with some of what it asks the desktop answered by the test: a
// file dialog the test answers is never shown, an error goes to the test's
// report when it has one, an export's progress and an opening's decoding are
// the test's when it gives them. Everything else is the window's own.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "ui/qt/main_window.h"

namespace tolvara {

class TestWindow : public MainWindow {
public:
    using MainWindow::MainWindow;
    using Answer = std::function<std::optional<std::string>(const std::string& initialFileName)>;

    // `dialog` answered by `a` (given what it opens on) instead of being shown.
    void answer(const TFileDialog& dialog, Answer a) { answers_[&dialog] = std::move(a); }
    // `dialog` shown again.
    void showAgain(const TFileDialog& dialog) { answers_.erase(&dialog); }
    std::function<void(const std::string& message)> report;
    std::function<ExportProgress(const std::string& text)> exportProgress;
    // Set: openings decode with it instead of the picture's own decoder.
    StreamingDecode::RowDecoder decoder;

    std::optional<std::string> chooseFile(const TFileDialog& dialog, const std::string& initialFileName) override {
        const auto found = answers_.find(&dialog);
        return found != answers_.end() ? found->second(initialFileName) : MainWindow::chooseFile(dialog, initialFileName);
    }
    void reportError(const std::string& message) override {
        if (report)
            report(message);
        else
            MainWindow::reportError(message);
    }
    StreamingDecode::RowDecoder openingDecoder() const override { return decoder; }
    ExportProgress startExportProgress(const std::string& text) override {
        return exportProgress ? exportProgress(text) : MainWindow::startExportProgress(text);
    }

private:
    std::map<const TFileDialog*, Answer> answers_;
};

}  // namespace tolvara
