// Quillet's window roads through the real program's main window, side by side with the floor a
// user could reach by hand, in one Qt program on a real display (bench/side_by_side.py starts
// Xvfb for it). Both sides run in turn (A B A B ...) and each row is printed as one JSON line
// {"work", "other", "target", "a": [ms...], "b": [ms...]} for bench/side_by_side.py.
//
//   WindowSideBySide FILE REPS [MACHINE USER PASSWORD CACHE_FOLDER]
//
// Quillet's side is the program as a user starts it (Application, main window, one document
// window), driven by the key presses a user would give (Shift+F5, Shift+F6), each timed until
// the window has drawn what the command left. The by-hand side is curl's command line (ASCII
// type, active mode) and a competent bare QScintilla window: one read of the file, undo
// collection off during the load.
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Application.h"
#include "core/CacheNames.h"
#include "core/ColumnLanguage.h"
#include "editor/ByteEditor.h"
#include "editor/Document.h"
#include "editor/EditorView.h"
#include "files/UniqueFd.h"
#include "settings/AppSettings.h"
#include "transfer/RemoteSession.h"
#include "transfer/TransferCommands.h"
#include "ui/DocumentWindow.h"
#include "ui/MainWindow.h"
#include "ui/StatusSink.h"
#include "ui/WindowDocumentPrompts.h"

namespace {

// Lets the program handle what the work posted (the caption, the status texts) and draw every
// window it left to be drawn, as its event loop would before the user sees the result.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    Settle();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

std::string List(const std::vector<double>& xs)
{
    std::string out;
    for (double x : xs)
        out += (out.empty() ? "" : ", ") + std::to_string(x);
    return "[" + out + "]";
}

void Print(const char* work, const char* other, double target, const std::vector<double>& as,
    const std::vector<double>& bs)
{
    std::printf("{\"work\": \"%s\", \"other\": \"%s\", \"target\": %.2f, \"a\": %s, \"b\": %s}\n",
        work, other, target, List(as).c_str(), List(bs).c_str());
    std::fflush(stdout);
}

struct Side {
    std::function<void()> work;
    std::function<void()> reset = [] {};
    // After each timed run: false when the work did not do what it is timed for.
    std::function<bool()> done = [] { return true; };
};

// One timed run of each side, after its untimed reset and a sync: ext4 commits the dirty pages
// a run leaves with the next fsync of any file, which would charge a side that waits for its
// disk for the other side's writes.
void Pair(const Side& a, const Side& b, std::vector<double>& as, std::vector<double>& bs)
{
    a.reset();
    Settle();
    ::sync();
    as.push_back(Milliseconds(a.work));
    b.reset();
    Settle();
    ::sync();
    bs.push_back(Milliseconds(b.work));
    if (!a.done())
        std::fprintf(stderr, "Quillet's road did not do its work\n");
    if (!b.done())
        std::fprintf(stderr, "the by-hand road did not do its work\n");
}

void Row(const char* work, const char* other, double target, int reps, const Side& a, const Side& b)
{
    std::vector<double> as, bs, warm;
    Pair(a, b, warm, warm); // a warm-up of each side
    for (int i = 0; i < reps; ++i)
        Pair(a, b, as, bs);
    Print(work, other, target, as, bs);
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

// The competent bare load: the file read once, set as the control's text with no undo history
// collected for it.
void LoadIntoBareControl(QsciScintilla& bare, const std::string& path)
{
    const std::string bytes = ReadAll(path);
    bare.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    bare.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, bytes.c_str());
    bare.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    bare.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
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

void WriteFile(const std::string& path, const std::string& bytes)
{
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.IsOpen() || WriteAll(fd.Get(), bytes) != 0)
        std::fprintf(stderr, "could not write %s\n", path.c_str());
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

// The program's one document window, as the user sees it after start-up.
struct Program {
    MainWindow& frame;
    EditorView& view;
    Document& doc;
    RemoteSession& session;

    // The key press of a command, given to the focused editor as the desktop would.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) const
    {
        QTest::keyClick(&view, key, modifiers);
    }
    // The main window active again, as a window manager leaves it when the Status window goes
    // (Xvfb has none).
    void Activate() const
    {
        frame.activateWindow();
        view.setFocus();
        if (!QTest::qWaitForWindowActive(&frame))
            std::fprintf(stderr, "the main window did not become active\n");
    }
    bool Shows(const std::string& title) const
    {
        return doc.Text().Length() > 0
            && frame.windowTitle().contains(QString::fromStdString(title));
    }
};

void TransferRows(const Program& quillet, QsciScintilla& bare, const Ftp& ftp, int reps)
{
    AppSettings.FilePath = ftp.folder;
    AppSettings.ConvertUnprint = 1;
    AppSettings.ConvertPipe = 1;
    AppSettings.NoWarnUnprint = 1;
    AppSettings.ConvertTab = 0;
    AppSettings.WarnLen80 = 0;
    AppSettings.SafeSend = 0;
    // The road measured is the send's own: save, upload, fetch back, compare.
    AppSettings.CheckRemoteChange = 0;
    quillet.session.remote = { "bench.txt", ftp.machine, ftp.user, ftp.password, "#" };
    const std::string byHand = ftp.folder + "/by-hand.txt";

    // Shift+F5 (FTP Auto Receive) until the caption names the file and the text is drawn.
    const Side receive { [&] { quillet.Press(Qt::Key_F5, Qt::ShiftModifier); },
        [&] {
            quillet.doc.OnNewDocument();
            quillet.session.priorRemote = true;
            quillet.doc.SetTitle("bench.txt");
            quillet.Activate();
        },
        [&] { return quillet.Shows("bench.txt"); } };
    const Side fetchByHand { [&] {
                                Run("curl",
                                    ftp.Common() << ftp.Url("bench.txt") << "-o"
                                                 << QString::fromStdString(byHand));
                                LoadIntoBareControl(bare, byHand);
                            },
        [&] { bare.SendScintilla(QsciScintillaBase::SCI_CLEARALL); } };
    // The first receive of the run, before any warm-up: the connection library loaded, the
    // first connection made, the caches cold.
    std::vector<double> coldA, coldB;
    Pair(receive, fetchByHand, coldA, coldB);
    Print("receive, the first of the run (cold)", "curl fetch + bare QScintilla load", 1.0, coldA,
        coldB);
    Row("receive a file from pyftpdlib on 127.0.0.1", "curl fetch + bare QScintilla load", 1.0,
        reps, receive, fetchByHand);

    // Shift+F6 (FTP Auto Send) until "Sent and Compared OK." is drawn.
    const std::string sent = ftp.folder + "/" + EncodeCacheName("bench.txt") + ".qlt";
    const std::string back = ftp.folder + "/back.txt";
    const std::string sentByHand = ftp.folder + "/sent-by-hand.txt";
    const Side send { [&] { quillet.Press(Qt::Key_F6, Qt::ShiftModifier); },
        [&] {
            quillet.doc.SetModifiedFlag(true);
            quillet.doc.SetTitle("bench.txt");
            quillet.Activate();
        },
        [&] { return !quillet.doc.IsModified(); } };
    const Side sendByHand {
        [&] {
            Run("curl",
                ftp.Common() << "-T" << QString::fromStdString(sentByHand)
                             << ftp.Url("bench-by-hand.txt"));
            Run("curl",
                ftp.Common() << ftp.Url("bench-by-hand.txt") << "-o"
                             << QString::fromStdString(back));
            Run("cmp", { "-s", QString::fromStdString(sentByHand), QString::fromStdString(back) });
        },
        // The by-hand road sends the text Quillet's side saved, in the Unix form curl's ASCII
        // type expects (a CR LF file would go up as CR CR LF and never compare equal).
        [&] { WriteFile(sentByHand, UnixLineEnds(ReadAll(sent))); }
    };
    Row("send with cross-check", "curl upload + curl download + cmp", 1.0, reps, send, sendByHand);
}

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

// A document window of its own beside the program's, showing a text in one language.
struct LanguageWindow {
    WindowDocumentPrompts prompts;
    Document doc { prompts, NoStatusSink() };
    EditorView view { &doc, AppSettings };
    explicit LanguageWindow(Language language, int left)
    {
        view.OnInitialUpdate();
        doc.OnNewDocument();
        view.TextLanguage().Set(language);
        view.setGeometry(left, 0, 800, 600);
        view.show();
    }
    void Open(const std::string& path)
    {
        doc.OnOpenDocument(path);
        view.repaint();
    }
    // Fifty key presses, each drawn before the next: what a typing user sees.
    void Type()
    {
        for (int i = 0; i < 50; ++i) {
            QTest::keyClick(&view, Qt::Key_A);
            view.GetRichEditCtrl().viewport()->repaint();
        }
    }
};

// A JCL text coloured as JCL beside the same text in plain text: opening it (load and first
// paint) and typing into it.
void LanguageRows(const std::string& file, std::size_t size, int reps)
{
    const std::string jcl = file + ".jcl";
    WriteFile(jcl, JclText(size));
    LanguageWindow coloured(Language::Jcl, 0);
    LanguageWindow plain(Language::Plain, 801);
    Row("open a JCL text coloured as JCL and show it", "the same text in plain text", 1.2, reps,
        { [&] { coloured.Open(jcl); }, [&] { coloured.doc.OnNewDocument(); } },
        { [&] { plain.Open(jcl); }, [&] { plain.doc.OnNewDocument(); } });
    coloured.Open(jcl);
    plain.Open(jcl);
    Row("type 50 keys into a JCL text coloured as JCL", "the same text in plain text", 1.2, reps,
        { [&] { coloured.Type(); } }, { [&] { plain.Type(); } });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: WindowSideBySide FILE REPS [MACHINE USER PASSWORD FOLDER]\n");
        return 2;
    }
    const std::string file = argv[1];
    const int reps = std::atoi(argv[2]);

    Application app;
    if (!app.InitInstance({}))
        return 1;
    MainWindow& frame = *app.GetMainWnd();
    DocumentWindow* child = frame.ActiveChild();
    auto* view = child ? qobject_cast<EditorView*>(child->widget()) : nullptr;
    TransferCommands* commands = view ? TransferCommands::Of(*view) : nullptr;
    if (!commands) {
        std::fprintf(stderr, "the program started without its document window\n");
        return 1;
    }
    // Side by side on the screen, neither window over the other: each draws all it shows.
    frame.move(0, 0);
    child->showMaximized();
    QsciScintilla bare;
    bare.setGeometry(frame.frameGeometry().right() + 1, 0, frame.width(), frame.height());
    bare.show();
    const Program quillet { frame, *view, *view->GetDocument(), commands->Session() };
    quillet.Activate();
    Settle();

    Row("open a file in a window and show it", "competent bare QScintilla load", 1.0, reps,
        { [&] { quillet.doc.OnOpenDocument(file); }, [&] { quillet.doc.OnNewDocument(); } },
        { [&] { LoadIntoBareControl(bare, file); },
            [&] { bare.SendScintilla(QsciScintillaBase::SCI_CLEARALL); } });

    LanguageRows(file, ReadAll(file).size(), reps);

    if (argc >= 7)
        TransferRows(quillet, bare, { argv[3], argv[4], argv[5], argv[6] }, reps);
    return app.ExitInstance(0);
}
