/*
 * Stores a failing test as a folder that can be run again by itself: the input, the expected
 * answer in asteptat/, what the solution gave in primit/, and the script relua.sh. `keep` builds
 * that folder for one test, while `keep_program` puts the compiled solution one level above, where
 * the script looks for it, so `where` has to be a direct subfolder of `kept`. `check_kept_place`
 * belongs before the grading, and `forget_kept` before new tests are kept, as it removes the testK
 * folders there.
 */
#include "pastrare.h"

#include "executie.h"
#include "fisiere.h"

#include <unistd.h>

namespace notare {

namespace fs = std::filesystem;

namespace {

// The program a kept test's relua.sh runs, kept in the solution's folder beside its tests.
const char* const KEPT_PROGRAM = "solutie";

// A one-line script that runs the solution's kept program again on the kept test, in its folder.
std::string rerun_script(const Expected& e, const Exercise& exercise) {
    // An empty typed input is read from /dev/null, so that a program which reads anyway meets the
    // end of input instead of waiting at the terminal; `write_test` makes no tastatura.txt in that
    // case.
    const std::string typed = !exercise.input.empty() ? ""
                              : e.test.typed.empty()  ? " < /dev/null"
                                                      : " < tastatura.txt";
    return std::string("#!/bin/sh\ncd \"$(dirname \"$0\")\" && exec ../") + KEPT_PROGRAM + typed +
           "\n";
}

// The test's input files, its typed input and the expected output, in a fresh folder.
void write_test(const fs::path& where, const Expected& e, const std::string& answer_name) {
    // A folder left from an earlier run goes first, or its files would mix with the new ones.
    fs::remove_all(where);
    fs::create_directories(where / "asteptat");
    fs::create_directories(where / "primit");
    for (const auto& [name, text] : e.test.files)
        write_or_fail(where / name, text);
    if (!e.test.typed.empty())
        write_or_fail(where / "tastatura.txt", e.test.typed);
    write_or_fail(where / "asteptat" / answer_name, e.answer);
}

} // namespace

void forget_kept(const fs::path& kept, int only) {
    if (kept.empty() || !fs::is_directory(kept))
        return;
    for (const auto& entry : fs::directory_iterator(kept)) {
        const std::string name = entry.path().filename().string();
        // `test12` matches; `test` alone and `test1a` stay, as the rest of the name must be
        // digits.
        if (name.size() > 4 && name.compare(0, 4, "test") == 0 &&
            name.find_first_not_of("0123456789", 4) == std::string::npos &&
            (only == 0 || name == "test" + std::to_string(only)))
            fs::remove_all(entry.path());
    }
    // With evaluare/ana/suma left empty, suma goes, then ana if it holds nothing else; evaluare
    // has no parent path, so the first folder of a relative path stays.
    for (fs::path dir = kept; dir.has_parent_path() && fs::is_empty(dir); dir = dir.parent_path())
        fs::remove(dir);
}

std::string cut_note(const CutFile& file) {
    return "primit/" + file.name + " pastreaza doar primii " + std::to_string(KEPT_CAP) +
           " octeti din " + std::to_string(file.size);
}

std::vector<CutFile> keep(const fs::path& where, const Expected& e, const Exercise& exercise,
                          const Ran& ran, VerdictKind kind) {
    const std::string answer_name = exercise.output.empty() ? "consola.txt" : exercise.output;
    write_test(where, e, answer_name);
    std::vector<CutFile> cut;
    // The size noted is the one before the cut, so that the report can tell how much was written.
    const auto received = [&](const std::string& name, const std::string& text) {
        write_or_fail(where / "primit" / name, text.substr(0, KEPT_CAP));
        if (text.size() > KEPT_CAP)
            cut.push_back({name, text.size()});
    };
    if (exercise.output.empty() || ran.has_output_file)
        received(answer_name, exercise.output.empty() ? ran.out : ran.output_file);
    if (!exercise.output.empty() && !ran.out.empty())
        received("consola.txt", ran.out);
    if (!ran.err.empty())
        received("erori.txt", ran.err);
    // The output may have been written under another name, so the files left behind show what the
    // solution made instead.
    if (kind == VerdictKind::missing)
        for (const auto& [name, text] : ran.left_files) {
            if (fs::path(name).has_parent_path())
                fs::create_directories(where / "primit" / fs::path(name).parent_path());
            received(name, text);
        }
    write_or_fail(where / "relua.sh", rerun_script(e, exercise));
    fs::permissions(where / "relua.sh", fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
    if (!cut.empty()) {
        std::string text;
        for (const CutFile& file : cut)
            text += cut_note(file) + "\n";
        write_or_fail(where / "primit" / "taiate.txt", text);
    }
    return cut;
}

void keep_program(const std::string& program, const fs::path& kept) {
    fs::create_directories(kept);
    fs::copy_file(program, kept / KEPT_PROGRAM, fs::copy_options::overwrite_existing);
    fs::permissions(kept / KEPT_PROGRAM,
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
}

void check_kept_place(const fs::path& kept) {
    for (fs::path dir = kept;; dir = dir.parent_path()) {
        // The parent of a single relative name is empty, which stands for the current folder.
        if (dir.empty())
            dir = ".";
        const fs::file_status status = fs::status(dir);
        if (fs::exists(status)) {
            if (!fs::is_directory(status))
                throw InternalError("testele gresite nu se pot pastra in " + kept.string() + ": " +
                                    dir.string() + " este un fisier, nu un director");
            // Making an entry in a folder needs both the write and the search permission.
            if (access(dir.c_str(), W_OK | X_OK) != 0)
                throw InternalError("testele gresite nu se pot pastra in " + kept.string() + ": " +
                                    dir.string() + " nu poate fi scris");
            return;
        }
        // Without this the loop would not end: the parent of `.` is empty and becomes `.` again.
        if (dir == ".")
            throw InternalError("directorul curent nu mai exista");
    }
}

} // namespace notare
