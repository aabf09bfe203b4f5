// evaluator --asemanari: the pairs of solutions that look alike, on fixtures of two exercises,
// each a correct solution: copies (renamed variables, moved functions, other comments; and one
// with statements of its own as well) and solutions written apart, some with the same idea.
#include "fisiere.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rulare::read_file;

namespace {

// Ends in a slash, so callers append an exercise's folder and a file name directly.
const std::string FIXTURES = std::string(SOURCE_DIR) + "/tests/solutii/asemanari/";

// The fixtures of an exercise, each under its name in the working directory.
Files fixtures(const std::string& exercise, const std::vector<std::string>& names) {
    Files files;
    // The key is the bare name and the folder only serves the reading, so the evaluator's
    // arguments and its expected output can use short names. A name given twice would collapse
    // into one entry.
    for (const std::string& name : names)
        files[name] = read_file(FIXTURES + exercise + "/" + name);
    return files;
}

// Seven sources make 7 * 6 / 2 = 21 pairs, the count the expected reports end with. The order
// matters too: in the expected lines the two names of a pair stand in the order of this list, so
// moving an entry can swap them.
const std::vector<std::string> ZONES = {
    "dfs_recursiv.cpp", "copie_dfs.cpp",    "bfs_coada.cpp",       "copie_bfs_schimbata.cpp",
    "reuniune.c",       "dfs_directii.cpp", "stiva_explicita.cpp",
};
// ZONES without its two copies: five sources, so 5 * 4 / 2 = 10 pairs.
const std::vector<std::string> ZONES_APART = {"dfs_recursiv.cpp", "bfs_coada.cpp", "reuniune.c",
                                              "dfs_directii.cpp", "stiva_explicita.cpp"};
// Seven sources again, hence 21 pairs; an added or removed source changes that number in the
// expected report.
const std::vector<std::string> LIST = {
    "lista_nod.cpp",     "copie_lista.cpp",        "malloc.c", "recursiv.cpp", "vector.cpp",
    "tablou_noduri.cpp", "copie_tablou_mutata.cpp"};

// One run of the evaluator: its words are the exercise, the sources and then `after`, and the
// whole output and the exit status are compared exactly.
struct Row {
    const char* name;
    std::string exercise;
    std::vector<std::string> sources;
    std::vector<std::string> after; // the words after the sources
    std::string out;
    // 1 when at least one pair reaches the share, 0 when none does.
    int status;
};

// The same fixtures are run at several shares, so the cases pin both the percentages and the cut.
// The pair at 54% is listed at the default of 40 and gone at 60, while the number of pairs
// compared stays 21.
TEST(Asemanari, CopiesNamedAndSolutionsWrittenApartNot) {
    const std::vector<std::string> list_apart = {"lista_nod.cpp", "malloc.c", "recursiv.cpp",
                                                 "vector.cpp", "tablou_noduri.cpp"};
    // Percentages are padded to three characters, so " 54%" lines up under "100%". The closing
    // line has three forms: "Nicio pereche" for none, "o pereche" for one and a number with
    // "perechi" for more.
    const Row rows[] = {
        {"the copy and the edited copy, at the default share",
         "imagine_zone",
         ZONES,
         {"--asemanari"},
         "100%  dfs_recursiv.cpp  copie_dfs.cpp\n"
         " 54%  bfs_coada.cpp  copie_bfs_schimbata.cpp\n"
         "Se aseamana in proportie de cel putin 40%: 2 perechi (perechi comparate: 21).\n",
         1},
        {"the copy alone above a higher share",
         "imagine_zone",
         ZONES,
         {"--asemanari", "60"},
         "100%  dfs_recursiv.cpp  copie_dfs.cpp\n"
         "Se aseamana in proportie de cel putin 60%: o pereche (perechi comparate: 21).\n",
         1},
        {"every pair that shares a run, the largest first",
         "imagine_zone",
         ZONES,
         {"--asemanari", "1"},
         "100%  dfs_recursiv.cpp  copie_dfs.cpp\n"
         " 54%  bfs_coada.cpp  copie_bfs_schimbata.cpp\n"
         " 19%  copie_bfs_schimbata.cpp  dfs_directii.cpp\n"
         " 18%  bfs_coada.cpp  dfs_directii.cpp\n"
         "Se aseamana in proportie de cel putin 1%: 4 perechi (perechi comparate: 21).\n",
         1},
        {"written apart, two of them with the same search",
         "imagine_zone",
         ZONES_APART,
         {"--asemanari"},
         "Nicio pereche nu se aseamana in proportie de cel putin 40% (perechi comparate: 10).\n",
         0},
        {"the short list: its copies, one with its function moved after main",
         "lista_inversa",
         LIST,
         {"--asemanari"},
         "100%  lista_nod.cpp  copie_lista.cpp\n"
         " 80%  tablou_noduri.cpp  copie_tablou_mutata.cpp\n"
         "Se aseamana in proportie de cel putin 40%: 2 perechi (perechi comparate: 21).\n",
         1},
        {"the short list written apart",
         "lista_inversa",
         list_apart,
         {"--asemanari", "10"},
         "Nicio pereche nu se aseamana in proportie de cel putin 10% (perechi comparate: 10).\n",
         0},
    };
    for (const Row& row : rows) {
        Options options;
        options.args = {row.exercise};
        options.args.insert(options.args.end(), row.sources.begin(), row.sources.end());
        // The option goes after the sources, with its share, when there is one, as the last word.
        options.args.insert(options.args.end(), row.after.begin(), row.after.end());
        const Result r = run("evaluator", fixtures(row.exercise, row.sources), "", options);
        // These checks don't stop the loop, so one wrong case still lets the later ones run; the
        // row's name tells which one failed.
        EXPECT_EQ(r.out, row.out) << row.name;
        EXPECT_EQ(r.err, "") << row.name;
        EXPECT_EQ(r.status, row.status) << row.name;
    }
}

// The tool sees copies under names of its own: sources of the same name in two folders, a name
// that would be its separator or an option, and names with spaces and diacritics are told apart
// by the paths as typed; the working directory is left as it was.
TEST(Asemanari, PathsAsTypedNeverReachTheTool) {
    // Read directly, not through fixtures(), since here the keys must be paths in subfolders.
    // `copied` and `copy` are the pair the short list reports at 100%; `apart` is written to two
    // paths, so those two files are identical.
    const std::string copied = read_file(FIXTURES + "lista_inversa/lista_nod.cpp"),
                      copy = read_file(FIXTURES + "lista_inversa/copie_lista.cpp"),
                      apart = read_file(FIXTURES + "lista_inversa/vector.cpp");
    const Files files = {{"elevi/ana/main.cpp", copied},
                         {"elevi/dan/main.cpp", apart},
                         {"elevi/-p Ștefan/main.cpp", copy},
                         {"elevi/|/-S.cpp", apart}};
    Options options;
    // Four sources give 4 * 3 / 2 = 6 pairs, of which only the two made alike are expected at 40%
    // or more.
    options.args = {"lista_inversa",      "elevi/ana/main.cpp",
                    "elevi/dan/main.cpp", "elevi/-p Ștefan/main.cpp",
                    "elevi/|/-S.cpp",     "--asemanari"};
    const Result r = run("evaluator", files, "", options);
    EXPECT_EQ(r.out, "100%  elevi/ana/main.cpp  elevi/-p Ștefan/main.cpp\n"
                     "100%  elevi/dan/main.cpp  elevi/|/-S.cpp\n"
                     "Se aseamana in proportie de cel putin 40%: 2 perechi (perechi comparate: "
                     "6).\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
    Files left;
    // The result also lists folders, with names ending in a slash, which `files` doesn't have.
    // Without them the comparison shows a file that was added, removed or changed.
    for (const auto& [name, bytes] : r.files)
        if (name.back() != '/')
            left[name] = bytes;
    EXPECT_EQ(left, files);
}

// Each command must be refused with status 2, nothing on standard output, and its own message
// followed by the line about --help. The shares 0 and 101 lie just outside the accepted range, 1
// to 100.
TEST(Asemanari, WrongCommands) {
    const Files two = fixtures("lista_inversa", {"lista_nod.cpp", "vector.cpp"});
    const struct {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"lista_inversa", "lista_nod.cpp", "--asemanari"},
         "evaluator: --asemanari cere cel putin doua surse\n"},
        {{"lista_inversa", "lista_nod.cpp", "vector.cpp", "--asemanari", "0"},
         "evaluator: --asemanari cere un numar intre 1 si 100\n"},
        {{"lista_inversa", "lista_nod.cpp", "vector.cpp", "--asemanari", "101"},
         "evaluator: --asemanari cere un numar intre 1 si 100\n"},
        {{"lista_inversa", "lista_nod.cpp", "vector.cpp", "lipsa.cpp", "--asemanari"},
         "evaluator: nu exista solutia \"lipsa.cpp\"\n"},
        {{"lista_inversa", "lista_nod.cpp", "elevi", "--asemanari"},
         "evaluator: \"elevi\" nu este o sursa (.cpp, .c, .pas, .py): --asemanari compara "
         "surse\n"},
        {{"lista_inversa", "lista_nod.cpp", "a.out", "--asemanari"},
         "evaluator: \"a.out\" nu este o sursa (.cpp, .c, .pas, .py): --asemanari compara "
         "surse\n"},
    };
    for (const auto& row : rows) {
        Files files = two;
        // This makes "elevi" an existing folder, and the next entry makes "a.out" an existing
        // file, so both are refused for not being sources, not for being absent. "lipsa.cpp" is
        // never created.
        files["elevi/x.cpp"] = "int main() {}\n";
        // The literal is split because a hex escape takes in every hex digit after it: unsplit,
        // the E of "ELF" would become part of the escape.
        files["a.out"] = "\x7f"
                         "ELF";
        Options options;
        options.args = row.args;
        const Result r = run("evaluator", files, "", options);
        EXPECT_EQ(r.err, row.err + "(evaluator --help arata utilizarea)\n") << row.args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, 2);
    }
}

// Without similarity-tester the comparison is not made, and the line says what to install.
TEST(Asemanari, WithoutTheTool) {
    Options options;
    options.args = {"lista_inversa", "lista_nod.cpp", "vector.cpp", "--asemanari"};
    // The search path names only this folder, so sim_c++ isn't found even on a machine that has it
    // installed.
    options.env = {"PATH=/nicaieri"};
    const Result r =
        run("evaluator", fixtures("lista_inversa", {"lista_nod.cpp", "vector.cpp"}), "", options);
    EXPECT_EQ(r.err, "evaluator: lipseste programul sim_c++ (pachetul similarity-tester)\n");
    EXPECT_EQ(r.out, "");
    // Distinct from 1, pairs found, and 2, a wrong command, so a caller can tell that no
    // comparison took place.
    EXPECT_EQ(r.status, 3);
}

} // namespace
