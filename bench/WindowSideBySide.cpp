// Quillet's window work side by side with the floor a user could reach by hand, in one
// offscreen Qt program: both sides run in turn (A B A B ...) and each row is printed as one JSON
// line {"work", "other", "target", "a": [ms...], "b": [ms...]} for bench/side_by_side.py.
//
//   WindowSideBySide FILE REPS [MACHINE USER PASSWORD CURL_FOLDER]
//
// With an FTP server named, the receive and send roads are measured too, against the curl
// command line (ASCII type, active mode) and cmp.
#include <QApplication>
#include <QProcess>
#include <Qsci/qsciscintilla.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/CacheNames.h"
#include "core/ColumnLanguage.h"
#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "files/UniqueFd.h"
#include "settings/AppSettings.h"
#include "transfer/Receive.h"
#include "transfer/Send.h"
#include "transfer/TransferCommands.h"
#include "ui/StatusSink.h"
#include "ui/WindowDocumentPrompts.h"

namespace {

double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Each side runs after its untimed reset, so that no run finds the previous run's result, and
// after a sync: ext4 commits the dirty pages a run leaves with the next fsync of any file, which
// would charge a side that waits for its disk (a save, a fetch) for the other side's writes.
void Row(
    const char* work, const char* other, double target, int reps, const std::function<void()>& a,
    const std::function<void()>& b, const std::function<void()>& resetA = [] {},
    const std::function<void()>& resetB = [] {})
{
    resetA();
    a(); // warm-up of each side
    resetB();
    b();
    std::vector<double> as, bs;
    for (int i = 0; i < reps; ++i) {
        resetA();
        ::sync();
        as.push_back(Milliseconds(a));
        resetB();
        ::sync();
        bs.push_back(Milliseconds(b));
    }
    auto list = [](const std::vector<double>& xs) {
        std::string out;
        for (double x : xs)
            out += (out.empty() ? "" : ", ") + std::to_string(x);
        return "[" + out + "]";
    };
    std::printf("{\"work\": \"%s\", \"other\": \"%s\", \"target\": %.2f, \"a\": %s, \"b\": %s}\n",
        work, other, target, list(as).c_str(), list(bs).c_str());
    std::fflush(stdout);
}

std::string ReadAll(const std::string& path)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string bytes;
    char block[1 << 16];
    std::size_t got = 0;
    while (fd.IsOpen() && ReadFull(fd.Get(), block, sizeof block, got) == 0 && got > 0)
        bytes.append(block, got);
    return bytes;
}

// The floor of showing a file: its bytes read and set as the text of a bare control.
void LoadIntoBareControl(QsciScintilla& bare, const std::string& path)
{
    const std::string bytes = ReadAll(path);
    bare.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, bytes.c_str());
    bare.repaint();
}

// The floor of a safe save: one write, fsync and rename.
void WriteSyncRename(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.IsOpen() || WriteAll(fd.Get(), bytes) != 0 || ::fsync(fd.Get()) != 0
        || ::rename(temporary.c_str(), path.c_str()) != 0)
        std::fprintf(stderr, "floor save failed\n");
}

// The text as a Unix user's file holds it, each CR LF an LF: what curl's ASCII type sends as CR
// LF and gives back from CR LF, so that the by-hand road puts the same bytes on the wire as
// Quillet and its cmp compares equal texts.
std::string UnixLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

void Run(const QString& program, const QStringList& args)
{
    if (QProcess::execute(program, args) != 0)
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
}

struct Ftp {
    std::string machine, user, password, folder;
    QString Url(const std::string& name) const
    {
        return QString::fromStdString("ftp://" + machine + "/" + name);
    }
    QStringList Common() const
    {
        // -B: ASCII type; --ftp-port -: active mode, as Quillet transfers.
        return { "-s", "-S", "-B", "--ftp-port", "-", "--noproxy", "*", "-u",
            QString::fromStdString(user + ":" + password) };
    }
};

// A JCL text of about `size` bytes: job, steps, DD statements with continuations, comments,
// in-stream data and sequence numbers, 80 columns a line.
std::string JclText(std::size_t size)
{
    const char* lines[] = {
        "//STEP%04d EXEC PGM=IEBGENER,REGION=0M",
        "//SYSUT1   DD DSN=USER.DATA.SET%04d(MEMBER),DISP=SHR,",
        "//            UNIT=SYSDA,SPACE=(TRK,(5,1))",
        "//* COPY STEP %04d",
        "//SYSIN    DD *",
        "  SORT FIELDS=(1,8,CH,A) %04d",
        "/*",
    };
    std::string text = "//BENCHJOB JOB (ACCT),'QUILLET',CLASS=A\r\n";
    for (int n = 0; text.size() < size; ++n) {
        for (const char* pattern : lines) {
            char line[96];
            std::snprintf(line, sizeof line, pattern, n % 10000);
            std::string card(line);
            card.resize(72, ' ');
            std::snprintf(line, sizeof line, "%08d", n);
            text += card + line + "\r\n";
        }
    }
    text.resize(size);
    return text;
}

// A JCL text in a window coloured as JCL, beside the same text in a window in plain text:
// opening it (load and first paint) and typing into it (each key painted at once).
void LanguageRows(const std::string& file, std::size_t size, int reps)
{
    const std::string jcl = file + ".jcl";
    WriteSyncRename(jcl, JclText(size));
    struct Window {
        WindowDocumentPrompts prompts;
        Document doc { prompts, NoStatusSink() };
        EditorView view { &doc, AppSettings };
        Window(Language language)
        {
            view.OnInitialUpdate();
            doc.OnNewDocument();
            view.TextLanguage().Set(language);
            view.resize(800, 600);
            view.show();
        }
        void Type()
        {
            ByteEditor& control = view.GetRichEditCtrl();
            for (int i = 0; i < 50; ++i) {
                control.SendScintilla(QsciScintillaBase::SCI_ADDTEXT, 1UL, "A");
                // What a paint asks for (an offscreen paint may ask nothing): the lines shown.
                const long shown = control.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
                const long end = control.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                    static_cast<unsigned long>(control.GetFirstVisibleLine() + shown + 1));
                control.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, end);
                control.viewport()->repaint();
            }
        }
    };
    Window coloured(Language::Jcl);
    Window plain(Language::Plain);
    Row(
        "open a JCL text coloured as JCL and show it", "the same text in plain text", 1.2, reps,
        [&] {
            coloured.doc.OnOpenDocument(jcl);
            coloured.view.repaint();
        },
        [&] {
            plain.doc.OnOpenDocument(jcl);
            plain.view.repaint();
        },
        [&] { coloured.doc.OnNewDocument(); }, [&] { plain.doc.OnNewDocument(); });
    coloured.doc.OnOpenDocument(jcl);
    plain.doc.OnOpenDocument(jcl);
    Row(
        "type 50 keys into a JCL text coloured as JCL", "the same text in plain text", 1.2, reps,
        [&] { coloured.Type(); }, [&] { plain.Type(); });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: WindowSideBySide FILE REPS [MACHINE USER PASSWORD FOLDER]\n");
        return 2;
    }
    const std::string file = argv[1];
    const int reps = std::atoi(argv[2]);
    const std::string text = ReadAll(file);

    WindowDocumentPrompts prompts;
    Document doc(prompts, NoStatusSink());
    EditorView view(&doc, AppSettings);
    view.OnInitialUpdate();
    doc.OnNewDocument();
    view.resize(800, 600);
    view.show();
    QsciScintilla bare;
    bare.resize(800, 600);
    bare.show();

    Row(
        "open a file in a window and show it", "bare QScintilla: read + SCI_SETTEXT", 1.2, reps,
        [&] {
            doc.OnOpenDocument(file);
            view.repaint();
        },
        [&] { LoadIntoBareControl(bare, file); }, [&] { doc.OnNewDocument(); },
        [&] { bare.SendScintilla(QsciScintillaBase::SCI_CLEARALL); });

    const std::string saved = file + ".saved";
    doc.OnOpenDocument(file);
    Row(
        "save that document", "one write, fsync, rename", 1.5, reps,
        [&] { doc.OnSaveDocument(saved); }, [&] { WriteSyncRename(saved + ".floor", text); });

    LanguageRows(file, text.size(), reps);

    if (argc < 7)
        return 0;
    const Ftp ftp { argv[3], argv[4], argv[5], argv[6] };
    AppSettings.FilePath = ftp.folder;
    AppSettings.ConvertUnprint = 1;
    AppSettings.ConvertPipe = 1;
    AppSettings.NoWarnUnprint = 1;
    AppSettings.ConvertTab = 0;
    AppSettings.WarnLen80 = 0;
    AppSettings.SafeSend = 0;
    // The road measured is the send's own: save, upload, fetch back, compare.
    AppSettings.CheckRemoteChange = 0;
    TransferCommands& commands = TransferCommands::AttachTo(view, AppSettings);
    RemoteSession& session = commands.Session();
    session.remote = { "bench.txt", ftp.machine, ftp.user, ftp.password, "#" };
    const std::string byHand = ftp.folder + "/by-hand.txt";

    // The receive road without dialogs: fetch, rotation, load, character check.
    Row(
        "receive a file from pyftpdlib on 127.0.0.1", "curl fetch + bare QScintilla load", 1.0,
        reps,
        [&] {
            session.priorRemote = true;
            doc.SetModifiedFlag(false);
            doc.SetTitle("bench.txt");
            OnFtpAutoReceive(commands.Window());
        },
        [&] {
            Run("curl",
                ftp.Common() << ftp.Url("bench.txt") << "-o" << QString::fromStdString(byHand));
            LoadIntoBareControl(bare, byHand);
        },
        [&] { doc.OnNewDocument(); }, [&] { bare.SendScintilla(QsciScintillaBase::SCI_CLEARALL); });

    // The send road without dialogs: save, upload, fetch back, compare.
    const std::string sent = ftp.folder + "/" + EncodeCacheName("bench.txt") + ".qlt";
    const std::string back = ftp.folder + "/back.txt";
    const std::string sentByHand = ftp.folder + "/sent-by-hand.txt";
    Row(
        "send with cross-check", "curl upload + curl download + cmp", 1.0, reps,
        [&] {
            doc.SetModifiedFlag(true);
            doc.SetTitle("bench.txt");
            OnFtpAutoSend(commands.Window());
        },
        [&] {
            Run("curl",
                ftp.Common() << "-T" << QString::fromStdString(sentByHand)
                             << ftp.Url("bench-by-hand.txt"));
            Run("curl",
                ftp.Common() << ftp.Url("bench-by-hand.txt") << "-o"
                             << QString::fromStdString(back));
            Run("cmp", { "-s", QString::fromStdString(sentByHand), QString::fromStdString(back) });
        },
        [] {},
        // The by-hand road sends the text Quillet's side saved, in the Unix form curl's ASCII
        // type expects (a CR LF file would go up as CR CR LF and never compare equal).
        [&] { WriteSyncRename(sentByHand, UnixLineEnds(ReadAll(sent))); });
    return 0;
}
