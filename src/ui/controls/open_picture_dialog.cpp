#include "ui/controls/open_picture_dialog.h"

namespace tolvara {

TFileDialog::TFileDialog(std::string name, std::string filter)
    : name_(std::move(name)), filter_(std::move(filter)) {}

bool TFileDialog::execute() {
    if (!chooser) return false;
    std::optional<std::string> chosen = chooser(fileName_);
    if (!chosen) return false;
    fileName_ = std::move(*chosen);
    return true;
}

}  // namespace tolvara
