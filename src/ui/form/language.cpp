#include "ui/form/language.h"

#include "measure/state.h"

namespace tolvara {

namespace {
constexpr Captions kFrench{
    "Ouvrir une image", "Réinitialiser l'échelle", kFrenchResultPrefix, "Echelle", "Echelle en DPI", "Echelle manuelle",
    "Rayon des cercles de dessin :", "Mesure", {"Segment", "Angle", "Segments", "Echelle manuelle"},
    "Langue", {"Français", "Anglais"}};
constexpr Captions kEnglish{
    "Open an image", "Reset scale", kEnglishResultPrefix, "Scale", "Scale in DPI", "Manual scale",
    "Radius of drawing circles :", "Metric", {"Segment", "Angle", "Segments", "Manual scale"},
    "Language", {"French", "English"}};
}  // namespace

const Captions& captionsFor(int langue) { return langue == 0 ? kFrench : kEnglish; }

}  // namespace tolvara
