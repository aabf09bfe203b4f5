// Every program is one file that shares no source, so the helpers that several programs need
// are copies. A copy must be the same text everywhere, so that a fix made in one is made in all.
#include "harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string MARKER = "// ---- plumbing ----";

// The helpers defined after the plumbing marker of one source, by name, each with the comment
// above it: from its first comment line to the closing brace in column 0.
std::map<std::string, std::string> helpers(const fs::path& source) {
    std::ifstream in(source);
    std::string line;
    bool plumbing = false;
    std::map<std::string, std::string> found;
    std::string text, name;
    while (std::getline(in, line)) {
        if (line == MARKER) {
            plumbing = true;
            continue;
        }
        if (!plumbing || (text.empty() && line.empty()))
            continue;
        text += line + "\n";
        if (name.empty() && line.find('(') != std::string::npos && line.rfind("//", 0) != 0) {
            const std::string head = line.substr(0, line.find('('));
            name = head.substr(head.find_last_of(" *&") + 1);
        }
        if (line == "}") {
            found[name] = text;
            text.clear();
            name.clear();
        }
    }
    return found;
}

// The comment that opens the declarations of the helpers near the top of a source.
const std::string DECLARATIONS = "// The plumbing, described where it is defined at the end of the "
                                 "file, in the same text in\n// every program that has it.\n";

// Each helper is described once, by the comment over its definition, which is part of the copy.
// Its declaration near the top carries no comment of its own, which no check would keep in step
// with the one below: the only comment right above a declaration is the opening one.
TEST(Copies, EachHelperIsDescribedOnceAboveItsDefinition) {
    for (const auto& folder : fs::directory_iterator(fs::path(SOURCE_DIR) / "src"))
        for (const auto& file : fs::directory_iterator(folder.path())) {
            std::ifstream in(file.path());
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line) && line != MARKER;)
                lines.push_back(line);
            for (const auto& [name, text] : helpers(file.path())) {
                EXPECT_EQ(text.rfind("//", 0), 0u)
                    << "the copy of " << name << " in " << file.path() << " has no comment";
                // The definition's first line, with ";" for " {".
                size_t start = 0;
                while (text.compare(start, 2, "//") == 0)
                    start = text.find('\n', start) + 1;
                const std::string head = text.substr(start, text.find('\n', start) - start);
                const std::string declaration = head.substr(0, head.size() - 2) + ";";
                size_t declared = 0;
                for (size_t i = 0; i < lines.size(); i++) {
                    if (lines[i] != declaration)
                        continue;
                    declared++;
                    std::string comment;
                    for (size_t k = i; k > 0 && lines[k - 1].rfind("//", 0) == 0; k--)
                        comment = lines[k - 1] + "\n" + comment;
                    EXPECT_TRUE(comment.empty() || comment == DECLARATIONS)
                        << "the declaration of " << name << " in " << file.path()
                        << " has a comment of its own:\n"
                        << comment;
                }
                EXPECT_EQ(declared, 1u) << "the declarations of " << name << " in " << file.path()
                                        << ", as \"" << declaration << "\"";
            }
        }
}

TEST(Copies, AreTheSame) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> copies;
    size_t sources = 0;
    for (const auto& folder : fs::directory_iterator(fs::path(SOURCE_DIR) / "src"))
        for (const auto& file : fs::directory_iterator(folder.path())) {
            sources++;
            const auto found = helpers(file.path());
            EXPECT_FALSE(found.empty()) << file.path() << " has no " << MARKER;
            for (const auto& [name, text] : found)
                copies[name].push_back({file.path().parent_path().filename().string(), text});
        }
    EXPECT_EQ(sources, programs().size()) << "one source file for each program";
    EXPECT_GT(copies.size(), 5u);
    for (const auto& [name, where] : copies)
        for (const auto& [program, text] : where)
            EXPECT_EQ(text, where.front().second)
                << "the copy of " << name << " in " << program << " differs from the one in "
                << where.front().first;
}

} // namespace
