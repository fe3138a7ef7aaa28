// The text-to-HTML conversion of the print preview: the page is the header and then every byte
// of the text, with only "<", ">" and "&" written as entities, however the text falls into
// chunks; reading the entities back gives the text, and the title, whatever they hold.
#include <sys/mman.h>
#include <unistd.h>

#include "core/HtmlConversion.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text)
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

std::string Unescaped(const std::string& html)
{
    std::string text;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html.compare(i, 4, "&lt;") == 0) {
            text += '<';
            i += 3;
        } else if (html.compare(i, 4, "&gt;") == 0) {
            text += '>';
            i += 3;
        } else if (html.compare(i, 5, "&amp;") == 0) {
            text += '&';
            i += 4;
        } else {
            text += html[i];
        }
    }
    return text;
}

class MemoryFile {
public:
    explicit MemoryFile(const std::string& bytes)
        : m_fd(::memfd_create("html", MFD_CLOEXEC))
    {
        FUZZ_CHECK(m_fd >= 0);
        FUZZ_CHECK(::write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    }
    ~MemoryFile() { ::close(m_fd); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    std::string path() const { return "/proc/self/fd/" + std::to_string(m_fd); }
    std::string Bytes() const
    {
        std::string bytes;
        char buffer[4096];
        ssize_t got = 0;
        for (off_t at = 0; (got = ::pread(m_fd, buffer, sizeof buffer, at)) > 0; at += got)
            bytes.append(buffer, static_cast<std::size_t>(got));
        return bytes;
    }

private:
    int m_fd;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::string title = input.ShortText();
    const std::size_t cut = input.Byte();
    const int copies = 1 + input.Byte() % 4; // past one read chunk now and then
    std::string text;
    const std::string piece = input.Rest();
    for (int i = 0; i < copies; ++i)
        text += piece;

    std::string whole;
    AppendHtmlEscaped(text, whole);
    FUZZ_CHECK(whole == Escaped(text));
    FUZZ_CHECK(Unescaped(whole) == text);
    FUZZ_CHECK(whole.find_first_of("<>") == std::string::npos);
    const std::size_t at = text.empty() ? 0 : cut % (text.size() + 1);
    std::string pieces;
    AppendHtmlEscaped(std::string_view(text).substr(0, at), pieces);
    AppendHtmlEscaped(std::string_view(text).substr(at), pieces);
    FUZZ_CHECK(pieces == whole);

    // The title can never end its element: between the two tags lie only its escaped bytes.
    const std::string header = HtmlHeader(title);
    const std::string open = "<html><title>";
    const std::string close = "</title><body><pre>\n";
    FUZZ_CHECK(header.size() >= open.size() + close.size());
    FUZZ_CHECK(header.compare(0, open.size(), open) == 0);
    FUZZ_CHECK(header.compare(header.size() - close.size(), close.size(), close) == 0);
    const std::string shownTitle
        = header.substr(open.size(), header.size() - open.size() - close.size());
    FUZZ_CHECK(shownTitle.find_first_of("<>") == std::string::npos);
    FUZZ_CHECK(Unescaped(shownTitle) == title);

    const MemoryFile textFile(text);
    const MemoryFile htmlFile("left over from an earlier page");
    int reports = 0;
    // The memory files are reached through the links of /proc/self/fd: not the cache folder.
    const HtmlConversionResult result = ConvertTextFileToHtml(
        textFile.path(), htmlFile.path(), title, [&reports](const std::string&) { ++reports; },
        FilePlace::UsersFolder);
    FUZZ_CHECK(result == HtmlConversionResult::Converted && reports == 0);
    FUZZ_CHECK(htmlFile.Bytes() == header + whole);
    return 0;
}
