#include "common/folder_neighbour.h"

#include <vector>

#include "common/file_name.h"
#include "common/natural_order.h"

namespace tolvara {

std::optional<std::string> neighbourPicture(const std::string& position, FolderDirection direction) {
    if (position.empty()) return std::nullopt;
    const std::size_t slash = position.rfind('/');
    // The folder part as the position writes it, its slash included: "" for
    // a file of the working folder, "/" for one of the root.
    const std::string folderPart = slash == std::string::npos ? std::string() : position.substr(0, slash + 1);
    const std::string name = position.substr(folderPart.size());
    const std::vector<std::string> pictures = picturesOfFolder(folderPart.empty() ? std::string(".") : folderPart);

    // The list is in natural order: the neighbour is the first name after
    // the position's, or the last one before it.
    std::optional<std::string> found;
    for (const std::string& path : pictures) {
        const std::string candidate = fileNameOf(path);
        if (direction == FolderDirection::Next && naturalLess(name, candidate)) return folderPart + candidate;
        if (direction == FolderDirection::Previous && naturalLess(candidate, name)) found = folderPart + candidate;
    }
    return found;
}

}  // namespace tolvara
