// evaluator: grades a solution of one of the fifteen exercises against the model program. Each
// test runs the model and the solution in scratch directories of their own, under limits of
// time, memory and output, and compares what they wrote.
//
//     evaluator piata solutia_mea.cpp        compiles it, then grades it
//     evaluator lista_inversa ./a.out        an executable
//     evaluator fraza_cuvinte elevi/*/main.c several solutions: a summary at the end
#include "generatoare.h"
#include "izolare.h"
#include "oprire.h"
#include "raport.h"
#include "rulare.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const USAGE =
    "Utilizare: evaluator EXERCITIU SOLUTIE... [optiuni]\n"
    "      sau: evaluator EXERCITIU --enunt\n"
    "Evalueaza fiecare SOLUTIE (un fisier .cpp sau .c, care se compileaza, sau un executabil)\n"
    "a exercitiului EXERCITIU pe exemplul lui si pe teste generate, comparand-o cu programul\n"
    "model din acelasi director cu evaluatorul.\n"
    "\n"
    "Optiuni:\n"
    "  -n, --teste N       numarul de teste generate (implicit 20)\n"
    "  -s, --samanta S     samanta testelor (implicit 1; aceeasi samanta, aceleasi teste)\n"
    "  -t, --timp SEC      limita de timp de procesor pe test (implicit 1 s, sau de 3 ori\n"
    "                      timpul modelului pe acel test daca e mai mult)\n"
    "  -m, --memorie MB    limita de memorie, si a stivei (implicit 256 MB, sau de 2 ori\n"
    "                      memoria modelului daca e mai mult)\n"
    "  -e, --exact         compara octet cu octet (implicit: spatiile de la capat de rand si\n"
    "                      randurile goale de la sfarsit sunt iertate)\n"
    "  -p, --pastreaza     pastreaza fisierele fiecarui test, nu doar ale celor gresite\n"
    "      --fara-izolare  ruleaza fara sandbox (bwrap), cu drepturile utilizatorului\n"
    "      --enunt         afiseaza enuntul exercitiului, fara sa evalueze ceva\n"
    "  -h, --help          acest text\n"
    "\n"
    "Testele gresite se pastreaza in evaluare/EXERCITIU/SOLUTIE/testK/. Fiecare rulare (si\n"
    "compilarea) se face intr-un sandbox bwrap: fara retea, fara directorul personal, doar\n"
    "directorul ei de lucru poate fi scris.\n"
    "Cod de iesire: 0 daca toate testele sunt OK, 1 altfel, 2 pentru o comanda gresita sau o\n"
    "solutie care nu se poate rula, 3 pentru o eroare interna (a evaluatorului sau a\n"
    "sistemului), 128 + semnalul pentru o evaluare intrerupta (130 pentru Ctrl-C).\n";

struct Settings {
    std::string exercise;
    std::vector<std::string> solutions;
    int tests = 20;
    unsigned seed = 1;
    double seconds = 0;      // 0: from the model's time
    long long memory_mb = 0; // 0: from the model's peak
    bool exact = false;
    bool keep_all = false;
    bool isolated = true;
    bool statement = false; // only print the statement
};

// The folder of an exercise's statement and example. The one place that knows where they are.
fs::path exercise_folder(const std::string& exercise) {
    return fs::path(EXAMPLES_DIR) / exercise;
}

fs::path statement_file(const std::string& exercise) {
    return exercise_folder(exercise) / "enunt.md";
}

[[noreturn]] void usage_error(const std::string& message) {
    std::fprintf(stderr, "evaluator: %s\n(evaluator --help arata utilizarea)\n", message.c_str());
    std::exit(2);
}

long long number_option(const std::string& option, const char* value, long long low,
                        long long high) {
    char* end = nullptr;
    const long long x = value ? std::strtoll(value, &end, 10) : 0;
    if (!value || *value == '\0' || *end != '\0' || x < low || x > high)
        usage_error(option + " cere un numar intre " + std::to_string(low) + " si " +
                    std::to_string(high));
    return x;
}

// What a solution is: a source that gets compiled, or a program that runs as it is.
enum class Kind { cpp, c, program };

Kind kind_of(const std::string& solution) {
    const std::string extension = fs::path(solution).extension().string();
    return extension == ".cpp" ? Kind::cpp : extension == ".c" ? Kind::c : Kind::program;
}

// "" when the solution is a source or a program that can start, else why it cannot.
std::string why_not_runnable(const std::string& solution) {
    if (kind_of(solution) != Kind::program)
        return "";
    std::error_code error;
    if (fs::file_size(solution, error) == 0)
        return "fisierul e gol";
    if (access(solution.c_str(), X_OK) != 0)
        return "nu are drept de executie (chmod +x), si nu e un fisier .cpp sau .c";
    const std::string start = read_file(solution).substr(0, 4);
    if (start != "\x7f"
                 "ELF" &&
        start.compare(0, 2, "#!") != 0)
        return "nu e un executabil (ELF) si nici un script (#!), si nu e un fisier .cpp sau .c";
    return "";
}

Settings parse(int argc, char** argv) {
    Settings s;
    std::vector<std::string> words;
    for (int k = 1; k < argc; k++) {
        const std::string arg = argv[k];
        const char* value = k + 1 < argc ? argv[k + 1] : nullptr;
        if (arg == "-h" || arg == "--help") {
            std::fputs(USAGE, stdout);
            std::string line = "\nExercitii:";
            for (const std::string& name : exercise_names()) {
                if (line.size() + name.size() > 90) {
                    std::printf("%s\n", line.c_str());
                    line = "";
                }
                line += " " + name;
            }
            std::printf("%s\n", line.c_str());
            std::exit(0);
        } else if (arg == "-n" || arg == "--teste") {
            s.tests = static_cast<int>(number_option(arg, value, 0, 1000)), k++;
        } else if (arg == "-s" || arg == "--samanta") {
            s.seed = static_cast<unsigned>(number_option(arg, value, 0, 4294967295ll)), k++;
        } else if (arg == "-t" || arg == "--timp") {
            s.seconds = static_cast<double>(number_option(arg, value, 1, 3600)), k++;
        } else if (arg == "-m" || arg == "--memorie") {
            s.memory_mb = number_option(arg, value, 1, 1 << 20), k++;
        } else if (arg == "-e" || arg == "--exact") {
            s.exact = true;
        } else if (arg == "-p" || arg == "--pastreaza") {
            s.keep_all = true;
        } else if (arg == "--fara-izolare") {
            s.isolated = false;
        } else if (arg == "--enunt") {
            s.statement = true;
        } else if (!arg.empty() && arg[0] == '-') {
            usage_error("optiune necunoscuta \"" + arg + "\"");
        } else {
            words.push_back(arg);
        }
    }
    if (words.size() < (s.statement ? 1u : 2u))
        usage_error("lipseste exercitiul sau solutia");
    s.exercise = words[0];
    if (!find_exercise(s.exercise))
        usage_error("exercitiu necunoscut \"" + s.exercise + "\"");
    if (s.statement) {
        if (words.size() > 1)
            usage_error("--enunt cere doar exercitiul, fara solutie");
        return s;
    }
    s.solutions.assign(words.begin() + 1, words.end());
    std::vector<fs::path> seen;
    for (const std::string& solution : s.solutions) {
        if (!fs::is_regular_file(solution))
            usage_error("nu exista solutia \"" + solution + "\"");
        const std::string why = why_not_runnable(solution);
        if (!why.empty())
            usage_error("solutia \"" + solution + "\" nu se poate rula: " + why);
        const fs::path path = fs::absolute(solution).lexically_normal();
        if (std::find(seen.begin(), seen.end(), path) != seen.end())
            usage_error("solutia \"" + solution + "\" apare de doua ori");
        seen.push_back(path);
    }
    return s;
}

// ---- comparing ----

// The lines of a text. Exact, every byte counts, the final line break too (as a last empty
// line). Otherwise as white-diff does: the whitespace at the end of each line is forgiven, and
// so are the lines left empty at the end, whatever side they are on.
std::vector<std::string> lines(const std::string& text, bool exact) {
    std::vector<std::string> result;
    if (text.empty())
        return result;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        result.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (exact)
        return result;
    for (std::string& line : result)
        line.erase(line.find_last_not_of(" \t\r\f\v") + 1);
    while (!result.empty() && result.back().empty())
        result.pop_back();
    return result;
}

// "" when they match, else the report's line on the first line that differs, expected against
// received.
std::string difference(const std::string& expected, const std::string& received, bool exact) {
    if (exact ? expected == received : lines(expected, false) == lines(received, false))
        return "";
    const auto a = lines(expected, exact), b = lines(received, exact);
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k])
        k++;
    return line_difference(k, k < a.size() ? &a[k] : nullptr, k < b.size() ? &b[k] : nullptr);
}

// ---- running ----

// A failure of the evaluator itself or of its system, not of the solution: the grading stops.
struct InternalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reason of a failed file operation, in words.
std::string reason(int error) {
    switch (error) {
    case ENOTDIR:
    case EEXIST:
        return "pe drum e un fisier, nu un director";
    case EACCES:
    case EPERM:
        return "fara drept de scriere";
    case ENOSPC:
        return "discul e plin";
    case EROFS:
        return "sistem de fisiere doar pentru citire";
    default:
        const char* name = strerrorname_np(error);
        return name ? name : "eroarea " + std::to_string(error);
    }
}

void write_or_fail(const fs::path& path, const std::string& text) {
    errno = 0;
    if (!write_file(path.string(), text))
        throw InternalError("nu se poate scrie " + path.string() + ": " +
                            reason(errno ? errno : EIO));
}

fs::path scratch_root;
bool isolated = false; // every run in a sandbox of its own

struct Ran {
    Outcome outcome;
    std::string out, err;
    bool has_output_file = false;
    std::string output_file;
    std::map<std::string, std::string> files; // the working directory afterwards
    std::vector<std::string> left; // the names it left there besides the task files, sorted
};

// The sanitizers' settings of the caller, which a sandbox would otherwise drop: sanitizer builds
// of the models then behave the same inside it as outside.
std::vector<std::string> sanitizer_settings() {
    std::vector<std::string> env;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    return env;
}

Outcome run_checked(const std::vector<std::string>& argv, const std::string& dir,
                    const std::string& in, const std::string& out, const std::string& err,
                    Limits limits, const std::vector<std::string>& readable = {}) {
    static const std::vector<std::string> env = sanitizer_settings();
    limits.isolated = isolated;
    const Outcome o = run_program(argv, dir, in, out, err, limits, env, readable);
    if (!runner_failure(o).empty())
        throw InternalError("rularea lui " + argv[0] + " nu a pornit: " + runner_failure(o));
    return o;
}

Ran run_in_scratch(const std::string& program, const Test& test, const std::string& output,
                   const Limits& limits) {
    const fs::path dir = scratch_root / "lucru";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, text] : test.files)
        write_or_fail(dir / name, text);
    write_or_fail(scratch_root / "tastatura.txt", test.typed);
    Ran r;
    r.outcome = run_checked({program}, dir.string(), (scratch_root / "tastatura.txt").string(),
                            (scratch_root / "consola.txt").string(),
                            (scratch_root / "erori.txt").string(), limits);
    r.out = read_file(scratch_root / "consola.txt");
    r.err = read_file(scratch_root / "erori.txt");
    if (!output.empty() && fs::is_regular_file(dir / output)) {
        r.has_output_file = true;
        r.output_file = read_file(dir / output);
    }
    // A solution may have made its directory unreadable or removed it: then it left nothing.
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!test.files.count(name))
            r.left.push_back(name);
    }
    std::sort(r.left.begin(), r.left.end());
    return r;
}

std::string self_directory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? "." : self.parent_path().string();
}

// Finds a command on the PATH, as a shell would.
std::string on_path(const std::string& command) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / command).c_str(), X_OK) == 0)
            return (fs::path(dir) / command).string();
    return command;
}

// ---- grading ----

struct Expected {
    Test test;
    std::string answer; // the model's output file or console
    double seconds;     // the model's CPU time
    long long peak_kb;
};

// A solution as the report names it: its path, the shortest ending of the path that tells it
// apart from the others graded with it (its row in the summary), and the folder that keeps its
// failing tests.
struct Solution {
    std::string path, name;
    fs::path kept;
};

// The shortest ending of each path, in whole components, that no other path ends with; the
// paths all differ. Where the file names without their extension still tell the solutions
// apart, those name the folders ("ion/main" for "ion/main.cpp").
std::vector<Solution> solutions_of(const std::vector<std::string>& paths,
                                   const std::string& exercise) {
    std::vector<std::vector<std::string>> full, bare;
    for (const std::string& p : paths) {
        std::vector<std::string> parts;
        for (const fs::path& part : fs::absolute(p).lexically_normal().relative_path())
            parts.push_back(part.string());
        full.push_back(parts);
        parts.back() = fs::path(parts.back()).stem().string();
        bare.push_back(parts);
    }
    const auto ending = [](const std::vector<std::string>& parts, size_t k) {
        fs::path p;
        for (size_t j = parts.size() - std::min(k, parts.size()); j < parts.size(); j++)
            p /= parts[j];
        return p;
    };
    std::vector<fs::path> whole;
    for (const auto& parts : bare)
        whole.push_back(ending(parts, parts.size()));
    const bool stems_differ = std::all_of(whole.begin(), whole.end(), [&](const fs::path& p) {
        return std::count(whole.begin(), whole.end(), p) == 1;
    });
    const auto& keys = stems_differ ? bare : full;
    std::vector<Solution> result;
    for (size_t i = 0; i < paths.size(); i++) {
        size_t k = 1;
        for (; k < keys[i].size(); k++) {
            bool alone = true;
            for (size_t j = 0; j < paths.size(); j++)
                alone = alone && (j == i || ending(keys[j], k) != ending(keys[i], k));
            if (alone)
                break;
        }
        result.push_back({paths[i], ending(full[i], k).string(),
                          fs::path("evaluare") / exercise / ending(keys[i], k)});
    }
    return result;
}

// Removes a solution's kept tests of an earlier grading, and only those: the testK folders in
// its own folder, then the folders left empty on the way up to evaluare/.
void forget_kept(const fs::path& kept) {
    if (!fs::is_directory(kept))
        return;
    for (const auto& entry : fs::directory_iterator(kept)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(0, 4, "test") == 0 &&
            name.find_first_not_of("0123456789", 4) == std::string::npos)
            fs::remove_all(entry.path());
    }
    for (fs::path dir = kept; dir.has_parent_path() && fs::is_empty(dir); dir = dir.parent_path())
        fs::remove(dir);
}

// Fails at once, before any test runs, when the kept tests could not be written where they go.
void check_kept_place(const fs::path& kept) {
    for (fs::path dir = kept;; dir = dir.parent_path()) {
        if (dir.empty())
            dir = ".";
        const fs::file_status status = fs::status(dir);
        if (fs::exists(status)) {
            if (!fs::is_directory(status))
                throw InternalError("testele gresite nu se pot pastra in " + kept.string() + ": " +
                                    dir.string() + " este un fisier, nu un director");
            if (access(dir.c_str(), W_OK | X_OK) != 0)
                throw InternalError("testele gresite nu se pot pastra in " + kept.string() + ": " +
                                    dir.string() + " nu poate fi scris");
            return;
        }
        if (dir == ".")
            throw InternalError("directorul curent nu mai exista");
    }
}

std::string mb(long long kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", kb / 1024.0);
    return text;
}

// What a solution wrote is kept up to this size, so that a runaway writer cannot fill the disk;
// the test's own files are kept whole, as rerunning it needs them.
const size_t KEPT_CAP = 1 << 20;

// Keeps a failing test; returns a note for each file of the solution that was cut.
std::vector<std::string> keep(const fs::path& where, const Expected& e, const Exercise& exercise,
                              const Ran& ran) {
    fs::remove_all(where);
    fs::create_directories(where / "asteptat");
    fs::create_directories(where / "primit");
    for (const auto& [name, text] : e.test.files)
        write_or_fail(where / name, text);
    if (!e.test.typed.empty())
        write_or_fail(where / "tastatura.txt", e.test.typed);
    const std::string answer_name = exercise.output.empty() ? "consola.txt" : exercise.output;
    write_or_fail(where / "asteptat" / answer_name, e.answer);
    std::vector<std::string> notes;
    const auto received = [&](const std::string& name, const std::string& text) {
        write_or_fail(where / "primit" / name, text.substr(0, KEPT_CAP));
        if (text.size() > KEPT_CAP)
            notes.push_back("primit/" + name + " pastreaza doar primul 1 MB din " +
                            mb(static_cast<long long>(text.size() >> 10)));
    };
    if (exercise.output.empty() || ran.has_output_file)
        received(answer_name, exercise.output.empty() ? ran.out : ran.output_file);
    if (!exercise.output.empty() && !ran.out.empty())
        received("consola.txt", ran.out);
    if (!ran.err.empty())
        received("erori.txt", ran.err);
    if (!notes.empty()) {
        std::string text;
        for (const std::string& note : notes)
            text += note + "\n";
        write_or_fail(where / "primit" / "taiate.txt", text);
    }
    return notes;
}

struct Grade {
    std::string name;
    int points = 0;
    int first_failed = 0;       // 0: none, every test was OK
    bool compile_error = false; // then no test ran
};

// Compiles a source into the scratch directory; "" when it does not compile.
std::string compile(const std::string& source, Kind kind, std::string& errors) {
    const fs::path dir = scratch_root / "compilare";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = fs::absolute(source).lexically_normal().string();
    std::vector<std::string> command =
        kind == Kind::c
            ? std::vector<std::string>{on_path("gcc"), "-std=c11", "-O2", "-o",
                                       "solutie",      path,       "-lm"}
            : std::vector<std::string>{on_path("g++"), "-std=c++17", "-O2", "-o", "solutie", path};
    Limits limits;
    limits.seconds = 120;
    const Outcome c = run_checked(command, dir.string(), "", "",
                                  (scratch_root / "compilare.txt").string(), limits, {path});
    errors = read_file(scratch_root / "compilare.txt");
    if (c.exit_code != 0 && errors.empty())
        errors = c.start_error ? "compilatorul nu porneste: " + start_failure(c) + "\n"
                               : "compilatorul s-a oprit fara mesaj\n";
    return c.exit_code == 0 ? (dir / "solutie").string() : "";
}

Grade grade(const Settings& s, const Exercise& exercise, const std::vector<Expected>& expected,
            const Solution& solution) {
    Grade g;
    g.name = solution.name;
    const fs::path& kept = solution.kept;
    std::printf("\nSolutia %s, exercitiul %s, %zu teste%s\n", shown(solution.path).c_str(),
                exercise.name.c_str(), expected.size(),
                isolated ? "" : " (fara izolare: ruleaza cu drepturile utilizatorului)");
    const fs::path statement = statement_file(exercise.name);
    if (fs::is_regular_file(statement))
        std::printf("Enuntul: %s (il afiseaza: evaluator %s --enunt)\n",
                    shown(statement.string()).c_str(), exercise.name.c_str());
    else
        std::printf("Enuntul lipseste: %s\n", shown(statement.string()).c_str());
    std::printf("%5s  %-38s %-34s %9s %10s\n", "test", "ce este", "verdict", "timp", "memorie");

    forget_kept(kept);
    std::string program = fs::absolute(solution.path).string();
    const Kind kind = kind_of(solution.path);
    if (kind != Kind::program) {
        std::string errors;
        program = compile(solution.path, kind, errors);
        if (program.empty()) {
            std::printf("%s", shown(errors.substr(0, 4000), true).c_str());
            std::printf("%5s  %-38s %-34s\nPunctaj: 0 din 100\n", "-", "compilarea",
                        "Eroare de compilare");
            g.compile_error = true;
            return g;
        }
    }

    int ok = 0;
    std::vector<int> failed;
    for (size_t k = 0; k < expected.size(); k++) {
        const Expected& e = expected[k];
        Limits limits;
        limits.seconds = s.seconds > 0 ? s.seconds : std::max(1.0, 3 * e.seconds);
        const long long limit_kb =
            s.memory_mb > 0 ? s.memory_mb * 1024 : std::max(256ll * 1024, 2 * e.peak_kb);
        // The hard cap stops a runaway; above the limit, so that a solution that grows step by
        // step shows how far it went.
        limits.resident_bytes = limit_kb * 1024 * 3 / 2 + (64ll << 20);
        limits.stack_bytes = limit_kb * 1024; // as contest graders set it
        limits.write_bytes = std::max<long long>(64ll << 20, 4 * e.answer.size());
        const Ran ran = run_in_scratch(program, e.test, exercise.output, limits);
        const Outcome& o = ran.outcome;

        std::string verdict = "OK", detail;
        if (o.start_error != 0) {
            verdict = "Eroare la pornire (" + start_failure(o) + ")";
        } else if (o.timed_out) {
            verdict = "Limita de timp depasita";
        } else if (o.memory_cap || o.peak_kb > limit_kb) {
            verdict = "Limita de memorie depasita";
        } else if (o.wrote_too_much) {
            verdict = "Eroare la executie (iesire peste " +
                      std::to_string(limits.write_bytes >> 20) + " MB)";
        } else if (o.signal != 0) {
            verdict = "Eroare la executie (" + signal_name(o.signal) + ")";
        } else if (o.exit_code != 0) {
            verdict = "Eroare la executie (cod " + std::to_string(o.exit_code) + ")";
        } else if (!exercise.output.empty() && !ran.has_output_file) {
            verdict = "Fisier de iesire lipsa";
        } else {
            detail =
                difference(e.answer, exercise.output.empty() ? ran.out : ran.output_file, s.exact);
            if (!detail.empty())
                verdict = "Raspuns gresit";
        }
        std::printf("%5zu  %-38s %-34s %7.2f s %10s\n", k + 1, cut(e.test.what, 36).c_str(),
                    verdict.c_str(), o.cpu_seconds, mb(o.peak_kb).c_str());
        // Under a failing verdict, what shows the case.
        std::string notes = detail;
        if (verdict.rfind("Eroare la executie", 0) == 0)
            notes += first_error_line(ran.err);
        if (verdict == "Fisier de iesire lipsa")
            notes += missing_output(exercise.output, ran.left, ran.out.size());
        if (verdict != "OK")
            notes += small_input(e.test);
        std::fputs(notes.c_str(), stdout);
        if (verdict == "OK") {
            ok++;
        } else {
            failed.push_back(static_cast<int>(k + 1));
        }
        if (verdict != "OK" || s.keep_all)
            for (const std::string& note :
                 keep(kept / ("test" + std::to_string(k + 1)), e, exercise, ran))
                std::printf("       %s\n", note.c_str());
        std::fflush(stdout);
    }
    g.first_failed = failed.empty() ? 0 : failed.front();
    g.points = expected.empty() ? 100 : 100 * ok / static_cast<int>(expected.size());
    std::printf("Punctaj: %d din 100\n", g.points);
    if (!failed.empty()) {
        std::printf("Testele gresite sunt pastrate in %s/:", shown(kept.string()).c_str());
        for (int k : failed)
            std::printf(" test%d", k);
        std::printf("\n(intrarea, iesirea asteptata in asteptat/ si a solutiei in primit/; pentru "
                    "a relua un test: cd %s/test%d si rulati solutia acolo",
                    shown(kept.string()).c_str(), failed[0]);
        std::printf("%s)\n", exercise.output.empty() && !expected[failed[0] - 1].test.typed.empty()
                                 ? " cu < tastatura.txt"
                                 : "");
    } else if (s.keep_all) {
        std::printf("Testele sunt pastrate in %s/\n", shown(kept.string()).c_str());
    }
    return g;
}

int evaluate(const Settings& s) {
    const Exercise& exercise = *find_exercise(s.exercise);
    if (s.statement) {
        const fs::path statement = statement_file(exercise.name);
        if (!fs::is_regular_file(statement))
            usage_error("nu exista enuntul " + statement.string());
        const std::string text = read_file(statement.string());
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const std::string model = self_directory() + "/" + exercise.name;
    if (access(model.c_str(), X_OK) != 0)
        usage_error("nu exista programul model " + model + " (construiti-l cu make)");
    const std::vector<Solution> solutions = solutions_of(s.solutions, exercise.name);
    for (const Solution& solution : solutions)
        check_kept_place(solution.kept);

    isolated = s.isolated;
    if (isolated && !isolation_problem().empty()) {
        std::fprintf(stderr, "evaluator: atentie: %s; solutiile ruleaza fara izolare\n",
                     isolation_problem().c_str());
        isolated = false;
    }

    scratch_root = new_scratch();
    if (scratch_root.empty())
        throw InternalError("nu se poate crea un director temporar");

    // The tests: the exercise's example first, then the generated ones; the model's answers.
    std::vector<Test> tests;
    const fs::path example = exercise_folder(exercise.name);
    if (fs::is_directory(example)) {
        Test t{"exemplul din examples/" + exercise.name, {}, ""};
        for (const auto& entry : fs::directory_iterator(example)) {
            const std::string file = entry.path().filename().string();
            if (file == "tastatura.txt")
                t.typed = read_file(entry.path());
            else if (entry.path().extension() == ".in")
                t.files[file] = read_file(entry.path());
        }
        tests.push_back(t);
    }
    std::mt19937 random(s.seed);
    for (int k = 0; k < s.tests; k++)
        tests.push_back(exercise.generate(k, s.tests, random));

    std::vector<Expected> expected;
    for (size_t k = 0; k < tests.size(); k++) {
        Limits limits;
        limits.seconds = 600;
        limits.write_bytes = 0;
        limits.stack_bytes = 256ll << 20; // the default memory limit of a solution
        const Ran ran = run_in_scratch(model, tests[k], exercise.output, limits);
        if (ran.outcome.exit_code != 0)
            throw InternalError("modelul nu a acceptat testul " + std::to_string(k + 1) + ": " +
                                shown(ran.err.substr(0, ran.err.find('\n'))));
        expected.push_back({tests[k], exercise.output.empty() ? ran.out : ran.output_file,
                            ran.outcome.cpu_seconds, ran.outcome.peak_kb});
    }

    std::vector<Grade> grades;
    for (const Solution& solution : solutions)
        grades.push_back(grade(s, exercise, expected, solution));
    remove_scratch();

    bool all_ok = true;
    for (const Grade& g : grades)
        all_ok = all_ok && !g.compile_error && g.first_failed == 0;
    if (grades.size() > 1) {
        std::printf("\n%-30s %8s  %s\n", "solutia", "punctaj", "primul test gresit");
        for (const Grade& g : grades)
            std::printf("%-30s %8d  %s\n", shown(g.name).c_str(), g.points,
                        g.compile_error  ? "compilare"
                        : g.first_failed ? ("test" + std::to_string(g.first_failed)).c_str()
                                         : "-");
    }
    return all_ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    start_runner();
    watch_signals();
    const Settings s = parse(argc, argv);
    try {
        return evaluate(s);
    } catch (const InternalError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "evaluator: eroare interna: %s\n", e.what());
    } catch (const fs::filesystem_error& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "evaluator: eroare interna: %s: %s\n",
                     shown(e.path1().string()).c_str(), reason(e.code().value()).c_str());
    }
    remove_scratch();
    return 3;
}
