/*
 * Builds the French and English texts about saving, restoring and failing to load measurement
 * files. Constant tables hold the button and question captions. faultReason turns each load fault
 * into a short lowercase reason. The measuresNotLoadedText overloads wrap a reason, with the
 * failing object's number when known, into a full sentence naming the file. The other functions
 * word skipped objects and a recovery file set aside.
 */
#include "ui/form/measures_captions.h"

namespace tolvara {

namespace {

constexpr MeasuresCaptions kFrench{"Enregistrer", "Restaurer les mesures de la dernière session ?", "Restaurer",
                                   "Abandonner", "Enregistrer", "Ne pas enregistrer"};
constexpr MeasuresCaptions kEnglish{"Save", "Restore the measurements of the last session?", "Restore", "Discard",
                                    "Save", "Don't save"};

// Picks the French wording when asked, else the English; a fault value outside the listed cases
// gives the empty string.
std::string_view faultReason(MeasuresFault fault, bool french) {
    switch (fault) {
        case MeasuresFault::TooLarge: return french ? "le fichier est trop grand" : "the file is too large";
        case MeasuresFault::TooDeep:
            return french ? "le fichier imbrique trop de niveaux" : "the file nests too many levels";
        case MeasuresFault::TooManyValues:
            return french ? "le fichier contient trop de valeurs" : "the file holds too many values";
        case MeasuresFault::NotJson:
            return french ? "ce n'est pas du JSON, ou il est tronqué" : "it is not JSON, or it is cut short";
        case MeasuresFault::NotGeoJson:
            return french ? "ce n'est pas une FeatureCollection GeoJSON" : "it is not a GeoJSON FeatureCollection";
        case MeasuresFault::UnknownVersion:
            return french ? "il a été écrit par une version plus récente" : "it was written by a newer version";
        case MeasuresFault::OtherPicture:
            return french ? "il a été enregistré pour une image d'une autre taille"
                          : "it was saved for a picture of another size";
        case MeasuresFault::BadFeature: return french ? "une mesure y est mal formée" : "a measurement in it is malformed";
        case MeasuresFault::OutOfPicture:
            return french ? "un point y est hors de l'image" : "a point in it lies outside the picture";
        case MeasuresFault::BadMeasurement:
            return french ? "une mesure n'y peut être calculée" : "a measurement in it cannot be computed";
    }
    return "";
}

}  // namespace

const MeasuresCaptions& measuresCaptionsFor(int langue) { return langue == 0 ? kFrench : kEnglish; }

// The reason comes without a final period, since the sentence adds one after it.
std::string measuresNotLoadedText(int langue, const std::string& file, std::string_view reason) {
    if (langue == 0) return "Les mesures du fichier \"" + file + "\" n'ont pas été chargées : " + std::string(reason) + ".";
    return "The measurements in \"" + file + "\" were not loaded: " + std::string(reason) + ".";
}

std::string measuresNotLoadedText(int langue, const std::string& file, const MeasuresFileError& reason) {
    std::string why(faultReason(reason.fault, langue == 0));
    // feature counts from zero, and a negative value means no object is named: feature 0 is shown
    // as #1.
    if (reason.feature >= 0)
        why += (langue == 0 ? " (objet n° " : " (feature #") + std::to_string(reason.feature + 1) + ")";
    return measuresNotLoadedText(langue, file, why);
}

// The count goes in as digits with no plural agreement, hence the "(s)" wording in both languages.
std::string measuresSkippedText(int langue, const std::string& file, int count) {
    const std::string n = std::to_string(count);
    if (langue == 0)
        return n + " objet(s) du fichier \"" + file +
               "\" n'ont pas été chargés : seules les lignes y sont des mesures de ce programme.";
    return n + " feature(s) in \"" + file + "\" were not loaded: only lines are measurements of this program.";
}

// Names both the file that could not be read and the name it now has aside, in the chosen
// language.
std::string recoveryDamagedText(int langue, const std::string& file, const std::string& asideFile) {
    if (langue == 0)
        return "Les mesures de la dernière session n'ont pu être lues dans \"" + file + "\" ; le fichier est mis de côté sous \"" +
               asideFile + "\".";
    return "The measurements of the last session could not be read from \"" + file + "\"; the file is set aside as \"" +
           asideFile + "\".";
}

}  // namespace tolvara
