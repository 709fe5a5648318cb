#pragma once
// A desktop for the form without a window: errors recorded, each file dialog
// answered as the test says, pictures decoded whole unless the test asks
// for them shown while they decode.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/form/desktop.h"

namespace tolvara::testing {

class FakeDesktop : public Desktop {
public:
    using Answer = std::function<std::optional<std::string>(const std::string& initialFileName)>;

    // Where errors go; unset, they are kept in `errors`.
    std::function<void(const std::string& message)> report;
    std::vector<std::string> errors;
    // A dialog's answer, given what it opens on; a dialog without one is cancelled.
    std::map<const TFileDialog*, Answer> answers;
    void answer(const TFileDialog& dialog, Answer a) { answers[&dialog] = std::move(a); }

    // The busy pointer as it was shown, in turn.
    std::vector<bool> busy;
    int lines = 3;
    // How many times the form wrote a language's captions, and the last language.
    int languagesShown = 0;
    int lastLanguage = -1;

    // Set: pictures are shown while they decode, this is told when one
    // starts, and `decoder` decodes them (empty: the picture's own).
    bool decodingShown = false;
    std::function<void()> started;
    // Told on the decoding's thread when a decoding stops.
    std::function<void()> stopped;
    StreamingDecode::RowDecoder decoder;

    // Set: the progress of each export, given the text it shows.
    std::function<ExportProgress(const std::string& text)> exportProgress;

    void reportError(const std::string& message) override {
        if (report)
            report(message);
        else
            errors.push_back(message);
    }
    std::optional<std::string> chooseFile(const TFileDialog& dialog, const std::string& initialFileName) override {
        const auto found = answers.find(&dialog);
        if (found == answers.end() || !found->second) return std::nullopt;
        return found->second(initialFileName);
    }
    void showBusy(bool shown) override { busy.push_back(shown); }
    int wheelScrollLines() const override { return lines; }
    void languageShown(int language) override {
        ++languagesShown;
        lastLanguage = language;
    }
    bool showsPicturesWhileDecoding() const override { return decodingShown; }
    void openingStarted() override {
        if (started) started();
    }
    void openingDecodingStopped() override {
        if (stopped) stopped();
    }
    StreamingDecode::RowDecoder openingDecoder() const override { return decoder; }
    // No painter: the exported bands are the picture's rows.
    std::unique_ptr<Canvas> pictureBandCanvas(std::uint8_t*, std::size_t, int, int, int) override { return nullptr; }
    ExportProgress startExportProgress(const std::string& text) override {
        return exportProgress ? exportProgress(text) : ExportProgress{};
    }
    // No window, no title to follow.
    void captionChanged() override {}
    // The warnings shown, in turn.
    std::vector<std::string> warnings;
    void showWarning(const std::string& text) override { warnings.push_back(text); }
    // How many times the measurements changed.
    int measurementChanges = 0;
    void measurementsChanged() override { ++measurementChanges; }
};

}  // namespace tolvara::testing
