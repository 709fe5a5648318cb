// The picture after or before another in its folder: natural order, the
// folder read afresh, and a position that is no picture of it (any more).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/folder_neighbour.h"
#include "support/jpeg_writer.h"

namespace tolvara {
namespace {

// Creates the file, or empties it, and writes a single byte: the neighbour search only looks at
// names and kinds.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

constexpr FolderDirection kNext = FolderDirection::Next;
constexpr FolderDirection kPrevious = FolderDirection::Previous;

// Each test gets a fresh folder holding pictures whose extensions differ in case, along with a
// hidden picture, a .gif, a .txt, a backup name and a folder named like a picture. The
// expectations below show that all of these but the pictures are passed over.
class FolderNeighbour : public ::testing::Test {
protected:
    FolderNeighbour() {
        for (const char* name : {"scan1.jpg", "Scan2.PNG", "scan2.png", "scan9.jpe", "scan10.tiff", ".scan5.jpg",
                                 "scan7.gif", "scan8.txt", "scan3.jpg.bak"})
            touch(dir.file(name));
        // A folder named scan4.jpg, which by name would fall between scan2.png and scan9.jpe; the
        // expectation from scan2.png shows it is skipped.
        std::filesystem::create_directory(dir.file("scan4.jpg"));
    }
    // Wraps the expected path in an optional, so that it compares directly with neighbourPicture's
    // result.
    std::optional<std::string> in(const char* name) const { return dir.file(name); }
    testing::TempDir dir;
};

TEST_F(FolderNeighbour, StepsThroughThePicturesInNaturalOrder) {
    const std::optional<std::string> none;
    const struct {
        const char* what;
        const char* position;
        FolderDirection direction;
        std::optional<std::string> expected;
    } cases[] = {
        {"the next", "scan1.jpg", kNext, in("Scan2.PNG")},
        {"names alike but for case, in byte order", "Scan2.PNG", kNext, in("scan2.png")},
        {"and back", "scan2.png", kPrevious, in("Scan2.PNG")},
        {"numbers as numbers", "scan9.jpe", kNext, in("scan10.tiff")},
        {"numbers as numbers, backwards", "scan10.tiff", kPrevious, in("scan9.jpe")},
        {"past a folder, a hidden file and files of other kinds", "scan2.png", kNext, in("scan9.jpe")},
        {"the last has no next", "scan10.tiff", kNext, none},
        {"the first has no previous", "scan1.jpg", kPrevious, none},
        {"a removed file keeps its place by its name", "scan5.jpg", kNext, in("scan9.jpe")},
        {"a removed file, backwards", "scan5.jpg", kPrevious, in("scan2.png")},
        {"a file that is no picture has its place too", "scan8.txt", kNext, in("scan9.jpe")},
        {"beyond the last", "scan99.jpg", kNext, none},
        {"before the first", "scan0.jpg", kPrevious, none},
    };
    // A position need not exist. scan5.jpg exists only as the hidden .scan5.jpg, and scan99.jpg
    // not at all, yet each is placed among the pictures by its name alone.
    for (const auto& c : cases)
        EXPECT_EQ(neighbourPicture(dir.file(c.position), c.direction), c.expected) << c.what;
}

// The first call sees scan9.jpe after scan2.png. Once scan3.JPEG is added and scan9.jpe removed,
// the same call gives scan3.JPEG, which shows the folder is listed again at each call.
TEST_F(FolderNeighbour, ReadsTheFolderAtEachMove) {
    ASSERT_EQ(neighbourPicture(dir.file("scan2.png"), kNext), in("scan9.jpe"));
    touch(dir.file("scan3.JPEG"));
    std::filesystem::remove(dir.file("scan9.jpe"));
    EXPECT_EQ(neighbourPicture(dir.file("scan2.png"), kNext), in("scan3.JPEG"));
    EXPECT_EQ(neighbourPicture(dir.file("scan3.JPEG"), kNext), in("scan10.tiff"));
}

TEST_F(FolderNeighbour, NamesThePictureWithThePositionsFolder) {
    struct WorkingFolder {
        // Switches the working folder for the test's scope; the destructor switches back when the
        // test body ends.
        explicit WorkingFolder(const std::string& path) : before(std::filesystem::current_path()) {
            std::filesystem::current_path(path);
        }
        ~WorkingFolder() { std::filesystem::current_path(before); }
        std::filesystem::path before;
    };
    const WorkingFolder here(dir.path());
    // The answer keeps the spelling of the position's folder: none, "./", "sub/" or a doubled
    // slash each come back unchanged.
    EXPECT_EQ(neighbourPicture("scan1.jpg", kNext), "Scan2.PNG") << "a file of the working folder";
    EXPECT_EQ(neighbourPicture("./scan1.jpg", kNext), "./Scan2.PNG");
    std::filesystem::create_directory(dir.file("sub"));
    touch(dir.file("sub/b.tif"));
    // sub/a.tif was never created, yet its name still finds sub/b.tif after it.
    EXPECT_EQ(neighbourPicture("sub/a.tif", kNext), "sub/b.tif");
    EXPECT_EQ(neighbourPicture(dir.path() + "//scan1.jpg", kNext), dir.path() + "//Scan2.PNG");
}

TEST_F(FolderNeighbour, NoPositionOrNoFolderHasNoNeighbour) {
    EXPECT_EQ(neighbourPicture("", kNext), std::nullopt);
    EXPECT_EQ(neighbourPicture(dir.file("missing/scan1.jpg"), kNext), std::nullopt);
    // The folder part names a regular file, so there is no folder to list.
    EXPECT_EQ(neighbourPicture(dir.file("scan1.jpg/x.jpg"), kPrevious), std::nullopt) << "a file as the folder";
}

}  // namespace
}  // namespace tolvara
