// evaluator: grades a solution of one of the fifteen exercises against the model program. Each
// test runs the model and the solution in scratch directories of their own, under limits of
// time, memory and output, and compares what they wrote.
//
//     evaluator piata solutia_mea.cpp        compiles it, then grades it
//     evaluator lista_inversa ./a.out        an executable
//     evaluator fraza_cuvinte elevi/*.cpp    several solutions: a summary at the end
#include "generatoare.h"
#include "raport.h"
#include "rulare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const USAGE =
    "Utilizare: evaluator EXERCITIU SOLUTIE... [optiuni]\n"
    "      sau: evaluator EXERCITIU --enunt\n"
    "Evalueaza fiecare SOLUTIE (un fisier .cpp, care se compileaza, sau un executabil) a\n"
    "exercitiului EXERCITIU pe exemplul lui si pe teste generate, comparand-o cu programul\n"
    "model din acelasi director cu evaluatorul.\n"
    "\n"
    "Optiuni:\n"
    "  -n, --teste N       numarul de teste generate (implicit 20)\n"
    "  -s, --samanta S     samanta testelor (implicit 1; aceeasi samanta, aceleasi teste)\n"
    "  -t, --timp SEC      limita de timp pe test (implicit 1 s, sau de 3 ori timpul\n"
    "                      modelului pe acel test daca e mai mult)\n"
    "  -m, --memorie MB    limita de memorie (implicit 256 MB, sau de 2 ori memoria\n"
    "                      modelului daca e mai mult)\n"
    "  -e, --exact         compara octet cu octet (implicit: spatiile de la capat de rand si\n"
    "                      lipsa ultimului sfarsit de linie sunt iertate)\n"
    "  -p, --pastreaza     pastreaza fisierele fiecarui test, nu doar ale celor gresite\n"
    "      --enunt         afiseaza enuntul exercitiului, fara sa evalueze ceva\n"
    "  -h, --help          acest text\n"
    "\n"
    "Testele gresite se pastreaza in evaluare/EXERCITIU/testK/. Solutia ruleaza cu drepturile\n"
    "utilizatorului: evaluatorul ii limiteaza timpul, memoria si iesirea, dar nu o izoleaza.\n"
    "Cod de iesire: 0 daca toate testele sunt OK, 1 altfel, 2 pentru o comanda gresita.\n";

struct Settings {
    std::string exercise;
    std::vector<std::string> solutions;
    int tests = 20;
    unsigned seed = 1;
    double seconds = 0;      // 0: from the model's time
    long long memory_mb = 0; // 0: from the model's peak
    bool exact = false;
    bool keep_all = false;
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
    for (const std::string& solution : s.solutions)
        if (!fs::is_regular_file(solution))
            usage_error("nu exista solutia \"" + solution + "\"");
    return s;
}

// ---- comparing ----

// The lines of a text, with the whitespace at the end of each line and a missing final line
// break forgiven, as contest graders do.
std::vector<std::string> lines(std::string text, bool exact) {
    std::vector<std::string> result;
    if (!exact && !text.empty() && text.back() == '\n')
        text.pop_back();
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!exact)
            line.erase(line.find_last_not_of(" \t\r") + 1);
        result.push_back(line);
    }
    if (exact && !text.empty() && text.back() == '\n')
        result.push_back(""); // exact: the final line break counts too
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

fs::path scratch_root;

struct Ran {
    Outcome outcome;
    std::string out, err;
    bool has_output_file = false;
    std::string output_file;
    std::map<std::string, std::string> files; // the working directory afterwards
    std::vector<std::string> left; // the names it left there besides the task files, sorted
};

Ran run_in_scratch(const std::string& program, const Test& test, const std::string& output,
                   const Limits& limits) {
    const fs::path dir = scratch_root / "lucru";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, text] : test.files)
        write_file(dir / name, text);
    write_file(scratch_root / "tastatura.txt", test.typed);
    Ran r;
    r.outcome = run_program({program}, dir.string(), (scratch_root / "tastatura.txt").string(),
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
    double seconds;
    long long peak_kb;
};

struct Grade {
    std::string name;
    int points = 0;
    int first_failed = 0; // 0: none, every test was OK
};

std::string mb(long long kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", kb / 1024.0);
    return text;
}

void keep(const fs::path& where, const Expected& e, const Exercise& exercise, const Ran& ran) {
    fs::remove_all(where);
    fs::create_directories(where / "asteptat");
    fs::create_directories(where / "primit");
    for (const auto& [name, text] : e.test.files)
        write_file(where / name, text);
    if (!e.test.typed.empty())
        write_file(where / "tastatura.txt", e.test.typed);
    const std::string answer_name = exercise.output.empty() ? "consola.txt" : exercise.output;
    write_file(where / "asteptat" / answer_name, e.answer);
    if (exercise.output.empty() || ran.has_output_file)
        write_file(where / "primit" / answer_name,
                   exercise.output.empty() ? ran.out : ran.output_file);
    if (!exercise.output.empty() && !ran.out.empty())
        write_file(where / "primit" / "consola.txt", ran.out);
    if (!ran.err.empty())
        write_file(where / "primit" / "erori.txt", ran.err);
}

Grade grade(const Settings& s, const Exercise& exercise, const std::vector<Expected>& expected,
            const std::string& solution, const std::string& name, const fs::path& kept) {
    Grade g;
    g.name = name;
    std::printf("\nSolutia %s, exercitiul %s, %zu teste\n", solution.c_str(), exercise.name.c_str(),
                expected.size());
    const fs::path statement = statement_file(exercise.name);
    if (fs::is_regular_file(statement))
        std::printf("Enuntul: %s (il afiseaza: evaluator %s --enunt)\n", statement.string().c_str(),
                    exercise.name.c_str());
    else
        std::printf("Enuntul lipseste: %s\n", statement.string().c_str());
    std::printf("%5s  %-38s %-34s %9s %10s\n", "test", "ce este", "verdict", "timp", "memorie");

    std::string program = solution;
    if (fs::path(solution).extension() == ".cpp") {
        program = (scratch_root / "solutie").string();
        Limits limits;
        limits.seconds = 120;
        const Outcome c = run_program(
            {on_path("g++"), "-std=c++17", "-O2", "-o", program, fs::absolute(solution).string()},
            "", "", "", (scratch_root / "compilare.txt").string(), limits);
        if (c.exit_code != 0) {
            const std::string errors = read_file(scratch_root / "compilare.txt");
            std::printf("%s", errors.substr(0, 4000).c_str());
            std::printf("%5s  %-38s %-34s\nPunctaj: 0 din 100\n", "-", "compilarea",
                        "Eroare de compilare");
            g.first_failed = 1;
            return g;
        }
    } else {
        program = fs::absolute(solution).string();
    }

    fs::remove_all(kept);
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
        limits.write_bytes = std::max<long long>(64ll << 20, 4 * e.answer.size());
        const Ran ran = run_in_scratch(program, e.test, exercise.output, limits);
        const Outcome& o = ran.outcome;

        std::string verdict = "OK", detail;
        if (o.timed_out) {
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
                    verdict.c_str(), o.seconds, mb(o.peak_kb).c_str());
        // Under a failing verdict, what shows the case.
        std::string notes = detail;
        if (verdict.rfind("Eroare la executie", 0) == 0)
            notes += first_error_line(ran.err);
        if (verdict == "Fisier de iesire lipsa")
            notes += missing_output(exercise.output, ran.left, ran.out.size());
        if (verdict != "OK")
            notes += small_input(e.test);
        std::fputs(notes.c_str(), stdout);
        std::fflush(stdout);
        if (verdict == "OK") {
            ok++;
        } else {
            failed.push_back(static_cast<int>(k + 1));
        }
        if (verdict != "OK" || s.keep_all)
            keep(kept / ("test" + std::to_string(k + 1)), e, exercise, ran);
    }
    g.first_failed = failed.empty() ? 0 : failed.front();
    g.points = expected.empty() ? 100 : 100 * ok / static_cast<int>(expected.size());
    std::printf("Punctaj: %d din 100\n", g.points);
    if (!failed.empty()) {
        std::printf("Testele gresite sunt pastrate in %s/:", kept.string().c_str());
        for (int k : failed)
            std::printf(" test%d", k);
        std::printf("\n(intrarea, iesirea asteptata in asteptat/ si a solutiei in primit/; pentru "
                    "a relua un test: cd %s/test%d si rulati solutia acolo",
                    kept.string().c_str(), failed[0]);
        std::printf("%s)\n", exercise.output.empty() && !expected[failed[0] - 1].test.typed.empty()
                                 ? " cu < tastatura.txt"
                                 : "");
    } else if (s.keep_all) {
        std::printf("Testele sunt pastrate in %s/\n", kept.string().c_str());
    }
    return g;
}

} // namespace

int main(int argc, char** argv) {
    start_runner();
    const Settings s = parse(argc, argv);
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

    std::string pattern = (fs::temp_directory_path() / "evaluator-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        usage_error("nu se poate crea un director temporar");
    scratch_root = pattern;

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
        const Ran ran = run_in_scratch(model, tests[k], exercise.output, limits);
        if (ran.outcome.exit_code != 0) {
            std::fprintf(stderr, "evaluator: eroare interna: modelul nu a acceptat testul %zu: %s",
                         k + 1, ran.err.c_str());
            fs::remove_all(scratch_root);
            return 3;
        }
        expected.push_back({tests[k], exercise.output.empty() ? ran.out : ran.output_file,
                            ran.outcome.seconds, ran.outcome.peak_kb});
    }

    std::vector<Grade> grades;
    for (const std::string& solution : s.solutions) {
        std::string name = fs::path(solution).filename().string();
        fs::path kept = fs::path("evaluare") / exercise.name;
        if (s.solutions.size() > 1)
            kept /= fs::path(solution).stem();
        grades.push_back(grade(s, exercise, expected, solution, name, kept));
    }
    fs::remove_all(scratch_root);

    bool all_ok = true;
    for (const Grade& g : grades)
        all_ok = all_ok && g.first_failed == 0;
    if (grades.size() > 1) {
        std::printf("\n%-30s %8s  %s\n", "solutia", "punctaj", "primul test gresit");
        for (const Grade& g : grades)
            std::printf("%-30s %8d  %s\n", g.name.c_str(), g.points,
                        g.first_failed ? ("test" + std::to_string(g.first_failed)).c_str() : "-");
    }
    return all_ok ? 0 : 1;
}
