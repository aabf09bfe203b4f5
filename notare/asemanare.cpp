/*
 * Compares sources by running an external similarity program on copies of them and parsing the
 * text it prints. Both comparisons take the same path: a temporary folder, the copies written into
 * it under numbered names, the tool run there under limits, then its output read line by line. The
 * numbers in the copies' names lead from a line of output back to the source it speaks of. Errors
 * travel as strings, "" meaning success, and the first one ends the comparison; the folder is
 * removed on those early returns too.
 */
#include "asemanare.h"

#include "exercitii.h"
#include "fisiere.h"
#include "rulare.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

namespace notare {

using rulare::Limits;
using rulare::Outcome;
using rulare::read_file;
using rulare::runner_failure;
using rulare::spawn;
using rulare::write_file;

namespace fs = std::filesystem;

namespace {

// The largest source compared: the judge's own cap on a source is below it.
constexpr size_t MOST_BYTES = 1 << 20;

// The tool found on the PATH, as a shell would; "" when it is not there.
std::string on_path(const std::string& command) {
    // An unset PATH falls back to two usual folders; an empty entry between colons is skipped.
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / command).c_str(), X_OK) == 0)
            return (fs::path(dir) / command).string();
    return "";
}

// The extension the tool reads a language's copies under.
std::string extension_of(const std::string& language) {
    // Python and unknown languages share ".txt", in step with similarity_tool, which gives them
    // sim_text.
    if (language == "cpp" || language == "c" || language == "pas")
        return "." + language;
    return ".txt";
}

// A folder of this comparison alone, removed when it ends.
struct Folder {
    // Stays "" when the folder could not be made, so callers check it before writing anything.
    std::string path;
    explicit Folder(const std::string& root) {
        // mkdtemp replaces the X's in place, so it needs a string it may change; an empty root
        // means /tmp.
        std::string name = (fs::path(root.empty() ? "/tmp" : root) / "asemanari-XXXXXX").string();
        if (mkdtemp(name.data()))
            path = name;
    }
    ~Folder() {
        // With an error_code, a failed removal is ignored instead of throwing out of a destructor,
        // which would end the program.
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    // Two objects with one path would both remove it, the first while the other may still be using
    // it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

// Runs the tool on the copies named `files` in `dir`; its output, or "" with `error` set.
std::string run_tool(const std::string& tool, const std::vector<std::string>& options,
                     const std::vector<std::string>& files, const std::string& dir,
                     std::string& error) {
    const std::string program = on_path(tool);
    if (program.empty()) {
        error = "lipseste programul " + tool + " (pachetul similarity-tester)";
        return "";
    }
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), files.begin(), files.end());
    // One minute, 1 GB of resident memory and 64 MB of written output.
    Limits limits;
    limits.seconds = 60;
    limits.resident_bytes = 1ll << 30;
    limits.write_bytes = 64ll << 20;
    // Both files go away with the folder, and their names cannot clash with the copies', which
    // start with a number.
    const std::string out = dir + "/rezultat.txt", err = dir + "/erori.txt";
    const Outcome o = spawn(argv, dir, "", out, err, limits);
    if (!runner_failure(o).empty()) {
        error = tool + ": " + runner_failure(o);
        return "";
    }
    // Checked before the exit code, so that a limit passed is reported as such and not as a plain
    // failure of the tool.
    if (o.timed_out || o.memory_cap || o.wrote_too_much) {
        error = tool + " a depasit limita de " +
                (o.timed_out    ? std::string("timp")
                 : o.memory_cap ? "memorie"
                                : "scriere");
        return "";
    }
    if (o.exit_code != 0) {
        // The message keeps the first line of the tool's errors; without a line end, find gives
        // npos and the whole text stays.
        std::string why = read_file(err);
        why = why.substr(0, why.find('\n'));
        error = tool + " s-a oprit cu eroare" + (why.empty() ? "" : ": " + why);
        return "";
    }
    return read_file(out);
}

// Writes the copies of `sources` (their indexes in `chosen`) as 1.EXT, 2.EXT, ... in `dir`.
std::string write_copies(const std::vector<AlikeSource>& sources, const std::vector<size_t>& chosen,
                         const std::string& dir, std::vector<std::string>& names) {
    // names[k] belongs to sources[chosen[k]]. Numbering starts at 1, which leaves 0 to mean "no
    // copy" in copy_number.
    for (size_t k = 0; k < chosen.size(); k++) {
        const AlikeSource& s = sources[chosen[k]];
        if (s.text.size() > MOST_BYTES)
            return s.name + " are mai mult de 1 MB; nu se compara";
        names.push_back(std::to_string(k + 1) + extension_of(s.language));
        if (!write_file(dir + "/" + names.back(), s.text))
            return "nu se poate scrie copia sursei " + s.name + " in " + dir;
    }
    return "";
}

// The place among the copies of a copy's fixed name, e.g. 3 for "3.cpp"; 0 for none.
size_t copy_number(const std::string& name) {
    // strtoul stops at the first character that is not a digit, and gives 0 when there are no
    // digits at all.
    return static_cast<size_t>(std::strtoul(name.c_str(), nullptr, 10));
}

} // namespace

std::string source_language(const std::string& path) {
    // The one decision of a file's language, the grading's.
    const Kind kind = kind_of(path);
    return kind == Kind::program ? "" : key_of(kind);
}

std::string similarity_tool(const std::string& language) {
    if (language == "cpp")
        return "sim_c++";
    if (language == "c")
        return "sim_c";
    if (language == "pas")
        return "sim_pasc";
    return "sim_text";
}

std::string alike_pairs(const std::vector<AlikeSource>& sources, int threshold,
                        const std::string& scratch_root, std::vector<AlikePair>& pairs) {
    // To be read only after a "" return: when a later group fails, the pairs of earlier groups are
    // already in the list, unsorted.
    pairs.clear();
    // C and C++ are compared together, by the C++ tool when one of them is C++.
    std::map<std::string, std::vector<size_t>> groups;
    for (size_t k = 0; k < sources.size(); k++) {
        const std::string& l = sources[k].language;
        // The keys also serve as languages for similarity_tool, where "text" falls through to
        // sim_text.
        groups[l == "c" || l == "cpp" ? "c" : l == "pas" ? "pas" : "text"].push_back(k);
    }
    for (const auto& [family, chosen] : groups) {
        if (chosen.size() < 2)
            continue;
        std::string tool = similarity_tool(family);
        for (size_t k : chosen)
            if (sources[k].language == "cpp")
                tool = similarity_tool("cpp");
        // Made anew for each group, because the copies of each are numbered from 1 again.
        const Folder folder(scratch_root);
        if (folder.path.empty())
            return "nu se poate crea un director temporar in " + scratch_root;
        std::vector<std::string> names;
        std::string error = write_copies(sources, chosen, folder.path, names);
        if (!error.empty())
            return error;
        // -p: shares; -e: each pair on its own; -a: both ways; -T: no header on the files.
        const std::string out =
            run_tool(tool, {"-p", "-e", "-a", "-T", "-t", "1"}, names, folder.path, error);
        if (!error.empty())
            return error;
        // Keyed by the smaller place, then the larger, so that the two lines of a pair, one for
        // each direction, meet in one entry.
        std::map<std::pair<size_t, size_t>, AlikePair> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            char a[64], b[64];
            int share = 0;
            // "3.cpp consists for 80 % of 1.cpp material" gives a = "3.cpp", share = 80, b =
            // "1.cpp"; a line of another form is passed over. The width 63 leaves room for the
            // final zero.
            if (std::sscanf(line.c_str(), "%63s consists for %d %% of %63s material", a, &share,
                            b) != 3)
                continue;
            const size_t x = copy_number(a), y = copy_number(b);
            // The range check protects the indexing of `chosen` below; a copy matched with itself
            // is no pair.
            if (x < 1 || y < 1 || x > chosen.size() || y > chosen.size() || x == y)
                continue;
            // With chosen = {0, 2, 5}, that line gives x = 3, y = 1, so i = 5, j = 0: the entry is
            // {0, 5} and 80 goes to second_in_first. A direction the tool does not print stays 0.
            const size_t i = chosen[x - 1], j = chosen[y - 1];
            AlikePair& p = found[{std::min(i, j), std::max(i, j)}];
            p.first = std::min(i, j);
            p.second = std::max(i, j);
            (i == p.first ? p.first_in_second : p.second_in_first) = share;
            p.share = std::max(p.first_in_second, p.second_in_first);
        }
        for (const auto& [key, p] : found)
            if (p.share >= threshold)
                pairs.push_back(p);
    }
    // The places break ties, so the order does not depend on how the groups were walked.
    std::sort(pairs.begin(), pairs.end(), [](const AlikePair& a, const AlikePair& b) {
        if (a.share != b.share)
            return a.share > b.share;
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return "";
}

std::string matched_parts(const AlikeSource& first, const AlikeSource& second,
                          const std::string& scratch_root, std::vector<MatchedPart>& parts) {
    parts.clear();
    const Folder folder(scratch_root);
    if (folder.path.empty())
        return "nu se poate crea un director temporar in " + scratch_root;
    std::vector<std::string> names;
    std::string error = write_copies({first, second}, {0, 1}, folder.path, names);
    if (!error.empty())
        return error;
    // C with C++ goes to the C++ tool; otherwise the first source's language decides for both.
    const bool cpp = first.language == "cpp" || second.language == "cpp";
    const std::string tool = similarity_tool(cpp ? "cpp" : first.language);
    // -n: the parts by their lines; -S with "/": the first compared with the second only.
    const std::string out = run_tool(tool, {"-n", "-T", "-S", "-w", "200"},
                                     {names[0], "/", names[1]}, folder.path, error);
    if (!error.empty())
        return error;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        MatchedPart p;
        char a[64], b[64];
        if (std::sscanf(line.c_str(), "%63[^:]: line %d-%d |%63[^:]: line %d-%d [%d]", a,
                        &p.first_from, &p.first_to, b, &p.second_from, &p.second_to,
                        &p.tokens) != 7)
            continue;
        if (std::string(a) == names[0] && std::string(b) == names[1])
            parts.push_back(p);
    }
    // Stable, so parts with equally many tokens keep the tool's order.
    std::stable_sort(parts.begin(), parts.end(), [](const MatchedPart& a, const MatchedPart& b) {
        return a.tokens > b.tokens;
    });
    return "";
}

} // namespace notare
