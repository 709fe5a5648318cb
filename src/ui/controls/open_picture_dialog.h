#pragma once
// The open-picture dialog: remembers the file name last accepted and opens
// on it. The choosing itself is the view's (a file dialog) or a test's.
#include <functional>
#include <optional>
#include <string>

namespace tolvara {

class TOpenPictureDialog {
public:
    TOpenPictureDialog(std::string name, std::string filter);
    TOpenPictureDialog(const TOpenPictureDialog&) = delete;
    TOpenPictureDialog& operator=(const TOpenPictureDialog&) = delete;

    const std::string& name() const { return name_; }
    // "description|pattern;pattern": one file type.
    const std::string& filter() const { return filter_; }

    // The file name last accepted, kept across uses; empty until then.
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string fileName) { fileName_ = std::move(fileName); }

    // Shows the dialog, modal, opening on fileName(). Receives it and returns
    // the chosen file's full name, or nothing when the user cancels. Set by
    // the view; unset, every execute() is a cancel.
    std::function<std::optional<std::string>(const std::string& initialFileName)> chooser;

    // True, and the chosen name stored, when the user accepts; false, and
    // the previous name kept, on cancel. Errors of the chooser propagate.
    bool execute();

private:
    std::string name_;
    std::string filter_;
    std::string fileName_;
};

}  // namespace tolvara
