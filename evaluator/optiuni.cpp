/*
 * Turns the command line into an Options value, or ends the process. parse walks the words and
 * offers each one to read_option, which stores an option in the Options it is given or answers
 * that the word is not one; the words left over are the exercise or problem folder, then the
 * solutions. The checks that look at several options together come after the whole walk, so
 * options may stand before, between or after the other words. A wrong command goes through
 * usage_error, which exits, so what parse returns has passed the checks of its mode.
 */
#include "optiuni.h"

#include "asemanare.h"
#include "exercitii.h"
#include "fisiere.h"
#include "grup.h"
#include "limite.h"
#include "problema.h"
#include "rulare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using notare::DEFAULT_MB;
using notare::DEFAULT_SECONDS;
using notare::DEFAULT_SHARE;
using notare::exercise_names;
using notare::factors_rule;
using notare::find_exercise;
using notare::is_problem_folder;
using notare::MEMORY_FACTOR;
using notare::source_language;
using notare::TIME_FACTOR;
using rulare::group_description;

namespace fs = std::filesystem;

namespace {

// A printf format, whose numbers are the limit rule's (limite.h).
const char* const USAGE =
    "Utilizare: evaluator EXERCITIU SOLUTIE... [optiuni]\n"
    "      sau: evaluator PROBLEMA SOLUTIE... [optiuni]\n"
    "      sau: evaluator EXERCITIU --exporta DIR [optiuni]\n"
    "      sau: evaluator EXERCITIU --pachet DIR [optiuni]\n"
    "      sau: evaluator EXERCITIU --enunt\n"
    "      sau: evaluator EXERCITIU SURSA SURSA... --asemanari [PRAG]\n"
    "Evalueaza fiecare SOLUTIE (o sursa .cpp, .c sau .pas, care se compileaza, o sursa .py,\n"
    "rulata cu python3 -S -B, sau un executabil)\n"
    "a exercitiului EXERCITIU pe exemplele din enuntul lui, pe testele la limitele din enunt\n"
    "si pe teste generate, comparand-o cu programul model din acelasi director cu evaluatorul.\n"
    "PROBLEMA e directorul unei probleme a profesorului: problem.yaml, enunt.md,\n"
    "data/sample/ si data/secret/ (NUME.in cu NUME.ans), submissions/accepted/ (modelul),\n"
    "output_validators/ (verificatorul) si generators/; sau o arhiva de olimpiada\n"
    "(N-NUME.in cu N-NUME.ok), a carei solutie citeste NUME.in si scrie NUME.out.\n"
    "\n"
    "Optiuni:\n"
    "  -n, --teste N       numarul de teste generate, dupa exemple si testele la limite\n"
    "                      (implicit 20)\n"
    "  -s, --samanta S     samanta testelor (implicit 1; aceeasi samanta, aceleasi teste)\n"
    "  -t, --timp SEC      limita de timp de procesor pe test (implicit %g s, sau de %d ori\n"
    "                      timpul modelului pe acel test daca e mai mult, si anume\n"
    "                      %s;\n"
    "                      SEC, cand e dat, e acelasi pentru orice limbaj)\n"
    "  -m, --memorie MB    limita de memorie, si a stivei (implicit %lld MB, sau de %d ori\n"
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
    "                      celor generate; raspunsurile asteptate sunt fisierele .ok, iar\n"
    "                      un .ok care lipseste il calculeaza modelul\n"
    "      --adauga DIR    adauga testele din DIR (NUME.in, cu NUME.ok sau fara) dupa\n"
    "                      celelalte; numele fisierelor spun ce sunt\n"
    "      --pachet DIR    scrie exercitiul in DIR ca director de problema (enuntul,\n"
    "                      exemplele, testele cu raspunsurile modelului, sursa modelului si\n"
    "                      problem.yaml cu limitele), pe care evaluator DIR SOLUTIE il noteaza\n"
    "      --test K        evalueaza doar testul K, cu aceeasi samanta si aceleasi optiuni\n"
    "      --enunt         afiseaza enuntul exercitiului, apoi regulile comune tuturor\n"
    "                      enunturilor, fara sa evalueze ceva\n"
    "      --asemanari [PRAG]\n"
    "                      nu evalueaza: compara sursele intre ele (dupa atomii lor, cu\n"
    "                      similarity-tester: numele schimbate si functiile mutate se\n"
    "                      potrivesc tot) si scrie perechile care se aseamana in proportie\n"
    "                      de cel putin PRAG la suta (implicit %d), cea mai asemanatoare\n"
    "                      intai; codul de iesire e 1 cand numeste o pereche\n"
    "  -h, --help          acest text\n"
    "\n"
    "Fiecare solutie isi are in evaluare/EXERCITIU/SOLUTIE/SETUL/ raportul (raport.txt),\n"
    "programul si testele gresite (testK/, fiecare cu relua.sh, care reia testul); SETUL\n"
    "numeste testele, de exemplu samanta1-n20 sau din-DIR. Fiecare rulare (si compilarea) se\n"
    "face intr-un sandbox bwrap: fara retea, fara directorul personal, doar directorul ei de\n"
    "lucru poate fi scris. Unde bwrap lipseste (pachetul bubblewrap) sau nu poate crea un\n"
    "sandbox, evaluatorul nu ruleaza nicio solutie, decat cu --fara-izolare.\n"
    "Cod de iesire: 0 daca toate testele sunt OK, 1 altfel (si cand o solutie nu se poate\n"
    "rula sau compila), 2 pentru o comanda gresita sau lipsa sandboxului, 3 pentru o eroare\n"
    "interna (a evaluatorului sau a sistemului). O evaluare intrerupta (Ctrl-C, SIGTERM,\n"
    "SIGHUP) se termina prin acelasi semnal, dupa rezumatul solutiilor evaluate deja.\n";

// Reads a whole decimal number within [low, high], both ends included. A number too large for long
// long comes back from strtoll clamped to the type's limit, which lies outside every range used in
// this file, so the range test refuses it too.
long long number_option(const std::string& option, const char* value, long long low,
                        long long high) {
    char* end = nullptr;
    const long long x = value ? std::strtoll(value, &end, 10) : 0;
    // The order matters: with no value, `end` is still null, and the first test keeps it from
    // being read. An empty word needs its own test, since strtoll then leaves `end` on the final
    // zero as after a good number. "12x" leaves `end` on the x and is refused.
    if (!value || *value == '\0' || *end != '\0' || x < low || x > high)
        usage_error(option + " cere un numar intre " + std::to_string(low) + " si " +
                    std::to_string(high));
    return x;
}
// Refuses an empty path because "" in the fields of Options means that the option was not given.
// Whether the path exists is not looked at here.
std::string path_option(const std::string& option, const char* value) {
    if (!value || *value == '\0')
        usage_error(option + " cere un nume de fisier sau de director");
    return value;
}

[[noreturn]] void print_help() {
    // The arguments must follow the conversions in USAGE in order and type: %g, %d, %s, %lld, %d,
    // %d. A text change that moves or adds one has to change this call too, and a literal percent
    // sign there would have to be doubled.
    std::printf(USAGE, DEFAULT_SECONDS, TIME_FACTOR, factors_rule().c_str(), DEFAULT_MB,
                MEMORY_FACTOR, DEFAULT_SHARE);
    std::printf("Aici: %s.\n", group_description().c_str());
    // Names gather in `line`, which is printed when the next name would make it too long. A line
    // of 80 bytes still takes a name of 10, as 90 is not over the limit, and becomes 91 with the
    // space; a name of 11 starts a new line.
    std::string line = "\nExercitii:";
    for (const std::string& name : exercise_names()) {
        if (line.size() + name.size() > 90) {
            std::printf("%s\n", line.c_str());
            line = "";
        }
        line += " " + name;
    }
    // The last line is still unprinted when the loop ends.
    std::printf("%s\n", line.c_str());
    std::exit(0);
}

// Reads the option `arg` into `s`; `value` is the word after it. Returns how many words after
// it the option took (0 or 1), or -1 when `arg` is not an option.
int read_option(const std::string& arg, const char* value, Options& s) {
    // Help ends the process as soon as it is met, so it needs no exercise, and the words after it
    // are not read; a wrong option before it has already stopped the command.
    if (arg == "-h" || arg == "--help")
        print_help();
    // The comma sets the field, then returns 0: a switch takes no word after it.
    if (arg == "-e" || arg == "--exact")
        return s.exact = true, 0;
    if (arg == "-p" || arg == "--pastreaza")
        return s.keep_all = true, 0;
    if (arg == "--fara-izolare")
        return s.isolated = false, 0;
    if (arg == "--enunt")
        return s.statement = true, 0;
    if (arg == "--asemanari") {
        // The share is optional: taken when the next word is a number, else a solution.
        const bool given = value && *value &&
                           std::string(value).find_first_not_of("0123456789") == std::string::npos;
        // Digits alone make the next word the share: "--asemanari 80" takes it, "--asemanari
        // a.cpp" leaves a.cpp as a solution, and "--asemanari 0" is taken, then refused by the
        // range. The range starts at 1, so a share given can't be mistaken for the -1 that means
        // not asked.
        s.alike = given ? static_cast<int>(number_option(arg, value, 1, 100)) : DEFAULT_SHARE;
        return given ? 1 : 0;
    }
    // Each option in this chain takes the word after it, even one that begins with a dash: "-n -5"
    // reads -5 and refuses it as out of range. An option given twice keeps its last value. The
    // upper bounds keep the narrowing casts exact; the seed's is the largest 32-bit unsigned
    // number.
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
    else if (arg == "--pachet")
        s.package_dir = path_option(arg, value);
    else if (arg == "--din")
        s.from_dir = path_option(arg, value);
    else if (arg == "--adauga")
        s.added_dir = path_option(arg, value);
    else if (arg == "--test")
        s.only_test = static_cast<int>(number_option(arg, value, 1, 100000));
    else if (!arg.empty() && arg[0] == '-')
        usage_error("optiune necunoscuta \"" + arg + "\"");
    else
        return -1;
    // Reached only when a value was there, since both readers exit on a null one; the caller can
    // skip a word without passing the end of argv.
    return 1;
}

// Every solution exists and is named once. One that cannot run is graded 0, with the reason.
void check_solutions(const std::vector<std::string>& solutions) {
    std::vector<fs::path> seen;
    for (const std::string& solution : solutions) {
        // With the error code, exists does not throw: a path that can't be examined counts as
        // missing and gets the same message.
        std::error_code error;
        if (!fs::exists(solution, error))
            usage_error("nu exista solutia \"" + solution + "\"");
        // Compares full paths with "." and ".." folded, so "a.cpp" and "./a.cpp" are the same
        // solution. The folding works on the text alone: two symbolic links to one file still
        // count as two solutions.
        const fs::path path = fs::absolute(solution).lexically_normal();
        if (std::find(seen.begin(), seen.end(), path) != seen.end())
            usage_error("solutia \"" + solution + "\" apare de doua ori");
        seen.push_back(path);
    }
}

} // namespace

// Never returns, which is why the checks that call it need no else branch. The message is an
// argument of the format, not the format itself, so a percent sign in a user's path prints as it
// is.
[[noreturn]] void usage_error(const std::string& message) {
    std::fprintf(stderr, "evaluator: %s\n(evaluator --help arata utilizarea)\n", message.c_str());
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options s;
    std::vector<std::string> words;
    for (int k = 1; k < argc; k++) {
        // The last word has nothing after it, so read_option gets a null value, which the options
        // that need one refuse.
        const int taken = read_option(argv[k], k + 1 < argc ? argv[k + 1] : nullptr, s);
        if (taken < 0)
            words.push_back(argv[k]);
        else
            k += taken;
    }
    // One word is enough for --enunt, --exporta and --pachet, which can work without a solution;
    // grading needs two. So "suma --exporta d" passes with its single word, while "suma" alone is
    // refused.
    if (words.empty() ||
        words.size() < (s.statement || !s.export_dir.empty() || !s.package_dir.empty() ? 1u : 2u))
        usage_error("lipseste exercitiul sau solutia");
    s.exercise = words[0];
    // A built-in's name is the built-in; any other folder is a problem ("./piata" too).
    const bool built_in =
        s.exercise.find('/') == std::string::npos && find_exercise(s.exercise) != nullptr;
    if (!built_in && is_problem_folder(s.exercise))
        s.problem = s.exercise;
    else if (!built_in)
        usage_error("exercitiu necunoscut \"" + s.exercise +
                    "\" (si nici directorul unei probleme)");
    // Tested once the first word is known to be a problem or a built-in, since --pachet is for
    // built-ins only.
    if (!s.problem.empty() && !s.package_dir.empty())
        usage_error("--pachet scrie un exercitiu inclus; o problema e deja un director");
    // Leaves before the solutions are looked at: printing the statement takes the exercise alone,
    // and `solutions` stays empty.
    if (s.statement) {
        if (words.size() > 1)
            usage_error("--enunt cere doar exercitiul, fara solutie");
        return s;
    }
    // May be empty with --exporta or --pachet, and check_solutions then has nothing to refuse.
    s.solutions.assign(words.begin() + 1, words.end());
    check_solutions(s.solutions);
    if (s.alike >= 0) {
        // Needed besides the word count above, which lets a single solution through, or none with
        // --exporta or --pachet.
        if (s.solutions.size() < 2)
            usage_error("--asemanari cere cel putin doua surse");
        // Stricter than for grading, where an executable will do: here each path needs a known
        // source extension and must be a regular file, so a folder named "x.cpp" is refused.
        for (const std::string& solution : s.solutions)
            if (source_language(solution).empty() || !fs::is_regular_file(solution))
                usage_error("\"" + solution +
                            "\" nu este o sursa (.cpp, .c, .pas, .py): --asemanari compara surse");
    }
    return s;
}
