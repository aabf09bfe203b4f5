// What the page of a submission shows of its source and of the compiler's messages: ordinary
// ones whole, as they were; whatever a student sends, each part under 400 KB, saying what it cut.
#include "sursa.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using judecator::compiler_html;
using judecator::source_listing;

// The code cuts each part at 384 KB, before it adds the closing notice; the 16 KB above that leave
// room for the notice.
const size_t PART_BYTES = 400 * 1024;
const std::string WHOLE = "/trimitere/7/sursa";

std::string repeated(const std::string& piece, size_t times) {
    std::string out;
    for (size_t k = 0; k < times; k++)
        out += piece;
    return out;
}

// "N rânduri" as Romanian counts: "de" from 20 on unless the last two digits are 01 to 19.
std::string rows(size_t n) {
    // So 2 gives "2 rânduri", 3800 (last = 0) gives "3800 de rânduri", and 3812 (last = 12) gives
    // "3812 rânduri".
    const size_t last = n % 100;
    return std::to_string(n) + (n >= 20 && (last == 0 || last >= 20) ? " de " : " ") + "rânduri";
}

// `words` with "{N}" standing for `n` lines.
std::string with_rows(std::string words, size_t n) {
    // Words without "{N}" come back unchanged, so a case whose line count is fixed can spell it
    // out.
    const size_t at = words.find("{N}");
    return at == std::string::npos ? words : words.replace(at, 3, rows(n));
}

size_t count_of(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        n++;
    return n;
}

// The text goes in as given, so a caller passes it already escaped, as in "a &lt; b".
std::string numbered(size_t n, const std::string& text) {
    const std::string k = std::to_string(n);
    return "<span class=\"linie\" id=\"L" + k + "\"><a class=\"nr\" href=\"#L" + k + "\">" + k +
           "</a>" + text + "\n</span>";
}

TEST(Sursa, AnOrdinarySourceWhole) {
    // CR LF must come out as one line end, and the last one must not open an empty fourth line.
    EXPECT_EQ(source_listing("int main() {\r\n    return a < b;\r\n}\r\n", WHOLE),
              "<pre class=\"sursa\">" + numbered(1, "int main() {") +
                  numbered(2, "    return a &lt; b;") + numbered(3, "}") + "</pre>");
    EXPECT_EQ(source_listing("x", WHOLE), "<pre class=\"sursa\">" + numbered(1, "x") + "</pre>");
}

TEST(Sursa, TooLongForAPageItsFirstLines) {
    struct Case {
        std::string source, words, last;
    };
    // The first case stops after about 5200 lines, a number that depends on the markup, hence
    // "{N}". In the last case one line of 50000 "&" escapes to 250000 bytes and fits in 384 KB,
    // but two do not, so exactly one is shown.
    const Case cases[] = {
        // 64 KB of one-letter lines: 3 MB of numbered lines.
        {repeated("a\n", 32000), "se văd doar primele {N}, din 32000 de rânduri", "a"},
        {repeated("\"", 100000) + "\nb\n", "se vede doar începutul primului rând, din 2 rânduri",
         repeated("&quot;", 100)},
        {repeated("&", 400000), "se vede doar începutul", "&amp;"},
        {repeated("&", 50000) + "\n" + repeated("&", 50000),
         "se vede doar primul rând, din 2 rânduri", "&amp;"},
    };
    for (const Case& c : cases) {
        const std::string out = source_listing(c.source, WHOLE);
        const size_t shown = count_of(out, "<span class=\"linie\"");
        EXPECT_LT(out.size(), PART_BYTES);
        // A "<" in the source is escaped, so this closing markup can come only from the end of the
        // listing; all that follows must be the notice.
        EXPECT_EQ(out.substr(out.find("</span></pre>")),
                  "</span></pre><p class=\"mesaj\">Sursa e prea lungă pentru o pagină: aici " +
                      with_rows(c.words, shown) +
                      ". Toată sursa e în fișierul ei: <a href=\"/trimitere/7/sursa\">descarcă "
                      "sursa</a>.</p>");
        // The text before the closing span must end in a whole escaped character, not in a piece
        // of one.
        EXPECT_NE(out.find(c.last + "\n</span></pre>"), std::string::npos) << c.words;
    }
}

TEST(Sursa, CompilerMessagesLinkedToTheirLines) {
    // The name inside "eu_solutie.cpp" stays, as "_" comes before it; a graded name with no digits
    // after its colon is renamed but gets no link.
    EXPECT_EQ(compiler_html("solutie.cpp:12:3: error: 'x' was not declared\n"
                            "eu_solutie.cpp:1: solutie.cpp.o solutie.cpp: <a>\n",
                            "tema.cpp"),
              "<a href=\"#L12\">tema.cpp:12</a>:3: error: &#39;x&#39; was not declared\n"
              "eu_solutie.cpp:1: tema.cpp.o tema.cpp: &lt;a&gt;\n");
    EXPECT_EQ(compiler_html("  File \"solutie.py\", line 4\n", ""),
              "  File &quot;<a href=\"#L4\">solutie.py&quot;, line 4</a>\n");
}

TEST(Sursa, TooManyMessagesForAPageTheirFirstLines) {
    // A name that escapes to five times its length, on every line of 64 KB of messages.
    const std::string name = repeated("&", 96) + ".cpp";
    // 17 bytes of message become 508 of HTML, so 3800 lines would take about 1.9 MB.
    const std::string link = "<a href=\"#L1\">" + repeated("&amp;", 96) + ".cpp:1</a>: x\n";
    struct Case {
        std::string messages, words, last;
    };
    const Case cases[] = {
        {repeated("solutie.cpp:1: x\n", 3800), "se văd doar primele {N}, din 3800 de rânduri",
         link},
        {repeated("\"", 70000), "se vede doar începutul", "&quot;\n"},
    };
    for (const Case& c : cases) {
        const std::string out = compiler_html(c.messages, name);
        const size_t cut = out.find("…");
        ASSERT_NE(cut, std::string::npos) << c.words;
        EXPECT_LT(out.size(), PART_BYTES);
        // Each line shown ends in one line end, so counting these before the cut gives the number
        // the notice must state.
        EXPECT_EQ(out.substr(cut),
                  "… Mesajele compilatorului sunt prea multe pentru o pagină: aici " +
                      with_rows(c.words, count_of(out.substr(0, cut), "\n")) +
                      ". Corectează întâi prima greșeală: de obicei, celelalte vin din ea.");
        EXPECT_EQ(out.substr(cut - c.last.size(), c.last.size()), c.last) << c.words;
    }
}

} // namespace
