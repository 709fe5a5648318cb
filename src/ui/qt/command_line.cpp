#include "ui/qt/command_line.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <system_error>

#include "common/version.h"

namespace tolvara {
namespace {

// The spellings of --help and --version.
const char* const kTextOnlyArguments[] = {"-h", "--help", "-v", "--version"};

// The arguments that are not options, in the bytes given: every argument
// after "--", and before it those that do not start with '-' (a lone "-"
// included). None of the program's options takes a value, so this is the
// parser's own split; the bytes are kept because a file's name is the file
// system's, which need not be valid text.
std::vector<std::string> positionalArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> positional;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positional.push_back(argument);
        }
    }
    return positional;
}

std::string inQuotes(const std::string& text) { return '"' + text + '"'; }

// The file a FILE argument names, absolute; empty, with a warning, when it
// names none on this machine.
std::string localFile(const std::string& argument, std::string& warnings) {
    static const std::regex uri("^[A-Za-z][A-Za-z0-9+.-]*:");
    std::string path = argument;
    std::smatch scheme;
    if (std::regex_search(argument, scheme, uri)) {
        const bool fileScheme = QByteArray::fromStdString(scheme.str()).toLower() == "file:";
        const QUrl url(QString::fromUtf8(argument.data(), static_cast<qsizetype>(argument.size())));
        const bool onThisComputer = url.host().isEmpty() || url.host() == QLatin1String("localhost");
        if (fileScheme && url.isValid() && onThisComputer && !url.path().isEmpty()) {
            // Percent escapes decoded to bytes, not to text: a URI may name a
            // file whose name is not valid UTF-8.
            path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8()).toStdString();
        } else if (fileScheme || argument.compare(scheme.length(), 2, "//") == 0) {
            // A web address, or a file on another computer: nothing to open
            // here (a name such as "a:b.jpg" is still a path).
            warnings += "tolvara: not a file on this computer, not opened: " + inQuotes(argument) + '\n';
            return {};
        }
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Measures lengths and angles on a photograph or scan (JPEG, PNG or TIFF)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this usage and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    const QCommandLineOption resetSettings(
        QStringLiteral("reset-settings"),
        QStringLiteral("Start from the default settings and forget the saved ones."));
    parser.addOptions({help, version, resetSettings});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The picture to open: a path or a file:// URI."),
                                 QStringLiteral("[FILE]"));

    QStringList texts;
    for (const std::string& argument : arguments)
        texts << QString::fromLocal8Bit(argument.data(), static_cast<qsizetype>(argument.size()));

    CommandLine line;
    if (!parser.parse(texts)) {
        line.exitCode = 2;
        line.text = "tolvara: " + parser.errorText().toStdString() + "\n\n" + parser.helpText().toStdString();
        return line;
    }
    if (parser.isSet(help)) {
        line.exitCode = 0;
        line.text = parser.helpText().toStdString();
        return line;
    }
    if (parser.isSet(version)) {
        line.exitCode = 0;
        line.text = std::string("tolvara ") + kVersion + '\n';
        return line;
    }
    line.resetSettings = parser.isSet(resetSettings);

    std::vector<std::string> files = positionalArguments(arguments);
    // An empty argument names nothing (a launcher's empty field code).
    files.erase(std::remove(files.begin(), files.end(), std::string()), files.end());
    if (files.empty()) return line;
    line.fileToOpen = localFile(files.front(), line.warnings);
    if (files.size() > 1) {
        line.warnings += "tolvara: " + std::to_string(files.size()) + " files given, only the first is opened; ignored:";
        for (std::size_t i = 1; i < files.size(); ++i) line.warnings += ' ' + inQuotes(files[i]);
        line.warnings += '\n';
    }
    return line;
}

bool asksOnlyForText(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size() && arguments[i] != "--"; ++i) {
        for (const char* name : kTextOnlyArguments)
            if (arguments[i] == name) return true;
    }
    return false;
}

}  // namespace tolvara
