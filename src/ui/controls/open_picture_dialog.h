#pragma once
// The window's file dialogs. The open-picture dialog remembers the file name
// last accepted and opens on it; the save dialog opens on the name the form
// proposes. The choosing itself is the view's (a file dialog) or a test's.
#include <optional>
#include <string>

namespace tolvara {

class TFileDialog;

// Who shows a file dialog: the view (a file dialog), or a test.
class FileChooser {
public:
    // Shows `dialog`, modal, opening on `initialFileName`; the chosen file's
    // full name, or nothing when the user cancels.
    virtual std::optional<std::string> chooseFile(const TFileDialog& dialog, const std::string& initialFileName) = 0;

protected:
    ~FileChooser() = default;
};

class TFileDialog {
public:
    // Shown by `chooser`, which must outlive the dialog; without one, every
    // execute() is a cancel.
    TFileDialog(std::string name, std::string filter, FileChooser* chooser = nullptr);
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

    // Shows the dialog through its chooser, opening on fileName() (in
    // folder() when the name has no folder: "folder/" alone when it is
    // empty). True, and the chosen name stored, when the user accepts;
    // false, and the previous name kept, on cancel. Errors of the chooser
    // propagate.
    bool execute();

private:
    std::string name_;
    std::string filter_;
    std::string fileName_;
    std::string folder_;
    FileChooser* chooser_;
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
