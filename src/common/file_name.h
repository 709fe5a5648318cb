#pragma once
// The name of a file in its path.
#include <cstddef>
#include <string>

namespace tolvara {

// What follows the last "/" of `path`: the file's name without its folder;
// the whole path when it has no folder.
inline std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tolvara
