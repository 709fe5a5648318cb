// Writing a whole file: all or nothing, whatever fails on the way.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/errors.h"
#include "common/file_write.h"
#include "support/jpeg_writer.h"

namespace tolvara {
namespace {

// Read in binary mode so that the bytes compare exactly, with nothing translated on the way.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives bare file names in the directory's own order. Each comparison is against at most one name,
// so that order never matters.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    return names;
}

TEST(WriteWholeFile, CreatesOrReplacesWithTheUsualPermissions) {
    testing::TempDir dir;
    const std::string path = dir.file("out.csv");
    writeWholeFile(path, "first\n");
    EXPECT_EQ(contents(path), "first\n");
    writeWholeFile(path, "second, longer\n");
    EXPECT_EQ(contents(path), "second, longer\n");
    writeWholeFile(path, "");
    EXPECT_EQ(contents(path), "");
    // Each write replaces the file in place, so a second name here would be a temporary file left
    // behind by one of the three writes.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"out.csv"}) << "no temporary file stays";

    // The mask can only be read by setting it, so it is set to 0 and put back at once. A new file
    // gets 0666 less the mask: a mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(WriteWholeFile, AMissingFolderIsACreationError) {
    testing::TempDir dir;
    const std::string path = dir.file("missing/out.csv");
    try {
        writeWholeFile(path, "x");
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        // The message is the French prefix with the path in quotes, then the system's text for the
        // missing folder.
        EXPECT_EQ(std::string(e.what()), "Impossible de créer le fichier \"" + path + "\". No such file or directory");
    }
    // A failed creation leaves nothing behind, not even a temporary file.
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(WriteWholeFile, AWriteCutShortLeavesTheOldFileWholeAndNoPartialFile) {
    testing::TempDir dir;
    const std::string path = dir.file("out.csv");
    writeWholeFile(path, "old contents\n");

    // A file size limit fails the write as a full disk does, whoever runs the test.
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    // The current limits are saved so that they can be put back once the write has been tried.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // A soft limit of 8 bytes fails the 100-byte write with "File too large". SIGXFSZ is ignored
    // above, so the process is not stopped and sees the error instead.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        writeWholeFile(path, std::string(100, 'x'));
    } catch (const EFCreateError& e) {
        failed = true;
        EXPECT_EQ(std::string(e.what()), "Impossible de créer le fichier \"" + path + "\". File too large");
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The handler is put back only after the limit, so no write in between can raise the signal
    // unhandled.
    std::signal(SIGXFSZ, savedSignal);

    // Checked only after the limits are restored, so the later file reads in this test run without
    // the 8-byte cap.
    EXPECT_TRUE(failed);
    // The earlier contents survive whole, and the directory holds only the one file.
    EXPECT_EQ(contents(path), "old contents\n");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"out.csv"});
}

TEST(WriteWholeFile, AFolderInTheWayIsAnErrorAndStaysAsItWas) {
    testing::TempDir dir;
    const std::string path = dir.file("taken");
    std::filesystem::create_directory(path);
    // A folder at the path cannot be replaced by the write; it is left as it was, and no other
    // entry appears.
    EXPECT_THROW(writeWholeFile(path, "x"), EFCreateError);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"taken"});
}

}  // namespace
}  // namespace tolvara
