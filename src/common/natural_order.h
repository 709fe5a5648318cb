#pragma once
// The order in which a folder's pictures follow one another: as people
// number their files, not as bytes sort.
#include <string>
#include <string_view>
#include <vector>

namespace tolvara {

// Whether file name `a` comes before `b`. The names are read as runs of
// digits and single other bytes, compared in turn:
// - two runs of digits by the numbers they write, of any length ("scan2"
//   before "scan10", "9" before "0010");
// - an ASCII letter as its lower case ("Scan2" and "scan2" alike); every
//   other byte as itself, so that names in UTF-8 keep their characters'
//   order;
// - a run of digits against another byte as its first digit would be
//   ("a.jpg" before "a1.jpg", "a1.jpg" before "a_1.jpg").
// Names alike by those rules, which differ only in case or in leading zeros,
// then go in byte order: "IMG" before "img", "scan02" before "scan2". A
// strict weak order (in fact total), fit for std::sort.
bool naturalLess(std::string_view a, std::string_view b);

// The pictures of `folder` in natural order of their names, each as the
// folder's path, "/" and its name: its regular files (or links to one)
// whose names end in .jpg, .jpeg, .jpe, .png, .tif or .tiff in any case,
// without those whose names start with ".". Read afresh at each call. A
// folder that does not exist, is not a folder or cannot be read gives an
// empty list; an entry whose kind cannot be told is left out.
std::vector<std::string> picturesOfFolder(const std::string& folder);

}  // namespace tolvara
