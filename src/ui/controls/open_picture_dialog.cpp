/*
 * Shows the chooser on the remembered file, then keeps the accepted name and its folder for the
 * next use.
 */
#include "ui/controls/open_picture_dialog.h"

namespace tolvara {

TFileDialog::TFileDialog(std::string name, std::string filter, FileChooser* chooser)
    : name_(std::move(name)), filter_(std::move(filter)), chooser_(chooser) {}

bool TFileDialog::execute() {
    if (!chooser_) return false;
    std::string initial = fileName_;
    // The name "a.jpg" with the folder "/pics" opens on "/pics/a.jpg"; a name that contains a
    // slash opens as it is.
    if (fileName_.find('/') == std::string::npos && !folder_.empty())
        initial = (folder_.back() == '/' ? folder_ : folder_ + "/") + fileName_;
    std::optional<std::string> chosen = chooser_->chooseFile(*this, initial);
    if (!chosen) return false;
    fileName_ = std::move(*chosen);
    if (const std::size_t slash = fileName_.rfind('/'); slash != std::string::npos)
        folder_ = slash == 0 ? "/" : fileName_.substr(0, slash);
    return true;
}

}  // namespace tolvara
