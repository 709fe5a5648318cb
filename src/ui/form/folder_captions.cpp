/*
 * Holds the French and English captions of the folder controls as constant tables and picks one by
 * language number.
 */
#include "ui/form/folder_captions.h"

namespace tolvara {

namespace {
constexpr FolderCaptions kFrench{"Image précédente", "Image suivante", "Garder l'échelle"};
constexpr FolderCaptions kEnglish{"Previous picture", "Next picture", "Keep scale"};
}  // namespace

const FolderCaptions& folderCaptionsFor(int langue) { return langue == 0 ? kFrench : kEnglish; }

}  // namespace tolvara
