/*
 * Picks the export captions by language from two constant tables, French for langue 0 and English
 * otherwise, so the returned references never dangle.
 */
#include "ui/form/picture_export_captions.h"

namespace tolvara {

namespace {
constexpr PictureExportCaptions kFrench{"Sur l'image", "Exporter l'image…", "-mesures.png", "Exportation de l'image…"};
constexpr PictureExportCaptions kEnglish{"On picture", "Export picture…", "-measures.png", "Exporting the picture…"};
}  // namespace

const PictureExportCaptions& pictureExportCaptionsFor(int langue) { return langue == 0 ? kFrench : kEnglish; }

}  // namespace tolvara
