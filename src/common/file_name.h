#pragma once
// The name of a file in its path, and the path without its extension.
#include <cstddef>
#include <string>

namespace tolvara {

// What follows the last "/" of `path`: the file's name without its folder;
// the whole path when it has no folder.
inline std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `path` up to the last "." of its file's name, where a new extension goes.
// A dot that starts the name (a hidden file) is no extension's, but for a
// path without folder: ".jpg" gives "", "/photos/.jpg" stays whole. A path
// whose name has no dot is whole.
inline std::string withoutExtension(const std::string& path) {
    const std::size_t name = path.size() - fileNameOf(path).size();
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (name == 0 || dot > name);
    return hasExtension ? path.substr(0, dot) : path;
}

}  // namespace tolvara
