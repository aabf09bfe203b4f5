// The exercise list, exercitii.txt, against the other places that name an exercise or its files:
// the folders of src/ and examples/, each program's own constants, its examples' files and the
// README's tables. A fact changed in one place and not in the list fails here.
#include "fisiere.h"
#include "harness.h"
#include "rulare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using rulare::read_file;

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE = SOURCE_DIR;

std::vector<std::string> sorted_names() {
    std::vector<std::string> names;
    for (const Program& p : programs())
        names.push_back(p.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> folders_of(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Exercitii, NamesTheFoldersOfSrcAndExamples) {
    EXPECT_EQ(folders_of(SOURCE / "src"), sorted_names());
    EXPECT_EQ(folders_of(SOURCE / "examples"), sorted_names());
}

// The string constants of a program's source, `const char* const NAME = "value";`, by name.
std::map<std::string, std::string> constants(const fs::path& folder) {
    const std::string start = "const char* const ";
    std::map<std::string, std::string> found;
    for (const auto& file : fs::directory_iterator(folder)) {
        std::ifstream in(file.path());
        for (std::string line; std::getline(in, line);) {
            const size_t equals = line.find(" = \"");
            if (line.rfind(start, 0) != 0 || equals == std::string::npos ||
                line.size() < equals + 6 || line.compare(line.size() - 2, 2, "\";") != 0)
                continue;
            found[line.substr(start.size(), equals - start.size())] =
                line.substr(equals + 4, line.size() - equals - 6);
        }
    }
    return found;
}

// Each program names itself (NUME) and its task files (INTRARE, IESIRE) as the list does, and has
// no INTRARE when it reads the keyboard, no IESIRE when it writes the console.
TEST(Exercitii, AgreesWithEachProgramsConstants) {
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        std::map<std::string, std::string> found = constants(SOURCE / "src" / p.name);
        std::map<std::string, std::string> expected = {{"NUME", p.name}};
        if (!p.input.empty())
            expected["INTRARE"] = p.input;
        if (!p.output.empty())
            expected["IESIRE"] = p.output;
        for (const char* name : {"NUME", "INTRARE", "IESIRE"}) {
            const auto is = found.find(name);
            const auto should = expected.find(name);
            EXPECT_EQ(is == found.end() ? "(none)" : is->second,
                      should == expected.end() ? "(none)" : should->second)
                << name;
        }
    }
}

// Every example of an exercise holds its task file or the typed input (tastatura.txt) and its
// output file or the console (consola.txt), and nothing else beside the statement.
TEST(Exercitii, AgreesWithTheExamples) {
    for (const Program& p : programs()) {
        const std::set<std::string> expected = {p.input.empty() ? "tastatura.txt" : p.input,
                                                p.output.empty() ? "consola.txt" : p.output};
        for (const std::string& dir : example_folders(p.name)) {
            std::set<std::string> files;
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file() && entry.path().filename() != "enunt.md")
                    files.insert(entry.path().filename().string());
            EXPECT_EQ(files, expected) << dir;
        }
    }
}

// The cells of the rows of the README's table under `header`, each without its spaces.
std::vector<std::vector<std::string>> table(const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = lines_of(read_file((SOURCE / "README.md").string()));
    auto at = std::find(lines.begin(), lines.end(), header);
    if (at == lines.end() || ++at == lines.end())
        return rows;
    for (++at; at != lines.end() && at->rfind("| ", 0) == 0; ++at) {
        std::vector<std::string> cells;
        for (size_t from = 2, bar; (bar = at->find(" |", from)) != std::string::npos;
             from = bar + 3)
            cells.push_back(at->substr(from, bar - from));
        rows.push_back(cells);
    }
    return rows;
}

// The README's tables of statements and of programs have one row for each exercise, in the
// list's order, and the second names the same task files.
TEST(Exercitii, AgreesWithTheReadme) {
    const auto statements = table("| exercițiu | enunțul | pe scurt |");
    const auto described = table("| program | reads | writes | what it computes | limits |");
    ASSERT_EQ(statements.size(), programs().size());
    ASSERT_EQ(described.size(), programs().size());
    for (size_t k = 0; k < programs().size(); k++) {
        const Program& p = programs()[k];
        ASSERT_GE(statements[k].size(), 2u);
        EXPECT_EQ(statements[k][0], "`" + p.name + "`");
        EXPECT_EQ(statements[k][1], "[enunt.md](examples/" + p.name + "/enunt.md)");
        ASSERT_GE(described[k].size(), 3u);
        EXPECT_EQ(described[k][0], "`" + p.name + "`");
        if (p.input.empty())
            EXPECT_EQ(described[k][1].find('`'), std::string::npos) << p.name << " reads typing";
        else
            EXPECT_EQ(described[k][1], "`" + p.input + "`");
        EXPECT_EQ(described[k][2], p.output.empty() ? "console" : "`" + p.output + "`");
    }
}

} // namespace
