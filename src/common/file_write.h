#pragma once
#include <string>
#include <string_view>

namespace tolvara {

// Makes `path` a file holding exactly `bytes`, or leaves it as it was. The
// bytes go to a new file beside it, which replaces it only once they are all
// on disk; a failure (a folder that cannot be written, a full disk) removes
// that file and raises EFCreateError with the system's reason. The new file
// gets the permissions a newly created file gets (0666 less the umask).
void writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace tolvara
