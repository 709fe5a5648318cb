// How the panel's controls make room: for captions wider than designed, and
// for a panel narrower than designed, on the window's own tables and on
// small panels made to show one rule each.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui/form/layout.h"
#include "ui/form/panel_flow.h"

namespace tolvara {
namespace {

const ControlPlacement& panelEntry() {
    for (const ControlPlacement& p : kLayout)
        if (p.name == "Panel1") return p;
    throw std::logic_error("no Panel1");
}

// Every control of the tables, with the least widths given by name (the
// others fit their designed width).
std::vector<FlowControl> windowControls(const std::map<std::string_view, int>& least = {}) {
    std::vector<FlowControl> controls;
    for (std::span<const ControlPlacement> table : kLayoutTables)
        for (const ControlPlacement& p : table) {
            const auto it = least.find(p.name);
            controls.push_back({p, it == least.end() ? 0 : it->second});
        }
    return controls;
}

// Least widths as wide captions give them: longer than some designed widths.
const std::map<std::string_view, int> kWideCaptions{
    {"Label5", 152}, {"Button2", 131}, {"RadioButton2", 118}, {"RadioGroup1", 150},
    {"RadioGroup2", 110}, {"TrackBar1", 200}, {"GroupBox1", 60},
};

std::map<std::string_view, ControlPlacement> byName(const PanelFlow& flow) {
    std::map<std::string_view, ControlPlacement> placed;
    for (const ControlPlacement& p : flow.placed) placed[p.name] = p;
    return placed;
}

bool sameRect(const ControlPlacement& a, const ControlPlacement& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

std::string rectText(const ControlPlacement& p) {
    return std::string(p.name) + " (" + std::to_string(p.left) + ", " + std::to_string(p.top) + ") " +
           std::to_string(p.width) + " x " + std::to_string(p.height);
}

bool intersect(const ControlPlacement& a, const ControlPlacement& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

TEST(PanelFlow, TheDesignedTableStaysPixelForPixelWhereItFits) {
    const std::vector<FlowControl> controls = windowControls();
    for (int width : {kClientWidth, 1920}) {
        const PanelFlow flow = flowPanel(panelEntry(), controls, width);
        EXPECT_EQ(flow.panelHeight, kPanelHeight) << width;
        // The panel's controls, its group's too; not the window's other controls.
        const auto placed = byName(flow);
        EXPECT_EQ(placed.size(), flow.placed.size()) << "each once";
        for (const FlowControl& c : controls) {
            if (c.designed.parent == "Form1" || c.designed.parent == "ScrollBox1") {
                EXPECT_FALSE(placed.contains(c.designed.name)) << c.designed.name;
                continue;
            }
            ASSERT_TRUE(placed.contains(c.designed.name)) << c.designed.name;
            EXPECT_TRUE(sameRect(placed.at(c.designed.name), c.designed))
                << rectText(placed.at(c.designed.name)) << " at " << width;
        }
    }
}

TEST(PanelFlow, AWideCaptionGrowsItsControlAndMovesOnlyWhatItWouldTouch) {
    const struct {
        const char* what;
        std::map<std::string_view, int> least;
        // Every control not named here keeps its designed place and size.
        std::map<std::string_view, ControlPlacement> expected;
    } cases[] = {
        {"a label within its group's free space: its field keeps the designed 6 pixels from it",
         {{"Label5", 152}},
         {{"Label5", {"Label5", "GroupBox1", 395, 21, 152, 13}},
          {"SpinEdit3", {"SpinEdit3", "GroupBox1", 553, 18, 121, 22}}}},
        {"a label so wide that its group grows: the group on its right moves, the one under it does not",
         {{"Label5", 300}},
         {{"Label5", {"Label5", "GroupBox1", 395, 21, 300, 13}},
          {"SpinEdit3", {"SpinEdit3", "GroupBox1", 701, 18, 121, 22}},
          {"GroupBox1", {"GroupBox1", "Panel1", 304, 29, 830, 105}},  // 701 + 121 + 8
          {"RadioGroup1", {"RadioGroup1", "Panel1", 1142, 8, 337, 126}}}},
        {"a button on a row of its own pushes nothing",
         {{"Button2", 131}},
         {{"Button2", {"Button2", "Panel1", 160, 24, 131, 25}}}},
        {"a button grown into the group beside it moves the group by the least gap, and the next group keeps "
         "its place while more than that gap is left",
         {{"LoupeButton", 80}},
         {{"LoupeButton", {"LoupeButton", "Panel1", 232, 130, 80, 25}},
          {"GroupBox1", {"GroupBox1", "Panel1", 320, 29, 737, 105}}}},
    };
    for (const auto& c : cases) {
        const std::vector<FlowControl> controls = windowControls(c.least);
        const PanelFlow flow = flowPanel(panelEntry(), controls, 1920);
        EXPECT_EQ(flow.panelHeight, kPanelHeight) << c.what;
        for (const auto& [name, p] : byName(flow)) {
            const auto expected = c.expected.find(name);
            const ControlPlacement* want = nullptr;
            for (const FlowControl& fc : controls)
                if (fc.designed.name == name) want = &fc.designed;
            if (expected != c.expected.end()) want = &expected->second;
            ASSERT_NE(want, nullptr);
            EXPECT_TRUE(sameRect(p, *want)) << c.what << ": " << rectText(p) << ", expected " << rectText(*want);
        }
    }
}

TEST(PanelFlow, ALaptopsWidthNarrowsTheMeasureGroupAndKeepsThePanelsHeight) {
    const PanelFlow flow = flowPanel(panelEntry(), windowControls(kWideCaptions), 1366);
    const auto placed = byName(flow);
    EXPECT_EQ(flow.panelHeight, kPanelHeight);
    EXPECT_TRUE(sameRect(placed.at("RadioGroup1"), {"", "", 1080, 8, 1366 - kFlowGap - 1080, 126}))
        << rectText(placed.at("RadioGroup1"));
    EXPECT_TRUE(sameRect(placed.at("RadioGroup2"), {"", "", 1080, 140, 241, 77}));
    EXPECT_TRUE(sameRect(placed.at("GroupBox1"), {"", "", 304, 29, 737, 105}));
}

TEST(PanelFlow, WhatCannotFitWrapsUnderTheOthersFromTheLeftMargin) {
    const PanelFlow flow = flowPanel(panelEntry(), windowControls(kWideCaptions), 1000);
    const auto placed = byName(flow);
    // The zoom bar gives up its width to the edge; the radio groups go under it, side by side.
    EXPECT_TRUE(sameRect(placed.at("TrackBar1"), {"", "", 144, 182, 1000 - kFlowGap - 144, 45}))
        << rectText(placed.at("TrackBar1"));
    const int wrapTop = 182 + 45 + kFlowGap;
    EXPECT_TRUE(sameRect(placed.at("RadioGroup1"), {"", "", 32, wrapTop, 337, 126})) << rectText(placed.at("RadioGroup1"));
    EXPECT_TRUE(sameRect(placed.at("RadioGroup2"), {"", "", 32 + 337 + kFlowGap, wrapTop, 241, 77}))
        << rectText(placed.at("RadioGroup2"));
    // The designed 6 pixels under the lowest control.
    EXPECT_EQ(flow.panelHeight, wrapTop + 126 + 6);
    EXPECT_TRUE(sameRect(placed.at("GroupBox1"), {"", "", 304, 29, 737 - 49, 105})) << rectText(placed.at("GroupBox1"));
}

// Three boxes in a 300-wide panel, to show the wrapping rows on their own.
TEST(PanelFlow, WrappedControlsFillRowsAsTheyFit) {
    const ControlPlacement panel{"P", "Form1", 0, 0, 300, 40};
    const std::vector<FlowControl> controls{
        {{"A", "P", 10, 10, 100, 20}, 100},
        {{"B", "P", 120, 10, 100, 20}, 60},
        {{"C", "P", 230, 10, 60, 30}, 60},
        {{"Elsewhere", "Form1", 0, 40, 300, 100}, 0},
    };
    const struct {
        int width;
        std::map<std::string_view, ControlPlacement> expected;
        int height;
    } cases[] = {
        {300, {{"A", {"", "", 10, 10, 100, 20}}, {"B", {"", "", 120, 10, 100, 20}}, {"C", {"", "", 230, 10, 60, 30}}}, 40},
        // C gives up nothing (its least is its width): it wraps, B stays.
        {290, {{"A", {"", "", 10, 10, 100, 20}}, {"B", {"", "", 120, 10, 100, 20}}, {"C", {"", "", 10, 38, 60, 30}}}, 68},
        // B narrows to the edge, down to its least width.
        {200, {{"A", {"", "", 10, 10, 100, 20}}, {"B", {"", "", 120, 10, 72, 20}}, {"C", {"", "", 10, 38, 60, 30}}}, 68},
        // B and C share the first wrapped row...
        {186, {{"A", {"", "", 10, 10, 100, 20}}, {"B", {"", "", 10, 38, 100, 20}}, {"C", {"", "", 118, 38, 60, 30}}}, 68},
        // ... until C needs a row of its own, under B's.
        {180, {{"A", {"", "", 10, 10, 100, 20}}, {"B", {"", "", 10, 38, 100, 20}}, {"C", {"", "", 10, 66, 60, 30}}}, 96},
        {150, {{"A", {"", "", 10, 10, 100, 20}}, {"B", {"", "", 10, 38, 100, 20}}, {"C", {"", "", 10, 66, 60, 30}}}, 96},
        {118, {{"A", {"", "", 10, 10, 100, 20}}, {"B", {"", "", 10, 38, 100, 20}}, {"C", {"", "", 10, 66, 60, 30}}}, 96},
    };
    EXPECT_EQ(leastPanelWidth(panel, controls), 10 + 100 + kFlowGap);
    for (const auto& c : cases) {
        const PanelFlow flow = flowPanel(panel, controls, c.width);
        const auto placed = byName(flow);
        EXPECT_FALSE(placed.contains("Elsewhere"));
        for (const auto& [name, want] : c.expected) {
            ASSERT_TRUE(placed.contains(name)) << name;
            EXPECT_TRUE(sameRect(placed.at(name), want)) << c.width << ": " << rectText(placed.at(name));
        }
        EXPECT_EQ(flow.panelHeight, c.height) << c.width;
    }
}

// At every width the window allows, with narrow and wide captions: nothing
// passes its parent's edge, no two neighbours overlap, no control is
// narrower than its least width.
TEST(PanelFlow, NoControlIsCutOrOverlappedAtAnyWidthFromTheLeast) {
    for (const auto& least : {std::map<std::string_view, int>{}, kWideCaptions}) {
        const std::vector<FlowControl> controls = windowControls(least);
        const int leastWidth = leastPanelWidth(panelEntry(), controls);
        EXPECT_GE(leastWidth, 304 + 8);
        for (int width = leastWidth; width <= kClientWidth + 20; ++width) {
            const PanelFlow flow = flowPanel(panelEntry(), controls, width);
            const auto placed = byName(flow);
            ASSERT_GE(flow.panelHeight, kPanelHeight);
            for (const ControlPlacement& p : flow.placed) {
                const int parentWidth = p.parent == "Panel1" ? width : placed.at(p.parent).width;
                const int parentHeight = p.parent == "Panel1" ? flow.panelHeight : placed.at(p.parent).height;
                ASSERT_TRUE(p.left >= 0 && p.top >= 0 && p.left + p.width <= parentWidth &&
                            p.top + p.height <= parentHeight)
                    << rectText(p) << " at " << width;
                for (const FlowControl& c : controls) {
                    if (c.designed.name == p.name) {
                        ASSERT_GE(p.width, c.leastWidth) << rectText(p) << " at " << width;
                    }
                }
                for (const ControlPlacement& q : flow.placed) {
                    if (p.name < q.name && p.parent == q.parent) {
                        ASSERT_FALSE(intersect(p, q)) << rectText(p) << " over " << rectText(q) << " at " << width;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tolvara
