#include "ui/qt/command_line.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string_view>
#include <system_error>

#include "common/version.h"
#include "ui/qt/qt_texts.h"

namespace tolvara {
namespace {

// The spellings of --help and --version.
const char* const kTextOnlyArguments[] = {"-h", "--help", "-v", "--version"};

// The program's own texts in one language; Qt's parts of the usage come
// from Qt's translations.
struct Texts {
    const char* prefix;  // before each message: the program's name
    const char* description;
    const char* help;
    const char* version;
    const char* resetSettings;
    const char* fileName;  // the argument's name in the usage
    const char* file;
    const char* notHere;           // + the argument in quotes
    const char* filesGiven;        // the number + this + the others in quotes
    const char* noDisplay;
    const char* licence;           // the lines after the version
};

constexpr Texts kEnglish{
    "tolvara: ",
    "Measures lengths and angles on a photograph or scan (JPEG, PNG or TIFF).",
    "Print this usage and exit.",
    "Print the version and exit.",
    "Start from the default settings and forget the saved ones.",
    "FILE",
    "The picture to open: a path or a file:// URI.",
    "not a file on this computer, not opened: ",
    " files given, only the first is opened; ignored:",
    "no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set.",
    "Copyright 2026 The Tolvara developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n",
};

constexpr Texts kFrench{
    "tolvara : ",
    "Mesure des longueurs et des angles sur une photo ou un scan (JPEG, PNG ou TIFF).",
    "Affiche cette aide et quitte.",
    "Affiche la version et quitte.",
    "Part des réglages par défaut, oubliant ceux enregistrés.",
    "FICHIER",
    "L'image à ouvrir : un chemin ou un URI file://.",
    "pas un fichier de cet ordinateur, non ouvert : ",
    " fichiers donnés, seul le premier est ouvert ; ignorés :",
    "pas d'écran où montrer la fenêtre : ni DISPLAY ni WAYLAND_DISPLAY n'est défini.",
    "Copyright 2026 Les développeurs de Tolvara\n"
    "Licence GPLv3+ : GNU GPL version 3 ou ultérieure <https://gnu.org/licenses/gpl.html>.\n"
    "Ceci est un logiciel libre : vous êtes libre de le modifier et de le redistribuer.\n"
    "Il n'y a AUCUNE GARANTIE, dans la mesure de ce que permet la loi.\n",
};

bool isSet(const char* value) { return value && *value; }

// "fr", "fr_FR.UTF-8", "fr@euro": the language part of a locale's name.
bool namesFrench(const char* locale) {
    const std::string_view name(locale);
    return name.starts_with("fr") && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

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
std::string localFile(const std::string& argument, std::string& warnings, const Texts& texts) {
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
            warnings += std::string(texts.prefix) + texts.notHere + inQuotes(argument) + '\n';
            return {};
        }
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

}  // namespace

CommandLineSetting commandLineSetting(const std::vector<std::string>& arguments,
                                      const std::function<const char*(const char*)>& getenv) {
    CommandLineSetting setting;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = getenv(variable); isSet(value)) {
            setting.french = namesFrench(value);
            break;
        }
    }
    setting.display = isSet(getenv("DISPLAY")) || isSet(getenv("WAYLAND_DISPLAY")) || isSet(getenv("QT_QPA_PLATFORM"));
    // Qt's own options name where the window goes: Qt is trusted with them.
    for (std::size_t i = 1; i < arguments.size() && arguments[i] != "--"; ++i)
        if (arguments[i] == "-platform" || arguments[i] == "-display") setting.display = true;
    return setting;
}

CommandLine readCommandLine(const std::vector<std::string>& arguments, const CommandLineSetting& setting) {
    const Texts& texts = setting.french ? kFrench : kEnglish;
    // Qt's parts of the usage and of its errors in the same language, while
    // they are written.
    QtOwnTexts qtTexts;
    qtTexts.follow(setting.french ? 0 : 1);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(texts.description));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString::fromUtf8(texts.help));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QString::fromUtf8(texts.version));
    const QCommandLineOption resetSettings(QStringLiteral("reset-settings"), QString::fromUtf8(texts.resetSettings));
    parser.addOptions({help, version, resetSettings});
    const QString fileName = QString::fromUtf8(texts.fileName);
    parser.addPositionalArgument(fileName, QString::fromUtf8(texts.file), '[' + fileName + ']');

    QStringList argumentTexts;
    for (const std::string& argument : arguments)
        argumentTexts << QString::fromLocal8Bit(argument.data(), static_cast<qsizetype>(argument.size()));

    CommandLine line;
    if (!parser.parse(argumentTexts)) {
        line.exitCode = 2;
        line.text = texts.prefix + parser.errorText().toStdString() + "\n\n" + parser.helpText().toStdString();
        return line;
    }
    if (parser.isSet(help)) {
        line.exitCode = 0;
        line.text = parser.helpText().toStdString();
        return line;
    }
    if (parser.isSet(version)) {
        line.exitCode = 0;
        line.text = std::string("tolvara ") + kVersion + '\n' + texts.licence;
        return line;
    }
    if (!setting.display) {
        line.exitCode = 1;
        line.text = std::string(texts.prefix) + texts.noDisplay + '\n';
        return line;
    }
    line.resetSettings = parser.isSet(resetSettings);

    std::vector<std::string> files = positionalArguments(arguments);
    // An empty argument names nothing (a launcher's empty field code).
    files.erase(std::remove(files.begin(), files.end(), std::string()), files.end());
    if (files.empty()) return line;
    line.fileToOpen = localFile(files.front(), line.warnings, texts);
    if (files.size() > 1) {
        line.warnings += texts.prefix + std::to_string(files.size()) + texts.filesGiven;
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
