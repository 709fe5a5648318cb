#pragma once
// The window's file dialogs. The open-picture dialog remembers the file name
// last accepted and opens on it; the save dialog opens on the name the form
// proposes. The choosing itself is the view's (a file dialog) or a test's.
#include <functional>
#include <optional>
#include <string>

namespace tolvara {

class TFileDialog {
public:
    TFileDialog(std::string name, std::string filter);
    TFileDialog(const TFileDialog&) = delete;
    TFileDialog& operator=(const TFileDialog&) = delete;

    const std::string& name() const { return name_; }
    // "description|pattern;pattern": one file type.
    const std::string& filter() const { return filter_; }

    // The file name last accepted, kept across uses; empty until then.
    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string fileName) { fileName_ = std::move(fileName); }

    // The folder of the file last accepted, or one set by code before any
    // (where an earlier session left the dialog); empty when neither. A
    // fileName() without a folder of its own is shown in this folder.
    const std::string& folder() const { return folder_; }
    void setFolder(std::string folder) { folder_ = std::move(folder); }

    // Shows the dialog, modal, opening on fileName() (in folder() when the
    // name has no folder: "folder/" alone when it is empty). Receives it and returns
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
    std::string folder_;
};

class TOpenPictureDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;
};

class TSaveDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;
};

}  // namespace tolvara
