// The command line read into what main() does: the texts and exit codes of
// --help, --version and bad options, and the file that opens, from paths and
// file:// URIs, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/version.h"
#include "ui/qt/command_line.h"

namespace tolvara {
namespace {

std::vector<std::string> withProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "tolvara");
    return arguments;
}

CommandLine read(std::vector<std::string> arguments) { return readCommandLine(withProgram(std::move(arguments))); }

std::string inCurrentFolder(const std::string& name) { return (std::filesystem::current_path() / name).string(); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLineTest, HelpPrintsTheUsageOfEveryOptionAndEndsWithZero) {
    for (const char* spelling : {"--help", "-h"}) {
        SCOPED_TRACE(spelling);
        const CommandLine line = read({spelling});
        ASSERT_EQ(line.exitCode, 0);
        EXPECT_TRUE(line.text.starts_with("Usage: ")) << line.text;
        EXPECT_TRUE(contains(line.text, "[options] [FILE]")) << line.text;
        for (const char* option : {"--help", "--version", "--reset-settings", "file://"})
            EXPECT_TRUE(contains(line.text, option)) << option << " missing from\n" << line.text;
        EXPECT_TRUE(line.text.ends_with("\n"));
    }
}

TEST(CommandLineTest, VersionPrintsTheProgramAndItsVersion) {
    for (const char* spelling : {"--version", "-v"}) {
        SCOPED_TRACE(spelling);
        const CommandLine line = read({spelling});
        ASSERT_EQ(line.exitCode, 0);
        EXPECT_EQ(line.text, std::string("tolvara ") + kVersion + "\n");
        EXPECT_TRUE(std::regex_match(line.text, std::regex("tolvara [0-9]+(\\.[0-9]+)+\n"))) << line.text;
    }
}

TEST(CommandLineTest, AnOptionNotUnderstoodEndsWithTwoAndTheUsage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"-x", "picture.jpg"}, "Unknown option 'x'."},
        {{"--version=2"}, "Unexpected value after '--version'."},
        {{"--reset-settings=yes"}, "Unexpected value after '--reset-settings'."},
        // The error wins over a request for help given with it.
        {{"--help", "--bogus"}, "Unknown option 'bogus'."},
        // Qt's own options are not the program's: QApplication takes them
        // out of argv before the program reads it.
        {{"-platform", "xcb"}, "Unknown options: p, l, a, t, f, o, r, m."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const CommandLine line = read(c.arguments);
        ASSERT_EQ(line.exitCode, 2);
        EXPECT_TRUE(line.text.starts_with("tolvara: " + c.error + "\n\nUsage: ")) << line.text;
        EXPECT_TRUE(line.fileToOpen.empty());
    }
}

TEST(CommandLineTest, NoArgumentsStartsTheWindowEmpty) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {""}}) {
        const CommandLine line = read(arguments);
        EXPECT_FALSE(line.exitCode);
        EXPECT_EQ(line.fileToOpen, "");
        EXPECT_EQ(line.warnings, "");
        EXPECT_FALSE(line.resetSettings);
    }
}

TEST(CommandLineTest, ResetSettingsIsReadBesideAFile) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--reset-settings"}, {"a.jpg", "--reset-settings"}, {"--reset-settings", "a.jpg"}}) {
        const CommandLine line = read(arguments);
        EXPECT_FALSE(line.exitCode);
        EXPECT_TRUE(line.resetSettings);
        EXPECT_EQ(line.fileToOpen, arguments.size() == 1 ? "" : inCurrentFolder("a.jpg"));
    }
    EXPECT_FALSE(read({"a.jpg"}).resetSettings);
}

TEST(CommandLineTest, TheFileToOpenFromAPathOrAFileUri) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string file;
    };
    const Case cases[] = {
        {"relative path", {"picture.jpg"}, inCurrentFolder("picture.jpg")},
        {"relative path in a folder", {"shots/picture.jpg"}, inCurrentFolder("shots/picture.jpg")},
        {"absolute path", {"/tmp/picture.jpg"}, "/tmp/picture.jpg"},
        {"path not valid UTF-8", {"/tmp/\xff\xfe.jpg"}, "/tmp/\xff\xfe.jpg"},
        {"path with a colon", {"a:b.jpg"}, inCurrentFolder("a:b.jpg")},
        {"file URI", {"file:///tmp/picture.jpg"}, "/tmp/picture.jpg"},
        {"file URI with escapes", {"file:///tmp/my%20picture%231.jpg"}, "/tmp/my picture#1.jpg"},
        {"file URI in UTF-8", {"file:///tmp/caf%C3%A9.jpg"}, "/tmp/caf\xc3\xa9.jpg"},
        {"file URI written raw", {"file:///tmp/caf\xc3\xa9.jpg"}, "/tmp/caf\xc3\xa9.jpg"},
        {"file URI of bytes not UTF-8", {"file:///tmp/%FF.jpg"}, "/tmp/\xff.jpg"},
        {"file URI on localhost", {"file://localhost/tmp/picture.jpg"}, "/tmp/picture.jpg"},
        {"file URI with a capital scheme", {"FILE:///tmp/picture.jpg"}, "/tmp/picture.jpg"},
        {"option-like name after --", {"--", "-v"}, inCurrentFolder("-v")},
        {"lone dash", {"-"}, inCurrentFolder("-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = read(c.arguments);
        EXPECT_FALSE(line.exitCode);
        EXPECT_EQ(line.fileToOpen, c.file);
        EXPECT_EQ(line.warnings, "");
    }
}

TEST(CommandLineTest, AnAddressOffThisComputerIsNotOpenedAndSaysSo) {
    for (const char* address : {"https://example.org/picture.jpg", "file://server/share/picture.jpg", "file:"}) {
        SCOPED_TRACE(address);
        const CommandLine line = read({address});
        EXPECT_FALSE(line.exitCode);
        EXPECT_EQ(line.fileToOpen, "");
        EXPECT_EQ(line.warnings, std::string("tolvara: not a file on this computer, not opened: \"") + address + "\"\n");
    }
}

TEST(CommandLineTest, OfSeveralFilesTheFirstOpensAndTheOthersAreNamed) {
    const CommandLine line = read({"a.jpg", "--reset-settings", "b c.jpg", "file:///tmp/d.png"});
    EXPECT_FALSE(line.exitCode);
    EXPECT_EQ(line.fileToOpen, inCurrentFolder("a.jpg"));
    EXPECT_EQ(line.warnings,
              "tolvara: 3 files given, only the first is opened; ignored: \"b c.jpg\" \"file:///tmp/d.png\"\n");

    // A first file that names nothing here still takes the first place.
    const CommandLine web = read({"https://example.org/a.jpg", "b.jpg"});
    EXPECT_EQ(web.fileToOpen, "");
    EXPECT_TRUE(contains(web.warnings, "not opened: \"https://example.org/a.jpg\"\n")) << web.warnings;
    EXPECT_TRUE(contains(web.warnings, "ignored: \"b.jpg\"\n")) << web.warnings;
}

TEST(CommandLineTest, OnlyHelpOrVersionAsksForTextAlone) {
    struct Case {
        std::vector<std::string> arguments;
        bool textOnly;
    };
    const Case cases[] = {
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--version"}, true},
        {{"-platform", "xcb", "-v"}, true},
        {{"picture.jpg", "--version"}, true},
        {{}, false},
        {{"picture.jpg"}, false},
        {{"--reset-settings"}, false},
        // Qt's -visual is not -v, nor is a file named after --.
        {{"-visual", "23"}, false},
        {{"--", "--help"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? std::string("none") : c.arguments.back());
        EXPECT_EQ(asksOnlyForText(withProgram(c.arguments)), c.textOnly);
    }
}

}  // namespace
}  // namespace tolvara
