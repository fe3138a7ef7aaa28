#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include "resources/ProgramNames.h"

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
    text += QStringLiteral("\nQt's own options (-platform, -style, -display, -geometry, ...) are "
                           "also taken, as Qt documents them.\n");
    return text.toLocal8Bit().toStdString();
}
} // namespace

CommandLine ParseCommandLine(const std::string& program, const std::vector<std::string>& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "%1: edits text files that live on remote machines reached by FTP, above all IBM z/OS "
        "(MVS) members, without losing or silently changing a byte.")
                                         .arg(QString::fromLatin1(ProgramNames::Title)));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"),
        QStringLiteral("Local files to open, each in its own window."),
        QStringLiteral("[files...]"));

    QStringList all { FromBytes(program) };
    for (const std::string& argument : arguments)
        all << FromBytes(argument);
    // The parser reads every argument even past an unknown option, so --help and --version
    // answer whatever else was typed.
    const bool parsed = parser.parse(all);

    CommandLine result;
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        result.action = CommandLine::Action::Help;
        result.output = HelpText(parser, program);
    } else if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        result.output = std::string(ProgramNames::Title) + "\n";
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
