/*
 * Converts the window's kept settings between the settings file's text values and the form's
 * controls. readKeptSettings checks each stored value against its control's range or a name table.
 * settingsValues writes a KeptSettings back as text. keptSettingsOf reads what the form shows, and
 * applyKeptSettings puts values back through the actions a user would take. FormSettings ties
 * these to a store: it reads when built, applyRead applies and turns saving on, and each save
 * writes only the keys whose text differs from what was last read or written.
 */
#include "ui/form/kept_settings.h"

#include <array>
#include <string_view>

#include "common/integer_text.h"
#include "ui/form/layout.h"
#include "ui/form/unit1.h"

namespace tolvara {

namespace {

// Names in the file rather than item numbers: a person reading or mending it
// sees what they mean.
constexpr std::array<std::string_view, 2> kLanguageNames{"fr", "en"};
// A name's place is the RadioGroup1 item it selects, so reordering this table would make names in
// files already written select other modes.
constexpr std::array<std::string_view, 7> kModeNames{"segment", "angle",  "segments", "manual-scale",
                                                      "area",    "count", "circle"};
// The units by their place in the unit box, in plain letters for the file.
constexpr std::array<std::string_view, 5> kUnitNames{"um", "mm", "cm", "m", "in"};
// Bounds the kept window position on both sides and its size from above; width and height must
// also be at least 1.
constexpr int kMaxPlaceCoordinate = 100000;

// Searches in order and returns the place of the first exact match, letter case included, or
// nothing when no name matches.
template <std::size_t N>
std::optional<int> indexOf(const std::array<std::string_view, N>& names, const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

const std::string* find(const SettingsValues& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

// A missing key, text readInteger rejects, or a number outside [min, max] all give nothing: with a
// track bar range of 10 to 400, a stored zoom of "500" is dropped and the track bar keeps its own.
std::optional<int> integer(const SettingsValues& values, const std::string& key, int min, int max) {
    const std::string* text = find(values, key);
    if (!text) return std::nullopt;
    const std::optional<int> n = readInteger(*text);
    if (!n || *n < min || *n > max) return std::nullopt;
    return n;
}

// Only the exact lowercase words count: "True" or "1" give nothing, as a missing key does.
std::optional<bool> boolean(const SettingsValues& values, const std::string& key) {
    const std::string* text = find(values, key);
    if (!text) return std::nullopt;
    if (*text == "true") return true;
    if (*text == "false") return false;
    return std::nullopt;
}

// A folder is kept as an absolute path.
std::optional<std::string> folder(const SettingsValues& values, const std::string& key) {
    const std::string* text = find(values, key);
    // Empty, relative, or holding a NUL byte: rejected, so the dialog keeps its own folder.
    if (!text || text->empty() || text->front() != '/' || text->find('\0') != std::string::npos) return std::nullopt;
    return *text;
}

std::optional<int> inRange(int value, int min, int max) {
    if (value < min || value > max) return std::nullopt;
    return value;
}

// A spin edit whose value lies outside its own bounds, as one typed out of range can, gives
// nothing and is not kept.
std::optional<int> fieldValue(const TSpinEdit& field) { return inRange(field.value(), field.minValue(), field.maxValue()); }

std::string toggleKey(const TToggleButton& toggle) { return "buttons/" + toggle.name(); }

// The part before the last slash: "/a/b.jpg" gives "/a", "/b.jpg" gives "/" rather than an empty
// string, and "b.jpg" gives nothing.
std::optional<std::string> folderOfFile(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return slash == 0 ? std::string("/") : fileName.substr(0, slash);
}

}  // namespace

std::vector<TToggleButton*> keptToggles(TForm1& form) {
    // One more toggle kept is one more entry here.
    return {&form.ResultsButton, &form.LoupeButton, &form.ShowResultsButton, &form.OrientationButton,
            &form.KeepScaleButton};
}

ReadSettings readKeptSettings(TForm1& form, const SettingsValues& values) {
    ReadSettings read;
    // A later version may have changed what its keys mean: none is used. A
    // version that does not read as one is damage like any other value's.
    if (const std::string* version = find(values, "version")) {
        // A version that is missing, unreadable or not newer lets the values be read as usual.
        const std::optional<int> n = readInteger(*version);
        // With kSettingsVersion 1, a file marked "2" returns at once with newerVersion set and
        // every kept value empty.
        if (n && *n > kSettingsVersion) {
            read.newerVersion = true;
            return read;
        }
    }
    KeptSettings& kept = read.kept;
    // An unknown name gives nothing, just as a missing key does.
    if (const std::string* name = find(values, "language")) kept.language = indexOf(kLanguageNames, *name);
    if (const std::string* name = find(values, "mode")) kept.mode = indexOf(kModeNames, *name);
    kept.zoom = integer(values, "zoom", form.TrackBar1.minValue(), form.TrackBar1.maxValue());
    kept.knownLength = integer(values, "knownLength", form.SpinEdit2.minValue(), form.SpinEdit2.maxValue());
    kept.radius = integer(values, "radius", form.SpinEdit3.minValue(), form.SpinEdit3.maxValue());
    if (const std::string* name = find(values, "unit")) kept.unit = indexOf(kUnitNames, *name);
    // Only the toggles listed in keptToggles are looked for, each under "buttons/" plus its name,
    // so other button keys in the file are ignored.
    for (TToggleButton* toggle : keptToggles(form))
        if (const std::optional<bool> down = boolean(values, toggleKey(*toggle))) kept.toggles[toggle->name()] = *down;
    kept.openFolder = folder(values, "folders/open");
    kept.exportFolder = folder(values, "folders/export");

    const auto left = integer(values, "window/left", -kMaxPlaceCoordinate, kMaxPlaceCoordinate);
    const auto top = integer(values, "window/top", -kMaxPlaceCoordinate, kMaxPlaceCoordinate);
    const auto width = integer(values, "window/width", 1, kMaxPlaceCoordinate);
    const auto height = integer(values, "window/height", 1, kMaxPlaceCoordinate);
    // The place is kept only when all four numbers read and lie in range; a missing or unreadable
    // maximized flag alone counts as false.
    if (left && top && width && height)
        kept.place = WindowPlace{{*left, *top, *width, *height}, boolean(values, "window/maximized").value_or(false)};
    kept.resultsWidth = integer(values, "results/width", kLeastResultsPanelWidth, kMostResultsPanelWidth);
    return read;
}

SettingsValues settingsValues(const KeptSettings& kept) {
    // The version key is always present, so even an empty KeptSettings yields one value.
    SettingsValues values{{"version", std::to_string(kSettingsVersion)}};
    // An index outside its name table is left out rather than written, as is an absent one.
    if (kept.language && *kept.language >= 0 && *kept.language < static_cast<int>(kLanguageNames.size()))
        values["language"] = std::string(kLanguageNames[static_cast<std::size_t>(*kept.language)]);
    if (kept.mode && *kept.mode >= 0 && *kept.mode < static_cast<int>(kModeNames.size()))
        values["mode"] = std::string(kModeNames[static_cast<std::size_t>(*kept.mode)]);
    if (kept.zoom) values["zoom"] = std::to_string(*kept.zoom);
    if (kept.knownLength) values["knownLength"] = std::to_string(*kept.knownLength);
    if (kept.radius) values["radius"] = std::to_string(*kept.radius);
    if (kept.unit && *kept.unit >= 0 && *kept.unit < static_cast<int>(kUnitNames.size()))
        values["unit"] = std::string(kUnitNames[static_cast<std::size_t>(*kept.unit)]);
    // Every entry of toggles is written, whether or not its name is in keptToggles.
    for (const auto& [name, down] : kept.toggles) values["buttons/" + name] = down ? "true" : "false";
    if (kept.openFolder) values["folders/open"] = *kept.openFolder;
    if (kept.exportFolder) values["folders/export"] = *kept.exportFolder;
    if (kept.place) {
        values["window/left"] = std::to_string(kept.place->normal.left);
        values["window/top"] = std::to_string(kept.place->normal.top);
        values["window/width"] = std::to_string(kept.place->normal.width);
        values["window/height"] = std::to_string(kept.place->normal.height);
        values["window/maximized"] = kept.place->maximized ? "true" : "false";
    }
    if (kept.resultsWidth) values["results/width"] = std::to_string(*kept.resultsWidth);
    return values;
}

KeptSettings keptSettingsOf(TForm1& form) {
    KeptSettings kept;
    // A negative item index, or one past the group's items, is kept as nothing.
    kept.language = inRange(form.RadioGroup2.itemIndex(), 0, static_cast<int>(form.RadioGroup2.items().size()) - 1);
    kept.mode = inRange(form.RadioGroup1.itemIndex(), 0, static_cast<int>(form.RadioGroup1.items().size()) - 1);
    // Unlike the spin edits, the track bar's position is kept with no range check.
    kept.zoom = form.TrackBar1.position();
    kept.knownLength = fieldValue(form.SpinEdit2);
    kept.radius = fieldValue(form.SpinEdit3);
    // Kept as is; settingsValues drops it if it lies outside the unit names.
    kept.unit = form.UnitBox.itemIndex();
    for (TToggleButton* toggle : keptToggles(form)) kept.toggles[toggle->name()] = toggle->down();
    // Where the open dialog would open next: its file's folder.
    kept.openFolder = folderOfFile(form.OpenPictureDialog1.fileName());
    if (!kept.openFolder && !form.OpenPictureDialog1.folder().empty()) kept.openFolder = form.OpenPictureDialog1.folder();
    if (!form.SaveResultsDialog.folder().empty()) kept.exportFolder = form.SaveResultsDialog.folder();
    return kept;
}

void applyKeptSettings(TForm1& form, const KeptSettings& kept) {
    // The language first: it rewrites the result label, which the mode's
    // handlers may then empty as they do for a user.
    if (kept.language) form.RadioGroup2.userSelect(*kept.language);
    if (kept.mode) form.RadioGroup1.userSelect(*kept.mode);
    // A zoom already shown is not set again, so its handlers do not run for nothing.
    if (kept.zoom && *kept.zoom != form.TrackBar1.position())
        form.guard.run([&] { form.TrackBar1.setPosition(*kept.zoom); });
    if (kept.radius) form.guard.run([&] { form.SpinEdit3.setValue(*kept.radius); });
    // Before the known length, which is read in it.
    if (kept.unit) form.UnitBox.userSelect(*kept.unit);
    if (kept.knownLength) form.guard.run([&] { form.SpinEdit2.setValue(*kept.knownLength); });
    for (TToggleButton* toggle : keptToggles(form)) {
        const auto it = kept.toggles.find(toggle->name());
        // Clicked once, as a user would, and only when its state differs from the kept one.
        if (it != kept.toggles.end() && it->second != toggle->down()) toggle->userClick();
    }
    if (kept.openFolder) form.OpenPictureDialog1.setFolder(*kept.openFolder);
    if (kept.exportFolder) form.SaveResultsDialog.setFolder(*kept.exportFolder);
}

std::optional<WindowPlace> placeOnScreens(const std::optional<WindowPlace>& kept,
                                          const std::vector<ScreenRect>& screens) {
    if (!kept) return std::nullopt;
    // The point tested is the middle of the top edge: left 100 and width 800 give x 500 at the
    // kept top. Any one screen holding that point keeps the place, right and bottom edges
    // excluded.
    const int grabX = kept->normal.left + kept->normal.width / 2;
    for (const ScreenRect& screen : screens)
        if (screen.contains(grabX, kept->normal.top)) return kept;
    return std::nullopt;
}

FormSettings::FormSettings(TForm1& form, SettingsStore& store) : form_(form), store_(store) {
    const SettingsValues values = store_.read();
    // Values are read now but applied only later, in applyRead.
    read_ = readKeptSettings(form_, values);
    // Starts as the whole file as read, so a key whose value was rejected differs from what the
    // form then shows and is rewritten by the first save.
    written_ = values;
}

void FormSettings::applyRead() {
    // Not saved value by value while they go in: half the values put back
    // would replace the others in the file.
    applyKeptSettings(form_, read_.kept);
    applied_ = true;
    // What the file could not give is written now: the defaults in its place.
    save();
}

void FormSettings::save(const std::optional<WindowPlace>& place, std::optional<int> resultsWidth) {
    // Before the read values are in place the form shows the defaults, which
    // must not replace them.
    if (!applied_ || read_.newerVersion) return;
    // When place or resultsWidth is not given, settingsValues leaves out those keys, so the stored
    // ones are neither compared nor overwritten.
    KeptSettings now = keptSettingsOf(form_);
    now.place = place;
    now.resultsWidth = resultsWidth;
    SettingsValues changed;
    // Keys the file holds but now lacks are never removed; only new or changed texts go to the
    // store.
    for (const auto& [key, value] : settingsValues(now)) {
        const auto it = written_.find(key);
        if (it == written_.end() || it->second != value) changed[key] = value;
    }
    if (changed.empty()) return;
    store_.write(changed);
    // Recorded once write returns, so a write that failed without throwing is not tried again
    // until the value changes.
    for (const auto& [key, value] : changed) written_[key] = value;
}

}  // namespace tolvara
