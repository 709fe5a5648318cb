// The natural order of file names, and a folder's pictures in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/natural_order.h"
#include "support/jpeg_writer.h"

namespace tolvara {
namespace {

// Each case is a pair that must order first before second; the loop also checks the reverse is
// false and that a name is never less than itself, the asymmetry and irreflexivity `std::sort`
// needs from a comparator.
TEST(NaturalLess, OrdersEachPairOneWayOnly) {
    const struct {
        const char* name;
        const char* first;
        const char* second;
    } cases[] = {
        {"numbers_by_value", "scan2", "scan10"},
        {"numbers_by_value_with_suffix", "scan9.jpg", "scan10.jpg"},
        {"number_alone", "2", "10"},
        {"leading_zeros_count_for_nothing_in_the_value", "9", "0010"},
        {"later_number_decides", "a1b2", "a1b10"},
        {"earlier_number_decides_before_letters", "file2z", "file10a"},
        {"numbers_past_64_bits", "99999999999999999999", "100000000000000000000"},
        {"long_equal_prefix_past_64_bits", "x123456789012345678901", "x123456789012345678902"},
        {"letters_ignore_case", "apple", "Banana"},
        {"letters_ignore_case_the_other_way", "Apple", "banana"},
        {"case_after_case_blind_letters", "Zeta", "zetb"},
        {"alike_but_for_case_in_byte_order", "IMG_1.jpg", "img_1.jpg"},
        {"alike_but_for_leading_zeros_in_byte_order", "scan02", "scan2"},
        {"more_leading_zeros_first", "scan007", "scan07"},
        {"prefix_first", "scan", "scan1"},
        {"empty_first", "", "a"},
        {"dot_before_a_digit", "a.jpg", "a1.jpg"},
        {"digit_before_a_letter", "a1", "ab"},
        {"digit_before_underscore", "a1", "a_1"},
        {"space_before_a_digit", "photo 2.jpg", "photo2.jpg"},
        {"ascii_before_utf8", "zebra", "\xc3\xa9t\xc3\xa9"},  // "été"
        {"utf8_keeps_character_order", "\xc3\xa0", "\xc3\xa9"},  // "à" before "é"
        {"lower_case_fold_puts_underscore_before_letters", "a_b", "aa"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(naturalLess(c.first, c.second)) << c.name;
        EXPECT_FALSE(naturalLess(c.second, c.first)) << c.name;
        EXPECT_FALSE(naturalLess(c.first, c.first)) << c.name;
    }
}

// Names alike but for case or leading zeros must still differ here, since `std::sort` is not
// stable and equal names could land in either order.
TEST(NaturalLess, SortsAShuffledFolder) {
    // A space comes before an extension's dot: "Scan 2.png" before "scan.png".
    const std::vector<std::string> sorted{
        "leaf1.jpg", "leaf2.jpg", "Leaf3.jpg", "leaf9.jpg", "leaf010.jpg", "leaf10.jpg", "leaf11.jpg",
        "leaf100.jpg", "LEAF100b.jpg", "leaf100B.jpg", "leaf100c.jpg", "Scan 2.png", "scan.png", "scan1.png",
        "scan2.png", "scan2a.png", "scan10.png"};
    std::vector<std::string> names = sorted;
    // A fixed seed makes each run shuffle the same way, so a failure repeats.
    std::mt19937 random(20261218);
    // Twenty different shuffles must all sort to one order; an input order that leaked through
    // would show as a mismatch in some round.
    for (int round = 0; round < 20; ++round) {
        std::shuffle(names.begin(), names.end(), random);
        std::sort(names.begin(), names.end(), naturalLess);
        ASSERT_EQ(names, sorted);
    }
}

// The stream is a temporary, so the byte is written and the file closed before the next statement.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

TEST(PicturesOfFolder, KeepsPicturesInNaturalOrder) {
    testing::TempDir dir;
    // Extensions are mixed in case; the rest are names without a picture extension, hidden names,
    // and extensions that only start or end like one.
    for (const char* name : {"scan10.JPG", "scan2.jpg", "Scan3.jpeg", "a.jpe", "b.PNG", "c.tif", "d.TiFF",
                             "scan1.Jpg", "notes.txt", "e.jpg.bak", "f.gif", "jpg", "tiff", ".hidden.jpg",
                             ".png", "g.jpegx", "h.pngs"})
        touch(dir.file(name));
    // A folder, a symlink to a file, a dangling symlink and a symlink to a folder: `expected`
    // keeps only the link to the file.
    std::filesystem::create_directory(dir.file("folder.jpg"));
    std::filesystem::create_symlink(dir.file("b.PNG"), dir.file("link.png"));
    std::filesystem::create_symlink(dir.file("missing.png"), dir.file("dangling.png"));
    std::filesystem::create_symlink(dir.file("folder.jpg"), dir.file("to_folder.jpg"));

    // Paths come back whole, built by `dir.file`, and in natural order, not the order the files
    // were made.
    std::vector<std::string> expected;
    for (const char* name : {"a.jpe", "b.PNG", "c.tif", "d.TiFF", "link.png", "scan1.Jpg", "scan2.jpg",
                             "Scan3.jpeg", "scan10.JPG"})
        expected.push_back(dir.file(name));
    EXPECT_EQ(picturesOfFolder(dir.path()), expected);
    // A final slash gives the same paths, so no name in the list carries a doubled slash.
    EXPECT_EQ(picturesOfFolder(dir.path() + "/"), expected) << "a folder named with its final slash";
}

TEST(PicturesOfFolder, ReadsTheFolderAfreshAtEachCall) {
    testing::TempDir dir;
    touch(dir.file("p1.jpg"));
    touch(dir.file("p2.jpg"));
    touch(dir.file("p3.jpg"));
    ASSERT_EQ(picturesOfFolder(dir.path()).size(), 3u);
    // Removing one picture and adding one whose number sorts last shows the list is read again,
    // not kept from the earlier call.
    std::filesystem::remove(dir.file("p2.jpg"));
    touch(dir.file("p10.png"));
    EXPECT_EQ(picturesOfFolder(dir.path()),
              (std::vector<std::string>{dir.file("p1.jpg"), dir.file("p3.jpg"), dir.file("p10.png")}));
}

TEST(PicturesOfFolder, AFolderThatCannotBeReadHasNone) {
    testing::TempDir dir;
    touch(dir.file("picture.jpg"));
    const struct {
        const char* name;
        std::string folder;
    } cases[] = {
        {"missing", dir.file("missing")},
        {"a_file", dir.file("picture.jpg")},
        {"empty_name", ""},
    };
    // A missing path, a regular file and an empty name each give an empty list; an exception would
    // fail the test.
    for (const auto& c : cases) EXPECT_TRUE(picturesOfFolder(c.folder).empty()) << c.name;
    // The same folder with its picture still gives one entry, so the empty lists come from the bad
    // paths and not from the folder.
    EXPECT_EQ(picturesOfFolder(dir.path()).size(), 1u) << "the folder itself can be read";
}

}  // namespace
}  // namespace tolvara
