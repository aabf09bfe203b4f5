// Each exercise's statement, examples/NAME/enunt.md, shows its examples as blocks of text under
// a file's name. A block must be that file's bytes, and every file of an example must be shown,
// so that a statement cannot drift from the examples that make demo and the evaluator run. The
// first example is examples/NAME/ itself, the K-th one examples/NAME/exemplulK/. The rules common
// to all, examples/reguli.md, are written once: each statement links them and says nothing twice.
#include "fisiere.h"
#include "harness.h"
#include "limite.h"
#include "rulare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

using notare::DEFAULT_MB;
using notare::DEFAULT_SECONDS;
using notare::Kind;
using notare::MEMORY_FACTOR;
using notare::time_factor;
using notare::TIME_FACTOR;
using rulare::read_file;

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> SECTIONS = {"## Cerința", "## Date de intrare", "## Date de ieșire",
                                           "## Restricții și precizări"};
const std::string EXPLANATION = "### Explicație";
const std::string NO_LINE_BREAK = "fără sfârșit de linie";
const std::string FENCE = "```";
const std::string RULES_LINK = "](../reguli.md)";
const std::string LIMITS = "- Limita de timp: ";
// Shorter sentences ("Nu se scrie niciun titlu.") may well be said again in another context.
const size_t LONG_SENTENCE = 40;

// A line holding only a file's name in backticks, such as `piata.in`.
bool names_a_file(const std::string& line) {
    return line.size() > 2 && line.front() == '`' && line.back() == '`' &&
           line.find_first_of("` ", 1) == line.size() - 1;
}

bool starts_with(const std::string& line, const std::string& start) {
    return line.compare(0, start.size(), start) == 0;
}

// A block shown under a file's name: its text (each line with its line break) and the prose
// that follows it, up to the next file, heading or block.
struct Shown {
    std::string file, text, after;
    size_t line; // of the file's name
};

// The statement as read: its level-2 headings and, in its examples section, the blocks of each
// example (an example ends at its "### Explicație").
struct Statement {
    std::vector<std::string> headings;
    std::vector<std::vector<Shown>> examples;
};

Statement parse(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    auto problem = [&](size_t line, const std::string& what) {
        problems.push_back("enunt.md, line " + std::to_string(line) + ": " + what);
    };
    Statement s;
    s.examples.emplace_back();
    bool in_examples = false, fenced = false;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        if (fenced) { // a block that shows no file, such as a figure in the task
            fenced = line != FENCE;
            continue;
        }
        if (starts_with(line, FENCE)) {
            fenced = true;
            continue;
        }
        if (starts_with(line, "## ")) {
            s.headings.push_back(line);
            in_examples = line == "## Exemplu" || line == "## Exemple";
            continue;
        }
        if (!in_examples)
            continue;
        if (line == EXPLANATION) {
            if (s.examples.back().empty())
                problem(i + 1, "an explanation with no example block before it");
            else
                s.examples.emplace_back();
            continue;
        }
        if (!names_a_file(line))
            continue;
        size_t open = i + 1;
        while (open < lines.size() && lines[open].empty())
            open++;
        if (open == lines.size() || lines[open] != FENCE) {
            problem(i + 1, line + " is not followed by a block opened by ``` alone on its line");
            continue;
        }
        Shown shown{line.substr(1, line.size() - 2), "", "", i + 1};
        size_t close = open + 1;
        for (; close < lines.size() && lines[close] != FENCE; close++)
            shown.text += lines[close] + "\n";
        if (close == lines.size()) {
            problem(i + 1, "the block under " + line + " is never closed");
            break;
        }
        size_t end = close + 1;
        for (; end < lines.size() && !names_a_file(lines[end]) && !starts_with(lines[end], "#") &&
               !starts_with(lines[end], FENCE);
             end++)
            shown.after += lines[end] + "\n";
        s.examples.back().push_back(shown);
        i = close;
    }
    if (s.examples.back().empty())
        s.examples.pop_back();
    else
        problem(s.examples.back().back().line, "the last example has no " + EXPLANATION);
    return s;
}

// The length of a list item's mark at the start of a line ("- ", "1. "), or 0.
size_t item_mark(const std::string& line) {
    if (starts_with(line, "- "))
        return 2;
    const size_t digits = line.find_first_not_of("0123456789");
    return digits > 0 && digits != std::string::npos && line.compare(digits, 2, ". ") == 0
               ? digits + 2
               : 0;
}

// The paragraphs of a text outside its blocks and the names of the files shown in them, each one
// line with its line breaks as spaces and the line where it starts; a list item is a paragraph of
// its own.
std::vector<std::pair<size_t, std::string>> paragraphs(const std::vector<std::string>& lines) {
    std::vector<std::pair<size_t, std::string>> found;
    bool fenced = false, open = false;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        if (starts_with(line, FENCE))
            fenced = !fenced;
        const bool item = item_mark(line) > 0;
        if (fenced || starts_with(line, FENCE) || line.empty() || starts_with(line, "#") ||
            starts_with(line, "|") || names_a_file(line)) {
            open = false;
            continue;
        }
        if (open && !item) {
            found.back().second += " " + line.substr(line.find_first_not_of(' '));
            continue;
        }
        found.emplace_back(i + 1, line);
        open = true;
    }
    return found;
}

// The sentences of a paragraph, without a list item's mark or their final full stops: its text
// cut after each ". ".
std::vector<std::string> sentences(const std::string& paragraph) {
    std::vector<std::string> found;
    for (size_t from = item_mark(paragraph), end; from < paragraph.size(); from = end + 2) {
        end = paragraph.find(". ", from);
        if (end == std::string::npos)
            end = paragraph.back() == '.' ? paragraph.size() - 1 : paragraph.size();
        found.push_back(paragraph.substr(from, end - from));
    }
    return found;
}

// What a statement says twice: a paragraph anywhere, or a long sentence of its own text (the
// lines before its examples). Also whether it links the common rules and says its limits once.
void check_said_once(const std::vector<std::string>& lines, std::vector<std::string>& problems) {
    std::set<std::string> seen, said;
    const auto examples = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line == "## Exemplu" || line == "## Exemple";
    });
    const size_t own = examples - lines.begin();
    size_t links = 0, limits = 0;
    for (const auto& [line, text] : paragraphs(lines)) {
        const std::string at = "enunt.md, line " + std::to_string(line) + ": ";
        if (!seen.insert(text).second)
            problems.push_back(at + "this paragraph appears twice: " + text);
        links += text.find(RULES_LINK) != std::string::npos;
        limits += starts_with(text, LIMITS);
        if (line > own)
            continue;
        for (const std::string& sentence : sentences(text))
            if (sentence.size() >= LONG_SENTENCE && !said.insert(sentence).second)
                problems.push_back(at + "this sentence appears twice: " + sentence);
    }
    if (links == 0)
        problems.push_back("enunt.md does not link the common rules (" + RULES_LINK + ")");
    if (limits != 1)
        problems.push_back("enunt.md has " + std::to_string(limits) + " paragraphs starting \"" +
                           LIMITS + "\", not one");
}

// Where two texts first differ, as a line number of the first.
size_t first_different_line(const std::string& a, const std::string& b) {
    const auto at = std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin());
    return 1 + std::count(a.begin(), at.first, '\n');
}

// Compares the blocks of one example with the files of its folder.
void compare(const std::vector<Shown>& shown, const fs::path& folder, const std::string& where,
             std::vector<std::string>& problems) {
    std::set<std::string> seen;
    for (const Shown& s : shown) {
        const std::string at = "enunt.md, line " + std::to_string(s.line) + ": ";
        const fs::path file = folder / s.file;
        if (!seen.insert(s.file).second) {
            problems.push_back(at + s.file + " is shown twice in one example");
            continue;
        }
        if (s.file == "enunt.md" || !fs::is_regular_file(file)) {
            problems.push_back(at + "shows " + where + s.file + ", which does not exist");
            continue;
        }
        const std::string bytes = read_file(file.string());
        if (s.text == bytes)
            continue;
        if (!bytes.empty() && bytes.back() != '\n' && s.text == bytes + "\n") {
            if (s.after.find(NO_LINE_BREAK) == std::string::npos)
                problems.push_back(at + where + s.file +
                                   " does not end in a line break, and the text after its "
                                   "block does not say \"" +
                                   NO_LINE_BREAK + "\"");
            continue;
        }
        problems.push_back(at + "the block differs from " + where + s.file + " from its line " +
                           std::to_string(first_different_line(bytes, s.text)) + " on");
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "enunt.md" && seen.count(name) == 0)
            problems.push_back("enunt.md: " + where + name + " is not shown in its example");
    }
}

// Everything wrong with the statement of one exercise and its examples.
std::vector<std::string> check_statement(const std::string& name) {
    const fs::path dir = example_folders(name)[0];
    if (!fs::is_regular_file(dir / "enunt.md"))
        return {"there is no enunt.md"};
    std::vector<std::string> problems;
    const std::vector<std::string> lines = lines_of(read_file((dir / "enunt.md").string()));
    const std::string title = "# " + name + " — ";
    if (lines.empty() || !starts_with(lines[0], title) || lines[0].size() == title.size())
        problems.push_back("enunt.md, line 1: it must be \"" + title + "<title>\"");
    const Statement s = parse(lines, problems);
    check_said_once(lines, problems);

    // The example folders: this one, then exemplul2, exemplul3, ... with no gap.
    std::vector<fs::path> folders;
    for (const std::string& folder : example_folders(name))
        folders.push_back(folder);
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_directory() &&
            std::find(folders.begin(), folders.end(), entry.path()) == folders.end())
            problems.push_back(
                entry.path().filename().string() +
                "/ is no example folder: those are exemplul2/, exemplul3/, ... with no gap");

    std::vector<std::string> headings = SECTIONS;
    headings.push_back(folders.size() == 1 ? "## Exemplu" : "## Exemple");
    if (s.headings != headings) {
        std::string found;
        for (const std::string& h : s.headings)
            found += " \"" + h + "\"";
        problems.push_back("enunt.md: the level-2 headings are" + found +
                           ", not the five sections" + " in order, ending with \"" +
                           headings.back() + "\"");
    }
    if (s.examples.size() != folders.size())
        problems.push_back("enunt.md shows " + std::to_string(s.examples.size()) +
                           " example(s), the folders hold " + std::to_string(folders.size()));
    for (size_t k = 0; k < std::min(s.examples.size(), folders.size()); k++)
        compare(s.examples[k], folders[k], k == 0 ? "" : "exemplul" + std::to_string(k + 1) + "/",
                problems);
    return problems;
}

// Every exercise of the list, and the common rules that each statement links.
TEST(Statements, ShowTheirExamplesExactly) {
    EXPECT_FALSE(programs().empty());
    EXPECT_TRUE(fs::is_regular_file(fs::path(SOURCE_DIR) / "examples/reguli.md"));
    for (const Program& p : programs())
        for (const std::string& problem : check_statement(p.name))
            ADD_FAILURE() << "examples/" << p.name << ": " << problem;
}

} // namespace

namespace {

// A statement's text with every run of whitespace, line breaks too, one space.
std::string flowing(const std::string& text) {
    std::string s;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            s += c;
        else if (!s.empty() && s.back() != ' ')
            s += ' ';
    return s;
}

// Each statement states the evaluator's limit rule (limite.h), in one sentence.
TEST(Statements, LimitsAsTheEvaluatorSetsThem) {
    const std::regex rule("Limita de timp: ([0-9]+) s de procesor pe test \\(sau de ([0-9]+) ori "
                          "timpul modelului, dacă e mai mult; pentru o soluție în Pascal, de "
                          "([0-9]+) ori, iar în Python 3, de ([0-9]+) de ori\\); limita de "
                          "memorie: ([0-9]+) MB \\(sau (dublul|triplul) memoriei modelului, dacă "
                          "e mai mult\\)\\.");
    for (const Program& p : programs()) {
        const std::string text =
            flowing(read_file(std::string(SOURCE_DIR) + "/examples/" + p.name + "/enunt.md"));
        std::smatch m;
        if (!std::regex_search(text, m, rule)) {
            ADD_FAILURE() << "examples/" << p.name << "/enunt.md states no limit rule";
            continue;
        }
        EXPECT_EQ(std::stod(m[1]), DEFAULT_SECONDS) << p.name;
        EXPECT_EQ(std::stoi(m[2]), TIME_FACTOR) << p.name;
        EXPECT_EQ(std::stoi(m[3]), TIME_FACTOR * time_factor(Kind::pascal)) << p.name;
        EXPECT_EQ(std::stoi(m[4]), TIME_FACTOR * time_factor(Kind::python)) << p.name;
        EXPECT_EQ(std::stoll(m[5]), DEFAULT_MB) << p.name;
        EXPECT_EQ(m[6] == "dublul" ? 2 : 3, MEMORY_FACTOR) << p.name;
    }
}

} // namespace
