#pragma once
// What the window keeps from one session to the next: the language, the
// known length, the circles' radius, the zoom, the measurement mode, the kept
// toggle buttons, the folders of the open and export dialogs, the window's
// place and the width of its results panel. The density field and the scale are not kept: they belong to the
// picture.
//
// The settings file is text values by key. Every value read is checked
// against its control's range; what cannot be used (missing, unreadable, out
// of range, or the whole file when a newer version wrote it) stays as the
// window starts. Values are put back through the actions a user's change
// would run, so captions, scale and view agree as if the user had set them.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolvara {

class TForm1;
class TToggleButton;

// The version of the settings this program writes; a file of a later one is
// left alone.
inline constexpr int kSettingsVersion = 1;

// A rectangle in screen pixels.
struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The window's client area when neither maximized nor full screen, and whether it was maximized.
struct WindowPlace {
    ScreenRect normal;
    bool maximized = false;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

struct KeptSettings {
    std::optional<int> language;     // the interface language: 0 French, 1 English
    std::optional<int> mode;         // the measurement mode, a MeasureMode
    std::optional<int> zoom;         // the zoom in percent
    std::optional<int> knownLength;  // the calibration's known length, in the unit kept
    std::optional<int> radius;       // the radius of the drawing circles in view pixels
    std::optional<int> unit;         // the unit box's item, a place in kLengthUnits
    std::map<std::string, bool> toggles;  // down or not, by the toggle button's name
    std::optional<std::string> openFolder, exportFolder;
    std::optional<WindowPlace> place;
    // The results panel's width, as the user dragged it (the window's, as its place).
    std::optional<int> resultsWidth;
    friend bool operator==(const KeptSettings&, const KeptSettings&) = default;
};

// The settings file's contents: text values by key ("zoom", "window/left"...).
using SettingsValues = std::map<std::string, std::string>;

struct ReadSettings {
    KeptSettings kept;
    // Written by a later version: nothing of it is used, and it is not overwritten.
    bool newerVersion = false;
};

// The toggle buttons whose state is kept, by their names.
std::vector<TToggleButton*> keptToggles(TForm1& form);

// The usable values of `values`, checked against `form`'s controls.
ReadSettings readKeptSettings(TForm1& form, const SettingsValues& values);
// `kept` as the file holds it, with the version; absent values have no key.
SettingsValues settingsValues(const KeptSettings& kept);
// What `form` shows now (no place nor results width: the window knows them). A number typed out
// of its field's range is not kept.
KeptSettings keptSettingsOf(TForm1& form);
// Puts each value present back as the user's change would, each through the
// form's guard: the language, the mode, the zoom, the radius, the unit, the
// known length, the toggles, then the folders. A value already shown runs nothing.
void applyKeptSettings(TForm1& form, const KeptSettings& kept);
// Where the window goes: its kept place when a screen still holds it (the
// middle of its top edge, where it is grabbed, lies on one), else nothing:
// the window then starts as it does without settings.
std::optional<WindowPlace> placeOnScreens(const std::optional<WindowPlace>& kept,
                                          const std::vector<ScreenRect>& screens);

// Where the settings live: the settings file in the program, a map in tests.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // Everything it holds; empty when it cannot be read.
    virtual SettingsValues read() = 0;
    // Sets these keys, at once where it can; a failure costs only the saving.
    virtual void write(const SettingsValues& values) = 0;
};

// Keeps one form's settings in a store: reads them when built, puts them
// back once the form has activated, and writes what changed.
class FormSettings {
public:
    FormSettings(TForm1& form, SettingsStore& store);
    FormSettings(const FormSettings&) = delete;
    FormSettings& operator=(const FormSettings&) = delete;

    // As read from the store.
    const ReadSettings& read() const { return read_; }
    // Applies what was read (applyKeptSettings), then saves: saving starts here.
    void applyRead();
    // Writes the values that differ from those last read or written, `place`
    // and `resultsWidth` too when given. Nothing is written before applyRead
    // (the form then shows the defaults, not the user's values), nor over a
    // newer version's file.
    void save(const std::optional<WindowPlace>& place = std::nullopt, std::optional<int> resultsWidth = std::nullopt);

private:
    TForm1& form_;
    SettingsStore& store_;
    ReadSettings read_;
    SettingsValues written_;
    bool applied_ = false;
};

}  // namespace tolvara
