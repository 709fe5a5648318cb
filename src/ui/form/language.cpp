/*
 * Holds the French and English caption tables for the main window's translated controls and
 * results table, and returns one by language number.
 */
#include "ui/form/language.h"

#include "measure/state.h"

namespace tolvara {

namespace {
// The measurement modes name the results table's rows too.
constexpr std::array<std::string_view, 7> kFrenchModes{"Segment",  "Angle",    "Segments", "Echelle manuelle",
                                                       "Surface",  "Comptage", "Cercle"};
// Item i names RadioGroup1's item i in changelangue, so the order must match the group's modes,
// and these names also label the results table's rows.
constexpr std::array<std::string_view, 7> kEnglishModes{"Segment", "Angle", "Segments", "Manual scale",
                                                        "Area",    "Count", "Circle"};

// Fields are filled by position in Captions' declaration order, so a field added there must go at
// the same place in both tables.
constexpr Captions kFrench{
    "Ouvrir une image", "Réinitialiser l'échelle", kFrenchResultPrefix, "Echelle", "Echelle en DPI", "Echelle manuelle",
    "Rayon des cercles de dessin :", "Mesure", kFrenchModes,
    "Langue", {"Français", "Anglais"},
    "Résultats", "Effacer", "Exporter…",
    {{"#", "Mode", "Valeur", "Unité", "mm / pixel", "Origine de l'échelle", "Image", "Points (pixels)",
      "Détails"},
     kFrenchModes,
     "Densité du fichier : ", "Par défaut : ", "Saisie : ", "Echelle manuelle : ", " sur ", kFrenchKindWords},
    "Ajuster", "Loupe",
    "par défaut", "Rotation de l'appareil"};
constexpr Captions kEnglish{
    "Open an image", "Reset scale", kEnglishResultPrefix, "Scale", "Scale in DPI", "Manual scale",
    "Radius of drawing circles :", "Metric", kEnglishModes,
    "Language", {"French", "English"},
    "Results", "Clear", "Export…",
    {{"#", "Mode", "Value", "Unit", "mm / pixel", "Scale from", "Picture", "Points (pixels)",
      "Details"},
     kEnglishModes,
     "File density: ", "Default: ", "Typed: ", "Manual scale: ", " over ", kEnglishKindWords},
    "Fit", "Loupe",
    "default", "Camera rotation"};
}  // namespace

// Any number but 0 gives English, out-of-range ones such as -1 or 5 included.
const Captions& captionsFor(int langue) { return langue == 0 ? kFrench : kEnglish; }

}  // namespace tolvara
