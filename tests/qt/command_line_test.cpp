// The command line read into what main() does: the texts and exit codes of
// --help, --version and bad options in English and French, with a display
// and without, and the file that opens, from paths and file:// URIs, byte for
// byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/version.h"
#include "ui/qt/command_line.h"

namespace tolvara {
namespace {

// Puts "tolvara" in front as the program's name, so each test's vector holds only what a user
// would type after it, as it would appear in argv.
std::vector<std::string> withProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "tolvara");
    return arguments;
}

// Uses the one-argument form of readCommandLine; the last check of the French test expects this
// form to give the English texts.
CommandLine read(std::vector<std::string> arguments) { return readCommandLine(withProgram(std::move(arguments))); }

// The file the reader should name for a relative argument: "a.jpg" becomes current_path()/"a.jpg".
// The expectations below compare with this, so relative paths must be made absolute against the
// same current folder.
std::string inCurrentFolder(const std::string& name) { return (std::filesystem::current_path() / name).string(); }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CommandLineTest, HelpPrintsTheUsageOfEveryOptionAndEndsWithZero) {
    // Both spellings must give the same text; SCOPED_TRACE names the spelling that failed.
    for (const char* spelling : {"--help", "-h"}) {
        SCOPED_TRACE(spelling);
        const CommandLine line = read({spelling});
        // ASSERT_EQ returns from the whole test, not just this spelling, so a wrong exit code
        // skips text checks that would only repeat the failure.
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
        // With no newline, find gives npos and npos + 1 wraps to 0, so first is empty and the next
        // check fails instead of substr throwing.
        const std::string first = line.text.substr(0, line.text.find('\n') + 1);
        EXPECT_EQ(first, std::string("tolvara ") + kVersion + "\n");
        // Checks kVersion's form: two or more dot-separated numbers, so "1.2" passes and "1" or
        // "1.2-rc" fail.
        EXPECT_TRUE(std::regex_match(first, std::regex("tolvara [0-9]+(\\.[0-9]+)+\n"))) << line.text;
        EXPECT_TRUE(contains(line.text, "\nLicense GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"))
            << line.text;
        EXPECT_TRUE(line.text.ends_with("There is NO WARRANTY, to the extent permitted by law.\n")) << line.text;
    }
}

// Under a French locale the program's texts are French, and Qt's parts of
// them are Qt's French; the version and the options' names are the same.
TEST(CommandLineTest, HelpVersionAndErrorsSpeakFrenchWhenAsked) {
    // Its fields are french, then display, as in the CommandLineSetting built with noDisplay
    // below.
    const CommandLineSetting french{true, true};
    const CommandLine help = readCommandLine(withProgram({"--help"}), french);
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.text.starts_with("Utilisation : ")) << help.text;
    EXPECT_TRUE(contains(help.text, "[options] [FICHIER]\n")) << help.text;
    EXPECT_TRUE(contains(help.text, "Mesure des longueurs et des angles")) << help.text;
    EXPECT_TRUE(contains(help.text, "--version     Affiche la version et quitte.\n")) << help.text;
    EXPECT_TRUE(contains(help.text, "Options :\n")) << help.text;

    const CommandLine version = readCommandLine(withProgram({"-v"}), french);
    ASSERT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.text.starts_with(std::string("tolvara ") + kVersion + "\n")) << version.text;
    EXPECT_TRUE(contains(version.text, "\nLicence GPLv3+ : GNU GPL version 3 ou ultérieure")) << version.text;
    // The English licence line must be replaced, not printed beside the French one.
    EXPECT_FALSE(contains(version.text, "License")) << version.text;

    const CommandLine bad = readCommandLine(withProgram({"--bogus"}), french);
    ASSERT_EQ(bad.exitCode, 2);
    // Qt's French error puts a space before the colon and quotes the option with double quotes,
    // where the English one uses single quotes.
    EXPECT_TRUE(bad.text.starts_with("tolvara : Option inconnue \"bogus\".\n\nUtilisation : ")) << bad.text;

    // The count in the warning takes in all three arguments, including one that is not a local
    // file; only those after the first are listed as ignored.
    const CommandLine files = readCommandLine(withProgram({"a.jpg", "b.jpg", "https://example.org/c.jpg"}), french);
    // A false exitCode is the case in which the window starts, as in the tests with no arguments
    // or with a file.
    EXPECT_FALSE(files.exitCode);
    EXPECT_EQ(files.warnings, "tolvara : 3 fichiers donnés, seul le premier est ouvert ; ignorés : \"b.jpg\" "
                              "\"https://example.org/c.jpg\"\n");

    // The English texts come back: Qt's French is not left installed.
    EXPECT_TRUE(read({"--help"}).text.starts_with("Usage: "));
}

// Without a display the texts are given as with one, and a command line that
// would open the window ends with 1 and says why, in the locale's language.
TEST(CommandLineTest, WithoutADisplayOnlyTheTextsAreGiven) {
    // The same checks for both languages, each traced by name.
    for (const bool french : {false, true}) {
        SCOPED_TRACE(french ? "French" : "English");
        const CommandLineSetting noDisplay{french, false};
        // The help text must not depend on whether a display exists.
        EXPECT_EQ(readCommandLine(withProgram({"--help"}), noDisplay).text,
                  readCommandLine(withProgram({"--help"}), {french, true}).text);
        EXPECT_EQ(readCommandLine(withProgram({"--version"}), noDisplay).exitCode, 0);
        // A bad option still ends with 2 rather than 1 when no display exists, even with a file
        // given.
        EXPECT_EQ(readCommandLine(withProgram({"--bogus", "a.jpg"}), noDisplay).exitCode, 2);
        // Each of these would open the window: no arguments, a file, or only --reset-settings. So
        // each must end with 1 and give the same message.
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{}, {"a.jpg"}, {"--reset-settings"}}) {
            const CommandLine line = readCommandLine(withProgram(arguments), noDisplay);
            ASSERT_EQ(line.exitCode, 1);
            EXPECT_EQ(line.text, french ? "tolvara : pas d'écran où montrer la fenêtre : ni DISPLAY ni "
                                          "WAYLAND_DISPLAY n'est défini.\n"
                                        : "tolvara: no display to show the window on: neither DISPLAY nor "
                                          "WAYLAND_DISPLAY is set.\n");
            // An early exit must not carry a request to forget the settings.
            EXPECT_FALSE(line.resetSettings) << "nothing forgotten by a program that does not start";
        }
    }
}

TEST(CommandLineTest, TheLocalesLanguageAndTheDisplayComeFromTheEnvironment) {
    // The environment reaches commandLineSetting through the getenv lambda below, and the
    // arguments reach it as argv.
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::vector<std::string> arguments;
        bool french, display;
    };
    // LC_ALL goes before LC_MESSAGES, which goes before LANG. An empty value counts as unset. The
    // language is French when the code before "_" or "@" is exactly "fr". A display is present
    // when DISPLAY or WAYLAND_DISPLAY is non-empty, when QT_QPA_PLATFORM is set, or when -platform
    // or -display is given before "--".
    const Case cases[] = {
        {"nothing set", {}, {}, false, false},
        {"LANG French", {{"LANG", "fr_FR.UTF-8"}}, {}, true, false},
        {"bare fr", {{"LANG", "fr"}}, {}, true, false},
        {"Canadian French", {{"LC_MESSAGES", "fr_CA.UTF-8"}}, {}, true, false},
        {"with a modifier", {{"LANG", "fr@euro"}}, {}, true, false},
        {"not French: fur", {{"LANG", "fur_IT.UTF-8"}}, {}, false, false},
        {"C", {{"LANG", "C.UTF-8"}}, {}, false, false},
        {"LC_ALL first", {{"LC_ALL", "C.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, {}, false, false},
        {"LC_ALL French", {{"LC_ALL", "fr_BE.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, {}, true, false},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, {}, false, false},
        {"an empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "fr_FR.UTF-8"}}, {}, true, false},
        {"X display", {{"DISPLAY", ":0"}}, {}, false, true},
        {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false, true},
        {"an empty DISPLAY", {{"DISPLAY", ""}}, {}, false, false},
        {"a platform named", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, false, true},
        {"-platform given", {}, {"-platform", "vnc"}, false, true},
        {"-display given", {}, {"-display", ":1", "a.jpg"}, false, true},
        {"a file named -display", {}, {"--", "-display"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the process's getenv: it returns nullptr for a name the case does not set, so
        // the real environment of the test run never decides a result.
        const auto getenv = [&c](const char* name) -> const char* {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        // The arguments are passed as well, because Qt's -platform and -display options count as a
        // display.
        const CommandLineSetting setting = commandLineSetting(withProgram(c.arguments), getenv);
        EXPECT_EQ(setting.french, c.french);
        EXPECT_EQ(setting.display, c.display);
    }
}

TEST(CommandLineTest, AnOptionNotUnderstoodEndsWithTwoAndTheUsage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // In the last case the letters of "platform" are each read as an unknown short option, because
    // the program's own reader sees Qt's option.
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
        // The first argument names the case in a failure.
        SCOPED_TRACE(c.arguments.front());
        const CommandLine line = read(c.arguments);
        ASSERT_EQ(line.exitCode, 2);
        EXPECT_TRUE(line.text.starts_with("tolvara: " + c.error + "\n\nUsage: ")) << line.text;
        // No file is to open after a bad option, even when one is given, as with "-x picture.jpg".
        EXPECT_TRUE(line.fileToOpen.empty());
    }
}

TEST(CommandLineTest, NoArgumentsStartsTheWindowEmpty) {
    // A single empty argument counts as none: no file and no warning.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {""}}) {
        const CommandLine line = read(arguments);
        EXPECT_FALSE(line.exitCode);
        EXPECT_EQ(line.fileToOpen, "");
        EXPECT_EQ(line.warnings, "");
        EXPECT_FALSE(line.resetSettings);
    }
}

TEST(CommandLineTest, ResetSettingsIsReadBesideAFile) {
    // --reset-settings is accepted on its own, after a file, and before one.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--reset-settings"}, {"a.jpg", "--reset-settings"}, {"--reset-settings", "a.jpg"}}) {
        const CommandLine line = read(arguments);
        EXPECT_FALSE(line.exitCode);
        EXPECT_TRUE(line.resetSettings);
        // A one-element vector holds only the option, so no file is expected.
        EXPECT_EQ(line.fileToOpen, arguments.size() == 1 ? "" : inCurrentFolder("a.jpg"));
    }
    // Giving a file alone leaves resetSettings false.
    EXPECT_FALSE(read({"a.jpg"}).resetSettings);
}

TEST(CommandLineTest, TheFileToOpenFromAPathOrAFileUri) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string file;
    };
    // Paths come back byte for byte, even when they are not valid UTF-8, and a colon in a name is
    // not taken for a scheme. File URIs are percent-decoded into raw bytes (%20 becomes a space,
    // %23 becomes "#"), and a localhost host and a capital scheme are accepted. "--" ends the
    // options, and a lone "-" is a file name.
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
        // Each of these starts the window with no warning.
        EXPECT_FALSE(line.exitCode);
        EXPECT_EQ(line.fileToOpen, c.file);
        EXPECT_EQ(line.warnings, "");
    }
}

TEST(CommandLineTest, AnAddressOffThisComputerIsNotOpenedAndSaysSo) {
    // A non-file scheme, a file URI naming another host, and "file:" with no path: each starts the
    // window empty and warns, quoting the argument as given.
    for (const char* address : {"https://example.org/picture.jpg", "file://server/share/picture.jpg", "file:"}) {
        SCOPED_TRACE(address);
        const CommandLine line = read({address});
        EXPECT_FALSE(line.exitCode);
        EXPECT_EQ(line.fileToOpen, "");
        EXPECT_EQ(line.warnings, std::string("tolvara: not a file on this computer, not opened: \"") + address + "\"\n");
    }
}

TEST(CommandLineTest, OfSeveralFilesTheFirstOpensAndTheOthersAreNamed) {
    // --reset-settings is not one of the "3 files given"; the ignored names are quoted as written,
    // with the URI left undecoded.
    const CommandLine line = read({"a.jpg", "--reset-settings", "b c.jpg", "file:///tmp/d.png"});
    EXPECT_FALSE(line.exitCode);
    EXPECT_EQ(line.fileToOpen, inCurrentFolder("a.jpg"));
    EXPECT_EQ(line.warnings,
              "tolvara: 3 files given, only the first is opened; ignored: \"b c.jpg\" \"file:///tmp/d.png\"\n");

    // A first file that names nothing here still takes the first place.
    const CommandLine web = read({"https://example.org/a.jpg", "b.jpg"});
    // The unopenable first address takes the one place; "b.jpg" is still ignored rather than
    // opened in its stead.
    EXPECT_EQ(web.fileToOpen, "");
    EXPECT_TRUE(contains(web.warnings, "not opened: \"https://example.org/a.jpg\"\n")) << web.warnings;
    EXPECT_TRUE(contains(web.warnings, "ignored: \"b.jpg\"\n")) << web.warnings;
}

TEST(CommandLineTest, OnlyHelpOrVersionAsksForTextAlone) {
    struct Case {
        std::vector<std::string> arguments;
        bool textOnly;
    };
    // asksOnlyForText decides from argv alone. -v after Qt's "-platform xcb" counts, as does
    // --version after a file. "-visual 23" does not, and after "--" the text "--help" is a file.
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
        // Passed through withProgram, the arguments include the program's name, like those of
        // readCommandLine.
        EXPECT_EQ(asksOnlyForText(withProgram(c.arguments)), c.textOnly);
    }
}

}  // namespace
}  // namespace tolvara
