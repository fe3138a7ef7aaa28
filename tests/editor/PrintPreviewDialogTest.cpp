/*
 * Works the print preview dialog the way a user does and checks what comes out on screen and on
 * paper. A page is written to a temporary folder, the dialog is opened on its path, buttons are
 * found by object name and clicked, and the resulting PDF is read back as text, word positions or
 * page size. The recorders for printer, status lines and message boxes must exist before the click
 * they observe, and a handler for a modal dialog must be set before the call that opens it.
 */
#include <QApplication>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <string>

#include "editor/PrintPreviewDialog.h"
#include "tests/support/BrowserTestSupport.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"
#include "ui/DialogUnits.h"
#include "ui/HtmlView.h"

namespace {
// The page holds what a careless reader would change: escaped brackets, a bare ampersand, CR LF
// line ends and the bytes E9 and BA, which stand for letters in Latin-1 but are not valid UTF-8
// here.
const std::string kPage = "<html><title>'USER.SRCE(MEMBER1)'</title><body><pre>\n"
                          "//JOB1 JOB (ACCT),'A&lt;B&gt;C'\r\n"
                          "caf\xE9 \xBA pipe & more\r\n";

// Gives null when the dialog has no button of that name.
QPushButton* Button(QWidget& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Counts only windows on show, so a Status window that is hidden but not yet deleted does not
// count.
int VisibleStatusWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<StatusWindow*>(widget) && widget->isVisible())
            ++count;
    return count;
}
} // namespace

TEST(PrintPreviewDialog, IsTemplate140WithItsButtonsAndACloseBox)
{
    PrintPreviewDialog dialog("/nowhere/PrintTemp.html");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Quillet - Print/Preview");
    EXPECT_EQ(dialog.objectName().toStdString(), "printPreviewDialog");
    // The template's size is in dialog units, which depend on the font, so the expected pixels are
    // worked out through the dialog itself.
    EXPECT_EQ(dialog.size(), DialogUnits::ToPixels(&dialog, 406, 286));
    // The window manager's usual decorations, close box included.
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Qt leaves the decorations to the window manager unless CustomizeWindowHint is set; only then
    // must the close button be asked for by name.
    EXPECT_TRUE(
        !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowCloseButtonHint));
    struct Case {
        const char* name;
        const char* text;
        bool visible;
    } cases[] = {
        { "printButton", "Print", true },
        { "printSetupButton", "Print Setup . . .", true },
        { "dismissButton", "Dismiss", true },
        { "cancelButton", "Cancel", false },
    };
    // A child widget reports itself visible only once its window is shown, so this must come
    // before the visibility checks.
    dialog.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton* button = Button(dialog, c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), c.text);
        EXPECT_EQ(button->isVisible(), c.visible);
    }
    // Enter therefore closes the dialog and does not print.
    EXPECT_TRUE(Button(dialog, "dismissButton")->isDefault());
    auto* browser = dialog.findChild<HtmlView*>(QStringLiteral("pageBrowser"));
    ASSERT_NE(browser, nullptr);
    // In dialog units the page starts at 7 and is 392 wide, which leaves the same margin of 7 on
    // the right of the 406.
    EXPECT_EQ(browser->geometry(),
        QRect(QPoint(DialogUnits::ToPixelsX(&dialog, 7), DialogUnits::ToPixelsY(&dialog, 30)),
            DialogUnits::ToPixels(&dialog, 392, 233)));
    EXPECT_LT(Button(dialog, "printButton")->x(), Button(dialog, "printSetupButton")->x());
}

TEST(PrintPreviewDialog, ShowsThePageByteForByteAsLatin1)
{
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        { "plain name", "PrintTemp.html" },
        { "a folder name with a blank, a hash and a percent", "a b#c%41/PrintTemp.html" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Read as a URL, the hash would start a fragment and %41 would turn into "A", so this
        // folder is found only if the path is taken literally. The plain case makes the folder too
        // but does not use it.
        mkdir(dir.file("a b#c%41").c_str(), 0700);
        const std::string path = dir.file(c.file);
        WriteFileBytes(path, kPage);
        PrintPreviewDialog dialog(path);
        EXPECT_EQ(dialog.Url(), "file:" + path);
        QTextDocument* page = dialog.Browser().Document();
        ASSERT_NE(page, nullptr);
        // Each CR LF becomes one newline in the document. Turning the text back to Latin-1 gives
        // one byte per letter, so E9 and BA must come back unchanged.
        EXPECT_EQ(page->toPlainText().toLatin1().toStdString(),
            "//JOB1 JOB (ACCT),'A<B>C'\ncaf\xE9 \xBA pipe & more\n")
            << "the escapes show their brackets, the high bytes their Latin-1 letters";
        EXPECT_EQ(page->metaInformation(QTextDocument::DocumentTitle).toStdString(),
            "'USER.SRCE(MEMBER1)'");
        EXPECT_EQ(ReadFileBytes(path), kPage) << "the file is left as written";
    }
}

TEST(PrintPreviewDialog, MissingPageLeavesNothingLoaded)
{
    TempDir dir;
    PrintPreviewDialog dialog(dir.file("gone.html"));
    // A null document is how the browser shows that nothing was loaded; the print test without a
    // page relies on the same state.
    EXPECT_EQ(dialog.Browser().Document(), nullptr);
}

TEST(PrintPreviewDialog, PrintWritesTheLoadedPageToThePrinterWithoutADialog)
{
    TempDir dir;
    WriteFileBytes(dir.file("PrintTemp.html"), kPage);
    PdfPrinter printer(dir.file("out.pdf"));
    StatusLines status;
    MessageRecorder messages;
    PrintPreviewDialog dialog(dir.file("PrintTemp.html"));
    dialog.show();
    Button(dialog, "printButton")->click();

    // The whole list is compared, so a second status line or a repeated one fails too.
    EXPECT_EQ(status.lines, std::vector<std::string> { "Printing..." });
    EXPECT_EQ(VisibleStatusWindows(), 0) << "the Status window goes once printing is done";
    EXPECT_TRUE(messages.requests.empty());
    ASSERT_TRUE(FileExists(dir.file("out.pdf")));
    const std::string text = PdfText(dir.file("out.pdf"));
    EXPECT_NE(text.find("//JOB1 JOB (ACCT),'A<B>C'"), std::string::npos) << text;
    EXPECT_NE(text.find("caf\xE9"), std::string::npos) << text;
    EXPECT_NE(text.find("pipe & more"), std::string::npos) << text;
}

TEST(PrintPreviewDialog, PrintWithoutAPrinterOffersAPdfFileInstead)
{
    TempDir dir;
    WriteFileBytes(dir.file("PrintTemp.html"), kPage);
    // With `true` the dialog is to find no printer. The file named here must still not exist at
    // the end.
    PdfPrinter none(dir.file("unused.pdf"), true);
    StatusLines status;
    MessageRecorder messages;
    PrintPreviewDialog dialog(dir.file("PrintTemp.html"));
    dialog.show();

    // Declined: nothing is printed.
    messages.answers = { Answer::No };
    Button(dialog, "printButton")->click();
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_NE(messages.requests[0].text.find("No printer is set up"), std::string::npos);
    EXPECT_EQ(messages.requests[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(status.lines.empty()) << "nothing is printing";

    // Accepted: the page goes to the PDF file named, its extension added.
    messages.requests.clear();
    WhenModal<QFileDialog>([&](QFileDialog* files) {
        files->selectFile(QString::fromStdString(dir.file("listing")));
        // QFileDialog makes accept() protected while QDialog has it public, so the call goes
        // through the base; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog*>(files)->accept();
    });
    Button(dialog, "printButton")->click();
    ASSERT_EQ(messages.requests.size(), 1u);
    EXPECT_EQ(status.lines, std::vector<std::string> { "Printing..." });
    ASSERT_TRUE(FileExists(dir.file("listing.pdf")));
    const std::string text = PdfText(dir.file("listing.pdf"));
    EXPECT_NE(text.find("//JOB1 JOB (ACCT),'A<B>C'"), std::string::npos) << text;
    EXPECT_FALSE(FileExists(dir.file("unused.pdf")));
}

// Each line with TABs is paired with one that reaches the same column in plain characters: "b"
// after one TAB against "c" after eight digits, "d" after two TABs against "e" after sixteen. This
// holds only in a font of fixed width.
TEST(PrintPreviewDialog, TabsStopEveryEightColumnsAsInTheEditor)
{
    TempDir dir;
    WriteFileBytes(dir.file("PrintTemp.html"),
        "<html><title>t</title><body><pre>\na\tb\r\n12345678c\r\n\t\td\r\n"
        "1234567890123456e\r\n");
    PrintPreviewDialog dialog(dir.file("PrintTemp.html"));
    dialog.show();
    QTextDocument* page = dialog.Browser().Document();
    ASSERT_NE(page, nullptr);
    // Where the caret would stand before the character at `position` of the page's text.
    const auto x = [&](const char* text) {
        // The first match is taken, which is enough because each letter looked for stands only
        // once in the page's text.
        const int position = page->toPlainText().indexOf(QString::fromLatin1(text));
        EXPECT_GE(position, 0) << text;
        QTextCursor cursor(page);
        cursor.setPosition(position);
        return dialog.Browser().cursorRect(cursor).x();
    };
    EXPECT_EQ(x("b"), x("c")) << "one TAB reaches column 9";
    EXPECT_EQ(x("d"), x("e")) << "two reach column 17";

    // And so on paper: "b" starts where the ninth character of "12345678c" does.
    PdfPrinter printer(dir.file("out.pdf"));
    dialog.Browser().Print();
    const std::string boxes = PdfWordBoxes(dir.file("out.pdf"));
    const double b = WordStart(boxes, "b");
    const double digits = WordStart(boxes, "12345678c");
    const double digitsEnd = WordEnd(boxes, "12345678c");
    // The nine characters are equally wide, so the ninth starts at 8/9 of the word: for a word 54
    // wide, 48 after its start. The 0.5 allows for rounding in the PDF.
    EXPECT_NEAR(b, digits + (digitsEnd - digits) * 8 / 9, 0.5) << boxes;
}

TEST(PrintPreviewDialog, PrintWithNoPageLoadedDoesNothing)
{
    TempDir dir;
    PdfPrinter printer(dir.file("out.pdf"));
    StatusLines status;
    MessageRecorder messages;
    PrintPreviewDialog dialog(dir.file("gone.html"));
    dialog.show();
    Button(dialog, "printButton")->click();
    // With no page the click must stop before anything else happens: no printer, no status line,
    // no question about a PDF file and no output.
    EXPECT_EQ(printer.printers, 0);
    EXPECT_TRUE(status.lines.empty());
    EXPECT_TRUE(messages.requests.empty());
    EXPECT_FALSE(FileExists(dir.file("out.pdf")));
}

TEST(PrintPreviewDialog, PrintSetupShowsThePageSetupDialogAndPrintsNothing)
{
    TempDir dir;
    WriteFileBytes(dir.file("PrintTemp.html"), kPage);
    PdfPrinter printer(dir.file("out.pdf"));
    PrintPreviewDialog dialog(dir.file("PrintTemp.html"));
    dialog.show();
    // Proves that the handler ran; without it, a button that opened nothing would pass the test.
    bool shown = false;
    WhenModal<QPageSetupDialog>([&](QPageSetupDialog* setup) {
        shown = true;
        setup->reject();
    });
    Button(dialog, "printSetupButton")->click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(FileExists(dir.file("out.pdf"))) << "setting up prints nothing";
}

TEST(PrintPreviewDialog, DismissEscapeAndTheCloseBoxEndIt)
{
    struct Case {
        const char* name;
        std::function<void(PrintPreviewDialog*)> end;
    } cases[] = {
        { "Dismiss", [](PrintPreviewDialog* d) { Button(*d, "dismissButton")->click(); } },
        { "Esc", [](PrintPreviewDialog* d) { QTest::keyClick(d, Qt::Key_Escape); } },
        { "close box", [](PrintPreviewDialog* d) { d->close(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintPreviewDialog dialog("/nowhere.html");
        // exec() returns only when the dialog has ended, so the way of ending it must be set up
        // first. Each case gets a new dialog.
        WhenModal<PrintPreviewDialog>(c.end);
        dialog.exec();
        EXPECT_FALSE(dialog.isVisible());
    }
}

namespace {
// Width and height of the first page of a PDF file, in points, as pdfinfo gives them.
QSizeF PdfPageSize(const std::string& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), { QString::fromStdString(path) });
    // When pdfinfo cannot be started or takes over 30 seconds the result is a default QSizeF,
    // which counts as empty; the caller checks for that before it compares sizes.
    if (!process.waitForFinished(30000))
        return {};
    for (const QString& line : QString::fromLatin1(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Page size:"))) {
            // "Page size: 595 x 842 pts" splits at the blanks into "Page", "size:", "595", "x",
            // "842", so width and height are words 2 and 4. simplified() first reduces the run of
            // blanks after the colon to one.
            const QStringList words = line.simplified().split(' ');
            return QSizeF(words.value(2).toDouble(), words.value(4).toDouble());
        }
    return {};
}
} // namespace

TEST(PrintPreviewDialog, PageSetUpIsUsedByTheNextPrint)
{
    TempDir dir;
    WriteFileBytes(dir.file("PrintTemp.html"), kPage);
    PdfPrinter printer(dir.file("out.pdf"));
    StatusLines status;
    PrintPreviewDialog dialog(dir.file("PrintTemp.html"));
    dialog.show();
    Button(dialog, "printButton")->click();
    // Read now, because the second print goes to the same file.
    const QSizeF before = PdfPageSize(dir.file("out.pdf"));
    ASSERT_FALSE(before.isEmpty());

    WhenModal<QPageSetupDialog>([&](QPageSetupDialog* setup) {
        // The button is found by its English label, with the "&" that marks the shortcut key taken
        // out.
        for (QRadioButton* radio : setup->findChildren<QRadioButton*>())
            if (radio->text().remove('&') == QStringLiteral("Landscape"))
                radio->click();
        setup->accept();
    });
    Button(dialog, "printSetupButton")->click();
    Button(dialog, "printButton")->click();
    const QSizeF landscape = PdfPageSize(dir.file("out.pdf"));
    EXPECT_GT(landscape.width(), landscape.height());
    // The longer side must now be the width: paper of 595 x 842 has to come out 842 wide. Taking
    // the larger side makes this independent of how the first page was turned.
    EXPECT_EQ(landscape.width(), std::max(before.width(), before.height())) << "the same paper";
}
