#pragma once
// Moving through a folder of pictures: the one after or before a file, in
// the folder's natural order, the folder read afresh each time.
#include <optional>
#include <string>

namespace tolvara {

enum class FolderDirection { Previous = -1, Next = 1 };

// The picture of the folder of `position` (its path, "/" separated) that
// comes right after it (Next) or right before it (Previous) among
// picturesOfFolder of that folder, in natural order of the names. The
// position need not be one of them any more, nor a picture: a file removed
// since, or one that failed to open, still has its place by its name, so a
// move goes past it. None at either end, and for an empty position. The
// picture is named with the position's own folder part ("a/b.jpg" gives
// "a/c.jpg", "b.jpg" gives "c.jpg").
std::optional<std::string> neighbourPicture(const std::string& position, FolderDirection direction);

}  // namespace tolvara
