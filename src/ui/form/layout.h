#pragma once
// The main window's layout, designed at 96 dots per inch: each control's
// parent, position (left, top within the parent) and size. The Qt window
// places its widgets from this table.
#include <array>
#include <span>
#include <string_view>

namespace tolvara {

struct ControlPlacement {
    std::string_view name;
    std::string_view parent;  // "Form1" for the window itself
    int left, top, width, height;
};

inline constexpr int kClientWidth = 1454;
inline constexpr int kClientHeight = 843;
inline constexpr int kPanelHeight = 233;
inline constexpr std::string_view kWindowCaption = "Tolvara";
// Description and patterns in turn: every picture the loader opens first, then each format.
inline constexpr std::string_view kOpenDialogFilter =
    "Images|*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.JPG;*.JPEG;*.PNG;*.TIF;*.TIFF"
    "|Image JPEG|*.jpg;*.jpeg;*.JPG;*.JPEG"
    "|Image PNG|*.png;*.PNG"
    "|Image TIFF|*.tif;*.tiff;*.TIF;*.TIFF";

// Panel1 is aligned to the top and ScrollBox1 fills the rest: their width and
// the scroll box's height follow the window.
inline constexpr std::array<ControlPlacement, 20> kLayout{{
    {"Panel1", "Form1", 0, 0, kClientWidth, kPanelHeight},
    {"Button1", "Panel1", 32, 24, 105, 25},
    {"Button2", "Panel1", 160, 24, 113, 25},
    {"Label4", "Panel1", 32, 80, 61, 19},
    {"Label1", "Panel1", 32, 182, 33, 13},
    {"TrackBar1", "Panel1", 144, 182, 849, 45},
    {"GroupBox1", "Panel1", 304, 29, 737, 105},
    {"RadioButton1", "GroupBox1", 8, 20, 113, 17},
    {"RadioButton2", "GroupBox1", 8, 64, 113, 17},
    {"SpinEdit1", "GroupBox1", 152, 18, 121, 22},
    {"Label2", "GroupBox1", 279, 25, 17, 13},
    {"SpinEdit2", "GroupBox1", 152, 62, 121, 22},
    {"Label3", "GroupBox1", 288, 65, 16, 13},
    {"Label5", "GroupBox1", 395, 21, 135, 13},
    {"SpinEdit3", "GroupBox1", 536, 18, 121, 22},
    {"RadioGroup1", "Panel1", 1080, 8, 337, 126},
    {"RadioGroup2", "Panel1", 1080, 140, 241, 77},
    {"ScrollBox1", "Form1", 0, kPanelHeight, kClientWidth, kClientHeight - kPanelHeight},
    {"PaintBox1", "ScrollBox1", 0, 0, 105, 105},
    // In the free space below Button1, clear of Label4's longest results.
    {"ResultsButton", "Panel1", 32, 130, 105, 25},
}};

// The zoom and loupe buttons, in Panel1's free space right of ResultsButton,
// in line with Button2 and clear of GroupBox1 (from left 304).
inline constexpr std::array<ControlPlacement, 2> kNavigationLayout{{
    {"FitButton", "Panel1", 160, 130, 64, 25},
    {"LoupeButton", "Panel1", 232, 130, 64, 25},
}};

// What the picture's file says about itself: the default-density mark right
// of Label2 "DPI", and the camera-rotation toggle in Panel1's free space
// under GroupBox1, above TrackBar1.
inline constexpr std::array<ControlPlacement, 2> kFileFactsLayout{{
    {"DefaultDensityLabel", "GroupBox1", 310, 25, 76, 13},
    {"OrientationButton", "Panel1", 304, 156, 160, 25},
}};

// The unit of lengths, in GroupBox1's free space under the circles' radius,
// in line with the known length it reads.
inline constexpr std::array<ControlPlacement, 1> kUnitLayout{{
    {"UnitBox", "GroupBox1", 536, 62, 121, 22},
}};

// The buttons that move through the folder, under Button1 and clear of
// Label4 below them; the scale's toggle under GroupBox1, above TrackBar1,
// right of OrientationButton.
inline constexpr std::array<ControlPlacement, 3> kFolderLayout{{
    {"PreviousPictureButton", "Panel1", 32, 52, 48, 23},
    {"NextPictureButton", "Panel1", 89, 52, 48, 23},
    {"KeepScaleButton", "Panel1", 472, 156, 113, 25},
}};

// Every table that places controls, for what treats them all alike (the
// panel's controls make room for one another from these: panel_flow.h).
inline constexpr std::array<std::span<const ControlPlacement>, 5> kLayoutTables{
    {kLayout, kNavigationLayout, kFileFactsLayout, kUnitLayout, kFolderLayout}};

// The results panel stands right of the picture view while ResultsButton is
// down; the view gives up this width, until the user drags the splitter
// between them to another, within these bounds.
inline constexpr int kResultsPanelWidth = 560;
inline constexpr int kLeastResultsPanelWidth = 240;
inline constexpr int kMostResultsPanelWidth = 10000;
inline constexpr std::string_view kExportDialogFilter = "CSV|*.csv";

// Keyboard focus order within each parent (in the window itself: Panel1,
// then ScrollBox1, as they are created).
inline constexpr std::array<std::string_view, 13> kTabOrderPanel1{
    "Button1",     "PreviousPictureButton", "NextPictureButton", "TrackBar1",     "GroupBox1", "KeepScaleButton",
    "RadioGroup1", "Button2",               "RadioGroup2",       "ResultsButton", "FitButton", "LoupeButton",
    "OrientationButton"};
inline constexpr std::array<std::string_view, 6> kTabOrderGroupBox1{"SpinEdit1", "RadioButton2", "RadioButton1",
                                                                    "SpinEdit2", "SpinEdit3",    "UnitBox"};

}  // namespace tolvara
