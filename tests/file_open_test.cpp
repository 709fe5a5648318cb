// Reading a small file whole: absent, short, longer than asked, not a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/errors.h"
#include "common/file_open.h"
#include "support/jpeg_writer.h"

namespace tolvara {
namespace {

TEST(ReadFileIfPresent, GivesTheBytesUpToTheBoundAndNothingForNoFile) {
    testing::TempDir dir;
    std::ofstream(dir.file("five"), std::ios::binary) << std::string("ab\0de", 5);
    EXPECT_EQ(readFileIfPresent(dir.file("five"), 100), std::string("ab\0de", 5));
    EXPECT_EQ(readFileIfPresent(dir.file("five"), 3), "ab" + std::string(1, '\0'));
    EXPECT_EQ(readFileIfPresent(dir.file("missing"), 100), std::nullopt);
    // A dangling link names no file to read, and is no file either.
    std::filesystem::create_symlink(dir.file("gone"), dir.file("link"));
    EXPECT_THROW((void)readFileIfPresent(dir.file("link"), 100), EFOpenError);
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_THROW((void)readFileIfPresent(dir.file("folder"), 100), EFOpenError);
}

}  // namespace
}  // namespace tolvara
