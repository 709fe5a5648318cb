// The marks kept between paints: after every kind of change to the results,
// they are the marks a fresh computation gives, never a stale label.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/form/language.h"
#include "view/result_marks_cache.h"

namespace tolvara {
namespace {

// Marks are equal only if they are in the same order and agree in row index, mode, points, label
// and selection.
bool sameMarks(const std::vector<ResultMark>& a, const std::vector<ResultMark>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].rowIndex != b[i].rowIndex || a[i].mode != b[i].mode || a[i].points != b[i].points ||
            a[i].label != b[i].label || a[i].selected != b[i].selected)
            return false;
    return true;
}

Measurement segment(std::vector<TPoint> points, int scaleId, std::string picture = "a.jpg") {
    Measurement m;
    m.mode = kSegmentMode;
    m.points = std::move(points);
    m.picture = std::move(picture);
    m.scaleId = scaleId;
    return m;
}

// Each case changes the table, the language or the selection after the cache has already computed
// marks once.
struct CacheCase {
    const char* name;
    std::function<void(MeasureResults&, int& langue, std::vector<int>& selected)> change;
};

TEST(ResultMarksCache, FollowsEveryChangeOfTheRowsTheirScalesTheLanguageAndTheSelection) {
    const CacheCase cases[] = {
        {"a point moved", [](MeasureResults& t, int&, std::vector<int>&) { t.rows[1].points[1] = {0, 50}; }},
        {"a scale changed", [](MeasureResults& t, int&, std::vector<int>&) {
             t.setScale(0, Density{Scale::Source::TypedDensity, 127}.scale(127));
         }},
        {"a row removed", [](MeasureResults& t, int&, std::vector<int>&) { t.remove({0}); }},
        {"a row added", [](MeasureResults& t, int&, std::vector<int>&) { t.add(segment({{0, 0}, {5, 0}}, 1)); }},
        {"another language", [](MeasureResults&, int& langue, std::vector<int>&) { langue = 0; }},
        {"a row selected", [](MeasureResults&, int&, std::vector<int>& selected) { selected = {2}; }},
        {"cleared and measured again under the same number",
         [](MeasureResults& t, int&, std::vector<int>&) {
             // After the clear, the new row may take a number an earlier row had. Its label must
             // still follow its new length of 7 pixels, not the cached one.
             t.clear();
             t.add(segment({{0, 0}, {0, 7}}, 1));
         }},
    };
    for (const CacheCase& c : cases) {
        MeasureResults table;
        // There are two scales, one from the file at 254 and one typed at 2540. The fourth row
        // lies on b.jpg, while every call below asks for a.jpg.
        const int density = table.addScale(Density{Scale::Source::FileDensity, 254}.scale(254));
        const int other = table.addScale(Density{Scale::Source::TypedDensity, 2540}.scale(2540));
        table.add(segment({{0, 0}, {0, 100}}, density));
        table.add(segment({{0, 0}, {0, 200}}, density));
        table.add(segment({{0, 0}, {0, 300}}, other));
        table.add(segment({{0, 0}, {0, 400}}, density, "b.jpg"));
        int langue = 1;
        std::vector<int> selected;
        ResultMarksCache cache;
        // This first call fills the cache. The call after the change must then notice the change
        // rather than return this list.
        ASSERT_TRUE(sameMarks(cache.marks(table, "a.jpg", 1, selected, captionsFor(langue).results).still,
                              resultMarks(table, "a.jpg", selected, captionsFor(langue).results)));
        c.change(table, langue, selected);
        const std::vector<ResultMark> fresh = resultMarks(table, "a.jpg", selected, captionsFor(langue).results);
        EXPECT_TRUE(sameMarks(cache.marks(table, "a.jpg", 1, selected, captionsFor(langue).results).still, fresh))
            << c.name;
        // The second mark's row apart, as a drag draws it, then back among the others.
        if (fresh.size() < 2) continue;
        // Passing the second mark's row index asks for that row apart. The still marks are the
        // rest, in order, and the next call without it must give back the full fresh list.
        const ResultMarksCache::Marks apart =
            cache.marks(table, "a.jpg", 1, selected, captionsFor(langue).results, fresh[1].rowIndex);
        std::vector<ResultMark> others = fresh;
        others.erase(others.begin() + 1);
        EXPECT_TRUE(sameMarks(apart.still, others)) << c.name;
        EXPECT_TRUE(sameMarks(apart.apart, {fresh[1]})) << c.name;
        EXPECT_TRUE(sameMarks(cache.marks(table, "a.jpg", 1, selected, captionsFor(langue).results).still, fresh))
            << c.name;
    }
}

}  // namespace
}  // namespace tolvara
