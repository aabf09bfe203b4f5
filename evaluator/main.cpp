// evaluator: grades a solution of an exercise listed in exercitii.txt against the model program.
// Each test runs the model and the solution in scratch directories of their own, under limits of
// time, memory and output, and compares what they wrote.
//
//     evaluator piata solutia_mea.cpp        compiles it, then grades it
//     evaluator lista_inversa ./a.out        an executable
//     evaluator fraza_cuvinte elevi/*/main.c several solutions: a summary at the end
#include "clasa.h"
#include "generatoare.h"
#include "izolare.h"
#include "lucru.h"
#include "oprire.h"
#include "paralel.h"
#include "raport.h"
#include "rulare.h"
#include "set_teste.h"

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
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const USAGE =
    "Utilizare: evaluator EXERCITIU SOLUTIE... [optiuni]\n"
    "      sau: evaluator EXERCITIU --exporta DIR [optiuni]\n"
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
    "  -j, --paralel N     cate rulari deodata (implicit: cate nuclee are calculatorul), cat\n"
    "                      incap in memoria libera; verdictele sunt aceleasi pentru orice N\n"
    "      --csv FISIER    scrie un rand pe solutie: calea, punctajul, verdictul fiecarui test\n"
    "      --raport FISIER scrie o pagina HTML cu toata clasa: un rand pe solutie, o celula\n"
    "                      pe test colorata dupa verdict, apoi testele gresite\n"
    "      --exporta DIR   scrie testele in DIR pentru un evaluator online: NN-EXERCITIU.in,\n"
    "                      NN-EXERCITIU.ok si README.txt; solutiile pot lipsi\n"
    "      --din DIR       evalueaza pe testele din DIR (asezate ca la --exporta) in locul\n"
    "                      celor generate; raspunsurile asteptate sunt fisierele .ok\n"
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
    std::string csv, page;            // --csv, --raport: "" for none
    std::string export_dir, from_dir; // --exporta, --din: "" for none
    int threads = std::max(1u, std::thread::hardware_concurrency()); // --paralel
    bool statement = false;                                          // only print the statement
};

std::string self_directory();

// The folder of an exercise's statement and example. The one place that knows where they are:
// installed, under ../share/ beside the evaluator's own folder; else in the source tree.
fs::path exercise_folder(const std::string& exercise) {
    const fs::path installed = fs::path(self_directory()) / INSTALLED_EXAMPLES;
    std::error_code error;
    if (fs::is_directory(installed, error))
        return installed.lexically_normal() / exercise;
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
std::string path_option(const std::string& option, const char* value) {
    if (!value || *value == '\0')
        usage_error(option + " cere un nume de fisier sau de director");
    return value;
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

[[noreturn]] void print_help() {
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
}

// Reads the option `arg` into `s`; `value` is the word after it. Returns how many words after
// it the option took (0 or 1), or -1 when `arg` is not an option.
int read_option(const std::string& arg, const char* value, Settings& s) {
    if (arg == "-h" || arg == "--help")
        print_help();
    if (arg == "-e" || arg == "--exact")
        return s.exact = true, 0;
    if (arg == "-p" || arg == "--pastreaza")
        return s.keep_all = true, 0;
    if (arg == "--fara-izolare")
        return s.isolated = false, 0;
    if (arg == "--enunt")
        return s.statement = true, 0;
    if (arg == "-n" || arg == "--teste")
        s.tests = static_cast<int>(number_option(arg, value, 0, 1000));
    else if (arg == "-s" || arg == "--samanta")
        s.seed = static_cast<unsigned>(number_option(arg, value, 0, 4294967295ll));
    else if (arg == "-t" || arg == "--timp")
        s.seconds = static_cast<double>(number_option(arg, value, 1, 3600));
    else if (arg == "-m" || arg == "--memorie")
        s.memory_mb = number_option(arg, value, 1, 1 << 20);
    else if (arg == "-j" || arg == "--paralel")
        s.threads = static_cast<int>(number_option(arg, value, 1, 1024));
    else if (arg == "--csv")
        s.csv = path_option(arg, value);
    else if (arg == "--raport")
        s.page = path_option(arg, value);
    else if (arg == "--exporta")
        s.export_dir = path_option(arg, value);
    else if (arg == "--din")
        s.from_dir = path_option(arg, value);
    else if (!arg.empty() && arg[0] == '-')
        usage_error("optiune necunoscuta \"" + arg + "\"");
    else
        return -1;
    return 1;
}

// Every solution exists, can run, and is named once.
void check_solutions(const std::vector<std::string>& solutions) {
    std::vector<fs::path> seen;
    for (const std::string& solution : solutions) {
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
}

Settings parse(int argc, char** argv) {
    Settings s;
    std::vector<std::string> words;
    for (int k = 1; k < argc; k++) {
        const int taken = read_option(argv[k], k + 1 < argc ? argv[k + 1] : nullptr, s);
        if (taken < 0)
            words.push_back(argv[k]);
        else
            k += taken;
    }
    if (words.empty() || words.size() < (s.statement || !s.export_dir.empty() ? 1u : 2u))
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
    check_solutions(s.solutions);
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

// The most memory a compilation may take, as the memory budget of parallel runs counts it.
const long long COMPILE_BYTES = 1ll << 30;

struct Ran {
    Outcome outcome;
    std::string out, err;
    bool has_output_file = false;
    std::string output_file;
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

// Runs the program on a test in `scratch`, a directory of this run alone, and removes it after.
Ran run_in_scratch(const std::string& program, const Test& test, const std::string& output,
                   const Limits& limits, const fs::path& scratch) {
    static const std::vector<std::string> env = sanitizer_settings();
    ScratchRun request;
    request.argv = {program};
    request.files = test.files;
    request.typed = test.typed;
    request.limits = limits;
    request.limits.isolated = isolated;
    request.env = env;
    request.parent = scratch.string();
    request.read_only.emplace();
    if (!output.empty())
        request.read_only->insert(output);
    fs::create_directories(scratch);
    ScratchResult ran;
    try {
        ran = run_scratch(request);
    } catch (const ScratchWriteError& e) {
        throw InternalError("nu se poate scrie " + e.path + ": " + reason(e.error));
    }
    std::error_code ignored;
    fs::remove(scratch, ignored);
    if (!runner_failure(ran.outcome).empty())
        throw InternalError("rularea lui " + program +
                            " nu a pornit: " + runner_failure(ran.outcome));
    Ran r;
    r.outcome = ran.outcome;
    r.out = std::move(ran.out);
    r.err = std::move(ran.err);
    if (!output.empty() && ran.files.count(output) && !ran.special.count(output)) {
        r.has_output_file = true;
        r.output_file = std::move(ran.files[output]);
    }
    // The names at the top: "d/" and what is below it are the one name "d".
    std::set<std::string> left;
    for (const auto& [name, bytes] : ran.files)
        if (!test.files.count(name.substr(0, name.find('/'))))
            left.insert(name.substr(0, name.find('/')));
    r.left.assign(left.begin(), left.end());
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
            notes.push_back("primit/" + name + " pastreaza doar primii " +
                            std::to_string(KEPT_CAP) + " octeti din " +
                            std::to_string(text.size()));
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

// ---- grading, in jobs that may run at once ----

// A solution ready to run: its program, or what the compiler said.
struct Compiled {
    std::string program;
    bool ok = true;
    std::string errors;
};

// Compiles a source in `scratch`, a directory of its own; a program is ready as it is.
Compiled compile(const std::string& source, const fs::path& scratch) {
    Compiled c;
    const Kind kind = kind_of(source);
    if (kind == Kind::program) {
        c.program = fs::absolute(source).string();
        return c;
    }
    const fs::path dir = scratch / "compilare";
    fs::remove_all(scratch);
    fs::create_directories(dir);
    const std::string path = fs::absolute(source).lexically_normal().string();
    std::vector<std::string> command =
        kind == Kind::c
            ? std::vector<std::string>{on_path("gcc"), "-std=c11", "-O2", "-o",
                                       "solutie",      path,       "-lm"}
            : std::vector<std::string>{on_path("g++"), "-std=c++17", "-O2", "-o", "solutie", path};
    Limits limits;
    limits.seconds = 120;
    limits.resident_bytes = COMPILE_BYTES;
    const Outcome o = run_checked(command, dir.string(), "", "",
                                  (scratch / "compilare.txt").string(), limits, {path});
    c.errors = read_file(scratch / "compilare.txt");
    if (o.exit_code != 0 && c.errors.empty())
        c.errors = o.start_error ? "compilatorul nu porneste: " + start_failure(o) + "\n"
                                 : "compilatorul s-a oprit fara mesaj\n";
    c.ok = o.exit_code == 0;
    c.program = (dir / "solutie").string();
    return c;
}

// The limits of a test: from the options, or from the model's time and memory on it.
Limits test_limits(const Settings& s, const Expected& e, long long& limit_kb) {
    Limits limits;
    limits.seconds = s.seconds > 0 ? s.seconds : std::max(1.0, 3 * e.seconds);
    limit_kb = s.memory_mb > 0 ? s.memory_mb * 1024 : std::max(256ll * 1024, 2 * e.peak_kb);
    // The hard cap stops a runaway; above the limit, so that a solution that grows step by
    // step shows how far it went.
    limits.resident_bytes = limit_kb * 1024 * 3 / 2 + (64ll << 20);
    limits.stack_bytes = limit_kb * 1024; // as contest graders set it
    limits.write_bytes = std::max<long long>(64ll << 20, 4 * e.answer.size());
    return limits;
}

// One test of one solution: its result and the report's lines on it.
struct Tested {
    TestResult result;
    std::string lines;
};

// The verdict of a run; for a wrong answer, `detail` gets the first difference.
Verdict judge(const Settings& s, const Exercise& exercise, const Expected& e, const Ran& ran,
              const Limits& limits, long long limit_kb, std::string& detail) {
    const Outcome& o = ran.outcome;
    Verdict v;
    if (o.start_error != 0) {
        v.kind = VerdictKind::runtime;
        v.end = RunEnd::not_started;
        v.start_error = start_failure(o);
    } else if (o.timed_out) {
        v.kind = VerdictKind::time;
    } else if (o.memory_cap || o.peak_kb > limit_kb) {
        v.kind = VerdictKind::memory;
    } else if (o.wrote_too_much) {
        v.kind = VerdictKind::runtime;
        v.end = RunEnd::output_cap;
        v.cap_mb = limits.write_bytes >> 20;
    } else if (o.signal != 0) {
        v.kind = VerdictKind::runtime;
        v.end = RunEnd::signal;
        v.signal = o.signal;
    } else if (o.exit_code != 0) {
        v.kind = VerdictKind::runtime;
        v.end = RunEnd::exit_code;
        v.exit_code = o.exit_code;
    } else if (!exercise.output.empty() && !ran.has_output_file) {
        v.kind = VerdictKind::missing;
    } else {
        detail = difference(e.answer, exercise.output.empty() ? ran.out : ran.output_file, s.exact);
        v.kind = detail.empty() ? VerdictKind::ok : VerdictKind::wrong;
    }
    return v;
}

// The report's line on a test, then under a failing verdict what shows the case.
std::string test_lines(const Exercise& exercise, const Expected& e, size_t k, const Ran& ran,
                       const TestResult& r) {
    char line[256];
    std::snprintf(line, sizeof line, "%5zu  %-38s %-34s %7.2f s %10s\n", k + 1,
                  cut(e.test.what, 36).c_str(), verdict_text(r.verdict).c_str(),
                  ran.outcome.cpu_seconds, megabytes(ran.outcome.peak_kb).c_str());
    std::string text = line + r.detail;
    const Verdict& v = r.verdict;
    if (v.kind == VerdictKind::runtime && v.end != RunEnd::not_started)
        text += first_error_line(ran.err);
    if (v.kind == VerdictKind::missing)
        text += missing_output(exercise.output, ran.left, ran.out.size());
    if (v.kind != VerdictKind::ok)
        text += small_input(e.test);
    return text;
}

// One test of one solution: run, verdict, the report's lines, and the test kept when it failed
// (or every test, with --pastreaza).
Tested run_test(const Settings& s, const Exercise& exercise, const Expected& e, size_t k,
                const std::string& program, const fs::path& scratch, const fs::path& kept) {
    long long limit_kb = 0;
    const Limits limits = test_limits(s, e, limit_kb);
    const Ran ran = run_in_scratch(program, e.test, exercise.output, limits, scratch);
    Tested t;
    TestResult& r = t.result;
    r.verdict = judge(s, exercise, e, ran, limits, limit_kb, r.detail);
    r.seconds = ran.outcome.cpu_seconds;
    r.peak_kb = ran.outcome.peak_kb;
    r.limit_seconds = limits.seconds;
    r.limit_kb = limit_kb;
    t.lines = test_lines(exercise, e, k, ran, r);
    if (r.verdict.kind != VerdictKind::ok || s.keep_all)
        for (const std::string& note :
             keep(kept / ("test" + std::to_string(k + 1)), e, exercise, ran))
            t.lines += "       " + note + "\n";
    return t;
}

std::string report_header(const Grade& g, const Exercise& exercise, size_t tests) {
    std::string text = "\nSolutia " + shown(g.path) + ", exercitiul " + exercise.name + ", " +
                       std::to_string(tests) + " teste" +
                       (isolated ? "" : " (fara izolare: ruleaza cu drepturile utilizatorului)") +
                       "\n";
    const fs::path statement = statement_file(exercise.name);
    if (fs::is_regular_file(statement))
        text += "Enuntul: " + statement.string() + " (il afiseaza: evaluator " + exercise.name +
                " --enunt)\n";
    else
        text += "Enuntul lipseste: " + statement.string() + "\n";
    char columns[160];
    std::snprintf(columns, sizeof columns, "%5s  %-38s %-34s %9s %10s\n", "test", "ce este",
                  "verdict", "timp", "memorie");
    return text + columns;
}

std::string compile_error_report(const Compiled& c) {
    Verdict failed;
    failed.kind = VerdictKind::compile;
    char text[256];
    std::snprintf(text, sizeof text, "%5s  %-38s %-34s\nPunctaj: 0 din 100\n", "-", "compilarea",
                  verdict_text(failed).c_str());
    return shown(c.errors.substr(0, 4000), true) + text;
}

// The score, then where the failing tests are kept and how to run one again.
std::string report_footer(const Settings& s, const Exercise& exercise,
                          const std::vector<Expected>& expected, const Grade& g) {
    std::vector<int> failed;
    for (size_t k = 0; k < g.results.size(); k++)
        if (g.results[k].verdict.kind != VerdictKind::ok)
            failed.push_back(static_cast<int>(k + 1));
    std::string text = "Punctaj: " + std::to_string(g.points) + " din 100\n";
    if (!failed.empty()) {
        text += "Testele gresite sunt pastrate in " + shown(g.kept) + "/:";
        for (int k : failed)
            text += " test" + std::to_string(k);
        text += "\n(intrarea, iesirea asteptata in asteptat/ si a solutiei in primit/; pentru a "
                "relua un test: cd " +
                shown(g.kept) + "/test" + std::to_string(failed[0]) + " si rulati solutia acolo";
        text += exercise.output.empty() && !expected[failed[0] - 1].test.typed.empty()
                    ? " cu < tastatura.txt)\n"
                    : ")\n";
    } else if (s.keep_all) {
        text += "Testele sunt pastrate in " + shown(g.kept) + "/\n";
    }
    return text;
}

// A grading in progress: each solution's compilation and tests, and how far its report got.
struct Grading {
    const Settings& s;
    const Exercise& exercise;
    const std::vector<Expected>& expected;
    std::vector<Grade> grades;
    std::vector<Compiled> compiled;
    std::vector<std::vector<Tested>> tested;
    std::vector<std::vector<bool>> finished;
    std::vector<size_t> done, printed; // per solution: tests ended, and tests in the report
    std::vector<bool> headed;
    std::vector<std::pair<size_t, size_t>> which; // job -> (solution, test)
    // Followed, the report goes test by test; else each solution whole as its last test ends.
    bool follow = false;
    size_t current = 0; // followed: the solution whose report is being written

    Grading(const Settings& settings, const Exercise& e, const std::vector<Expected>& tests,
            size_t count)
        : s(settings), exercise(e), expected(tests), grades(count), compiled(count),
          tested(count, std::vector<Tested>(tests.size())),
          finished(count, std::vector<bool>(tests.size(), false)), done(count, 0),
          printed(count, 0), headed(count, false), follow(count == 1 || settings.threads <= 1) {}
};

// Compiles every solution, `s.threads` at once, after removing its tests kept from before.
void compile_all(Grading& g, const std::vector<Solution>& solutions, long long budget) {
    std::vector<Job> jobs;
    for (size_t i = 0; i < solutions.size(); i++) {
        g.grades[i].path = solutions[i].path;
        g.grades[i].name = solutions[i].name;
        g.grades[i].kept = solutions[i].kept.string();
        forget_kept(solutions[i].kept);
        jobs.push_back({COMPILE_BYTES, [&g, &solutions, i] {
                            g.compiled[i] =
                                compile(solutions[i].path,
                                        scratch_root / ("compilare" + std::to_string(i)));
                        }});
    }
    run_jobs(jobs, g.s.threads, budget, [](size_t) {});
    for (size_t i = 0; i < solutions.size(); i++)
        if (!g.compiled[i].ok) {
            g.grades[i].compiled = false;
            g.grades[i].compiler_output = g.compiled[i].errors;
            g.grades[i].first_failed = 1;
        }
}

// A job for each test of each solution that compiled.
std::vector<Job> test_jobs(Grading& g) {
    std::vector<Job> jobs;
    for (size_t i = 0; i < g.grades.size(); i++) {
        if (!g.grades[i].compiled)
            continue;
        for (size_t k = 0; k < g.expected.size(); k++) {
            long long limit_kb = 0;
            const Limits limits = test_limits(g.s, g.expected[k], limit_kb);
            g.which.push_back({i, k});
            jobs.push_back({limits.resident_bytes, [&g, i, k] {
                                g.tested[i][k] = run_test(
                                    g.s, g.exercise, g.expected[k], k, g.compiled[i].program,
                                    scratch_root /
                                        ("test" + std::to_string(i) + "-" + std::to_string(k)),
                                    g.grades[i].kept);
                            }});
        }
    }
    return jobs;
}

// A solution's results, its score and its first failing test, once every test has run.
void score(Grading& g, size_t i) {
    Grade& grade = g.grades[i];
    int ok = 0;
    for (size_t k = 0; k < g.expected.size(); k++) {
        grade.results.push_back(g.tested[i][k].result);
        if (g.tested[i][k].result.verdict.kind == VerdictKind::ok)
            ok++;
        else if (grade.first_failed == 0)
            grade.first_failed = static_cast<int>(k + 1);
    }
    grade.points = g.expected.empty() ? 100 : 100 * ok / static_cast<int>(g.expected.size());
}

// Followed: writes what is ready of the solutions' reports, in their order.
void follow_up(Grading& g) {
    for (; g.current < g.grades.size(); g.current++) {
        const size_t i = g.current;
        if (!g.headed[i])
            std::fputs(report_header(g.grades[i], g.exercise, g.expected.size()).c_str(), stdout);
        g.headed[i] = true;
        if (!g.grades[i].compiled) {
            std::fputs(compile_error_report(g.compiled[i]).c_str(), stdout);
            continue;
        }
        while (g.printed[i] < g.expected.size() && g.finished[i][g.printed[i]])
            std::fputs(g.tested[i][g.printed[i]++].lines.c_str(), stdout);
        if (g.printed[i] < g.expected.size())
            break;
        score(g, i);
        std::fputs(report_footer(g.s, g.exercise, g.expected, g.grades[i]).c_str(), stdout);
    }
    std::fflush(stdout);
}

// Not followed: a solution's report whole, once its last test has ended.
void report_whole(Grading& g, size_t i) {
    score(g, i);
    std::string text = report_header(g.grades[i], g.exercise, g.expected.size());
    for (const Tested& t : g.tested[i])
        text += t.lines;
    std::fputs((text + report_footer(g.s, g.exercise, g.expected, g.grades[i])).c_str(), stdout);
    std::fflush(stdout);
}

// What can be written before any test runs: the compile errors.
void report_start(Grading& g) {
    if (g.follow)
        return follow_up(g);
    for (size_t i = 0; i < g.grades.size(); i++)
        if (!g.grades[i].compiled)
            std::printf("%s%s", report_header(g.grades[i], g.exercise, g.expected.size()).c_str(),
                        compile_error_report(g.compiled[i]).c_str());
    std::fflush(stdout);
}

void test_ended(Grading& g, size_t job) {
    const auto [i, k] = g.which[job];
    g.finished[i][k] = true;
    g.done[i]++;
    if (g.follow)
        follow_up(g);
    else if (g.done[i] == g.expected.size())
        report_whole(g, i);
}

// What is left once every test has run: with no tests, every report but the compile errors.
void report_end(Grading& g) {
    if (g.follow)
        return follow_up(g);
    if (g.expected.empty())
        for (size_t i = 0; i < g.grades.size(); i++)
            if (g.grades[i].compiled)
                report_whole(g, i);
}

// Grades every solution: first every compilation, then every test of every solution, each a job
// of its own, `s.threads` at once within the memory the machine has free. The report follows
// the runs: test by test with one solution or one run at a time, else each solution whole as its
// last test ends.
std::vector<Grade> grade_all(const Settings& s, const Exercise& exercise,
                             const std::vector<Expected>& expected,
                             const std::vector<Solution>& solutions) {
    Grading g(s, exercise, expected, solutions.size());
    const long long budget = free_memory();
    compile_all(g, solutions, budget);
    const std::vector<Job> jobs = test_jobs(g);
    report_start(g);
    run_jobs(jobs, s.threads, budget, [&g](size_t job) { test_ended(g, job); });
    report_end(g);
    return g.grades;
}

// The exercise's example first, then the generated tests.
std::vector<Test> generated_tests(const Settings& s, const Exercise& exercise) {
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
    return tests;
}

// Runs the model on every test: its answer, unless the test brings its own, and its time and
// memory, which set the limits. A test of a set from disk that the model refuses keeps the
// default limits; a generated one that it refuses is an internal error.
std::vector<Expected> model_answers(const std::string& model, const Exercise& exercise,
                                    const std::vector<StoredTest>& given, bool own_answers) {
    std::vector<Expected> expected;
    for (size_t k = 0; k < given.size(); k++) {
        Limits limits;
        limits.seconds = 600;
        limits.write_bytes = 0;
        limits.stack_bytes = 256ll << 20; // the default memory limit of a solution
        const Ran ran =
            run_in_scratch(model, given[k].test, exercise.output, limits, scratch_root / "model");
        const bool ran_well = ran.outcome.exit_code == 0;
        if (!ran_well && !own_answers)
            throw InternalError("modelul nu a acceptat testul " + std::to_string(k + 1) + ": " +
                                shown(ran.err.substr(0, ran.err.find('\n'))));
        expected.push_back({given[k].test,
                            own_answers               ? given[k].answer
                            : exercise.output.empty() ? ran.out
                                                      : ran.output_file,
                            ran_well ? ran.outcome.cpu_seconds : 0,
                            ran_well ? ran.outcome.peak_kb : 0});
    }
    return expected;
}

std::string time_rule(const Settings& s) {
    char given[32];
    std::snprintf(given, sizeof given, "%g", s.seconds);
    return s.seconds > 0 ? std::string(given) + " s de procesor pe test"
                         : "1 s de procesor pe test, sau de 3 ori timpul modelului daca e mai mult";
}

std::string memory_rule(const Settings& s) {
    return s.memory_mb > 0 ? std::to_string(s.memory_mb) + " MB"
                           : "256 MB, sau de 2 ori memoria modelului daca e mai mult";
}

// The limits line of an exported set: as given, else from the model's time and memory as a
// grading would set them on its slowest and its largest test.
std::string export_limits(const Settings& s, const std::vector<Expected>& expected) {
    double seconds = 1;
    long long kb = 256 * 1024;
    for (const Expected& e : expected) {
        seconds = std::max(seconds, 3 * e.seconds);
        kb = std::max(kb, 2 * e.peak_kb);
    }
    if (s.seconds > 0)
        seconds = s.seconds;
    if (s.memory_mb > 0)
        kb = s.memory_mb * 1024;
    char limits[160];
    std::snprintf(limits, sizeof limits,
                  "Limita de timp: %.1f s de procesor pe test. Limita de memorie: %lld MB.\n",
                  seconds, (kb + 1023) / 1024);
    return limits;
}

// The README.txt of an exported set: enough to set the problem up on an online judge.
std::string export_readme(const Settings& s, const Exercise& exercise,
                          const std::vector<Expected>& expected) {
    const std::string in = input_file(exercise);
    std::string text = "Teste pentru exercitiul " + exercise.name + "\n";
    if (s.from_dir.empty())
        text += "Samanta " + std::to_string(s.seed) + ", " + std::to_string(expected.size()) +
                " teste: exemplul, apoi " + std::to_string(s.tests) + " generate (evaluator " +
                exercise.name + " --exporta DIR -s " + std::to_string(s.seed) + " -n " +
                std::to_string(s.tests) + ").\n";
    else
        text += std::to_string(expected.size()) + " teste, din " + s.from_dir + ".\n";
    text +=
        "Programul citeste " +
        (in.empty() ? std::string("de la tastatura (intrarea standard)")
                    : in + " din directorul curent") +
        " si scrie " +
        (exercise.output.empty() ? std::string("pe ecran (iesirea standard)") : exercise.output) +
        ".\n";
    text += "Testul NN are intrarea in NN-" + exercise.name + ".in si raspunsul asteptat in NN-" +
            exercise.name + ".ok.\n";
    text += export_limits(s, expected);
    text += s.exact ? "Comparare: octet cu octet.\n"
                    : "Comparare: spatiile de la capat de rand si lipsa ultimului sfarsit de "
                      "linie sunt iertate.\n";
    return text;
}

// The tests, with the answers of a set from disk.
std::vector<StoredTest> test_set(const Settings& s, const Exercise& exercise) {
    std::vector<StoredTest> given;
    if (!s.from_dir.empty()) {
        const std::string error = import_tests(s.from_dir, exercise, given);
        if (!error.empty())
            usage_error(error);
    } else {
        for (const Test& t : generated_tests(s, exercise))
            given.push_back({t, ""});
    }
    return given;
}

// Whether the runs get a sandbox: as asked, unless this system cannot build one.
bool sandboxed(const Settings& s) {
    if (s.isolated && !isolation_problem().empty()) {
        std::fprintf(stderr, "evaluator: atentie: %s; solutiile ruleaza fara izolare\n",
                     isolation_problem().c_str());
        return false;
    }
    return s.isolated;
}

// --exporta: the tests and the model's answers, as a set for an online judge.
void export_set(const Settings& s, const Exercise& exercise,
                const std::vector<Expected>& expected) {
    std::vector<StoredTest> set;
    for (const Expected& e : expected)
        set.push_back({e.test, e.answer});
    const std::string error =
        export_tests(s.export_dir, exercise, set, export_readme(s, exercise, expected));
    if (!error.empty()) {
        remove_scratch();
        usage_error(error);
    }
    std::printf("%zu teste scrise in %s/\n", set.size(), s.export_dir.c_str());
}

// --csv and --raport: the whole class's results.
void write_class_files(const Settings& s, const Exercise& exercise,
                       const std::vector<Expected>& expected, const std::vector<Grade>& grades) {
    Session session;
    session.exercise = exercise.name;
    session.seed = s.seed;
    session.source = s.from_dir.empty() ? "exemplul si " + std::to_string(s.tests) + " generate"
                                        : "din " + s.from_dir;
    session.time_rule = time_rule(s);
    session.memory_rule = memory_rule(s);
    session.isolated = isolated;
    for (const Expected& e : expected)
        session.tests.push_back(e.test);
    if (!s.csv.empty() && !write_csv(s.csv, session, grades))
        throw InternalError("nu se poate scrie " + s.csv);
    if (!s.page.empty() && !write_page(s.page, session, grades))
        throw InternalError("nu se poate scrie " + s.page);
}

// The tests, the model's answers, then every solution graded and reported. Exit status 0 when
// every solution passed every test.
int evaluate(const Settings& s) {
    const Exercise& exercise = *find_exercise(s.exercise);
    const std::string model = self_directory() + "/" + exercise.name;
    if (access(model.c_str(), X_OK) != 0)
        usage_error("nu exista programul model " + model + " (construiti-l cu make)");
    const std::vector<Solution> solutions = solutions_of(s.solutions, exercise.name);
    for (const Solution& solution : solutions)
        check_kept_place(solution.kept);
    const std::vector<StoredTest> given = test_set(s, exercise);
    isolated = sandboxed(s);
    scratch_root = new_scratch();
    if (scratch_root.empty())
        throw InternalError("nu se poate crea un director temporar");

    const std::vector<Expected> expected =
        model_answers(model, exercise, given, !s.from_dir.empty());
    if (!s.export_dir.empty())
        export_set(s, exercise, expected);
    const std::vector<Grade> grades = grade_all(s, exercise, expected, solutions);
    remove_scratch();

    if (grades.size() > 1)
        print_summary(grades);
    write_class_files(s, exercise, expected, grades);
    const bool all_ok = std::all_of(grades.begin(), grades.end(), [](const Grade& g) {
        return g.compiled && g.first_failed == 0;
    });
    return all_ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    start_runner();
    watch_signals();
    const Settings s = parse(argc, argv);
    if (s.statement) {
        const fs::path statement = statement_file(s.exercise);
        if (!fs::is_regular_file(statement))
            usage_error("nu exista enuntul " + statement.string());
        const std::string text = read_file(statement.string());
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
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
