#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <string_view>

#include "resources/ProgramNames.h"
#include "resources/ProgramVersion.h"

namespace {
// Latin-1 maps each byte to one character and back, so a file name that is not valid text in
// the user's locale still reaches the file system unchanged.
QString FromBytes(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToBytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

std::string HelpText(const QCommandLineParser& parser, const std::string& program)
{
    // The parser names the program from the application object, and there is none yet when
    // help is asked for: the usage line gets the name the program was started by.
    QString text = parser.helpText();
    const qsizetype options = text.indexOf(QStringLiteral(" [options]"));
    if (text.startsWith(QStringLiteral("Usage: ")) && options > 0)
        text = QStringLiteral("Usage: ") + FromBytes(program) + text.mid(options);
    text += QStringLiteral("\n") + QString::fromLatin1(kQtOptionsNote) + QStringLiteral("\n");
    return text.toLocal8Bit().toStdString();
}

// Qt's own options, as QApplication and its bases take them out of the arguments: those that
// take a value (as the next argument, or after "="), then those that stand alone. Qt accepts
// each with one dash or two.
constexpr std::string_view kQtOptionsWithValue[]
    = { "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
          "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "style", "stylesheet",
          "display", "geometry", "title", "name", "icon", "visual", "dialogs", "fontengine" };
constexpr std::string_view kQtFlags[]
    = { "reverse", "widgetcount", "nograb", "dograb", "sync", "testability" };

bool IsOneOf(std::string_view name, const auto& names)
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}
QCommandLineOption ParserOption(const ProgramOption& option)
{
    QStringList names;
    for (const std::string& name : option.names)
        names << QString::fromStdString(name);
    return QCommandLineOption(names, QString::fromStdString(option.description));
}
} // namespace

const std::vector<ProgramOption>& ProgramOptions()
{
    static const std::vector<ProgramOption> options {
        { { "h", "help" }, "Displays help on commandline options." },
        { { "help-all" }, "Displays help including Qt specific options." },
        { { "v", "version" }, "Displays version information." },
    };
    return options;
}

std::string ProgramDescription()
{
    return std::string(ProgramNames::Title)
        + ": edits text files that live on remote machines reached by FTP, above all IBM z/OS "
          "(MVS) members, without losing or silently changing a byte.";
}

std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& arguments)
{
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            kept.insert(
                kept.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
            break;
        }
        std::string_view name(argument);
        if (!name.starts_with('-')) {
            kept.push_back(argument);
            continue;
        }
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        if (IsOneOf(name.substr(0, equals), kQtOptionsWithValue)) {
            if (equals == std::string_view::npos)
                ++i; // its value
            continue;
        }
        if (!IsOneOf(name, kQtFlags))
            kept.push_back(argument);
    }
    return kept;
}

CommandLine ParseCommandLine(const std::string& program, const std::vector<std::string>& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromStdString(ProgramDescription()));
    for (const ProgramOption& option : ProgramOptions())
        parser.addOption(ParserOption(option));
    parser.addPositionalArgument(QString::fromLatin1(kFilesName),
        QString::fromLatin1(kFilesDescription), QString::fromLatin1(kFilesArgument));

    QStringList all { FromBytes(program) };
    for (const std::string& argument : arguments)
        all << FromBytes(argument);
    // The parser reads every argument even past an unknown option, so --help and --version
    // answer whatever else was typed.
    const bool parsed = parser.parse(all);

    CommandLine result;
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        result.action = CommandLine::Action::Help;
        result.output = HelpText(parser, program);
    } else if (parser.isSet(QStringLiteral("version"))) {
        result.action = CommandLine::Action::Version;
        result.output = std::string("Quillet ") + ProgramVersion::Release + "\n";
    } else if (!parsed) {
        result.action = CommandLine::Action::Error;
        result.output = program + ": " + parser.errorText().toLocal8Bit().toStdString() + "\n"
            + "Try '" + program + " --help' for more information.\n";
    } else {
        for (const QString& file : parser.positionalArguments())
            result.files.push_back(ToBytes(file));
    }
    return result;
}
