// What every program shares: prompts on a terminal, a keyboard or task and output files that
// cannot be read or written, a console that cannot be written, arguments, a byte order mark,
// memory that cannot be had.
#include "fisiere.h"
#include "harness.h"
#include "rulare.h"

#include <gtest/gtest.h>

#include <map>

using rulare::read_file;

namespace {

// A valid run of each program: its first example's task file or typed input.
struct Valid {
    std::string program;
    Files files;
    std::string typed;
};

std::vector<Valid> valid_runs() {
    std::vector<Valid> runs;
    for (const Program& p : programs()) {
        const std::string example = example_folders(p.name)[0] + "/";
        Valid v{p.name, {}, ""};
        if (p.input.empty())
            v.typed = read_file(example + "tastatura.txt");
        else
            v.files[p.input] = read_file(example + p.input);
        runs.push_back(v);
    }
    return runs;
}

const std::vector<Valid> VALID_RUNS = valid_runs();

// What each program that reads the keyboard writes before it reads its first value. Every such
// program of the list has its line here (KeyboardReadErrors fails naming one that has none).
const std::map<std::string, std::string> FIRST_PROMPTS = {
    {"zile", "luni"},
    {"stiva_resturi", "iata primul element "},
    {"stiva_simpla", "iata primul element"},
    {"lista_stergeri", "Introdu prima valoare "},
    {"lista_inversa", ""},
    {"majuscule", ""},
};

// Each prompt must reach a terminal before the program waits for the answer.
TEST(Console, PromptShownBeforeInput) {
    for (const auto& [program, prompt] : FIRST_PROMPTS) {
        if (prompt.empty())
            continue;
        EXPECT_EQ(terminal(program, "", "", prompt), prompt) << program;
    }
}

// A read error is not the end of the input: standard input on a directory, or closed.
TEST(Console, KeyboardReadErrors) {
    for (const Program& p : programs()) {
        if (!p.input.empty())
            continue;
        const auto prompt = FIRST_PROMPTS.find(p.name);
        if (prompt == FIRST_PROMPTS.end()) {
            ADD_FAILURE() << p.name << " reads the keyboard: its first prompt belongs in "
                          << "FIRST_PROMPTS";
            continue;
        }
        check(p.name, {
                          Case("input is a directory")
                              .stdin_is(Stdin::directory)
                              .prints(prompt->second)
                              .fails("nu se poate citi intrarea"),
                          Case("input is closed")
                              .stdin_is(Stdin::closed)
                              .prints(prompt->second)
                              .fails("nu se poate citi intrarea"),
                      });
    }
}

// Every later prompt too reaches the terminal before the program waits: each value is typed
// only once its prompt has appeared.
TEST(Console, EveryPromptShownBeforeItsInput) {
    struct Dialog {
        std::string program;
        Turns turns;
        std::string shown;
    };
    const std::string again = "Introdu inca o valoare (ultima tb sa fie negativa)";
    const std::vector<Dialog> dialogs = {
        {"stiva_simpla",
         {{"iata primul element", "5\n"}, {"baga un element", "7\n"}, {"baga un element", "0\n"}},
         "iata primul element5\r\nbaga un element7\r\nbaga un element0\r\n570\r\n"},
        {"stiva_resturi",
         {{"iata primul element ", "5\n"},
          {"baga un element ", "3\n"},
          {"baga un element ", "0\n"}},
         "iata primul element 5\r\nbaga un element 3\r\nbaga un element 0\r\n5 3 0 \r\n5 5 3 0 "
         "\r\n"},
        {"lista_stergeri",
         {{"Introdu prima valoare ", "12\n"},
          {"Mai introdu inca o valoare ", "23\n"},
          {again, "34\n"},
          {again, "-1\n"}},
         "Introdu prima valoare 12\r\nMai introdu inca o valoare 23\r\n" + again + "34\r\n" +
             again +
             "-1\r\nIata lista 34 23 12 \r\nnu s-au efectuat stergeri...lista este the same:) "},
    };
    for (const Dialog& d : dialogs)
        EXPECT_EQ(terminal(d.program, d.turns, d.shown), d.shown) << d.program;
}

// A keyboard error starts on a line of its own when a prompt is still open on the terminal, and
// leaves no blank line when the bad token began a typed line.
TEST(Console, KeyboardErrorOnATerminal) {
    const std::string first = "iata primul element";
    const std::string message = "stiva_simpla: \"x\" nu este un numar intreg\r\n";
    EXPECT_EQ(terminal("stiva_simpla", first, "1 x\n", message),
              first + "1 x\r\nbaga un element\r\n" + message);
    EXPECT_EQ(terminal("stiva_simpla", first, "x\n", message), first + "x\r\n" + message);
}

// A task file that is missing or is a directory, and an output file that is a directory or
// cannot be written, as on a full disk: the old output stays and no new file is left.
TEST(Console, FileErrors) {
    for (const Valid& v : VALID_RUNS) {
        std::vector<Case> cases;
        for (const auto& [input, text] : v.files) {
            Case missing("missing " + input), is_directory(input + " is a directory");
            for (const auto& [other, its_text] : v.files)
                if (other != input) {
                    missing.in(other, its_text);
                    is_directory.in(other, its_text);
                }
            cases.push_back(missing.fails("nu exista " + input + " in directorul curent"));
            cases.push_back(
                is_directory.dir(input).fails(input + " este un director, nu un fisier"));
        }
        const std::string output = output_file(v.program);
        if (!output.empty()) {
            Case is_directory(output + " is a directory"), disk_full("disk full");
            for (const auto& [input, text] : v.files) {
                is_directory.in(input, text);
                disk_full.in(input, text);
            }
            cases.push_back(
                is_directory.dir(output).fails(output + " este un director, nu un fisier"));
            cases.push_back(disk_full.disk_full().fails("nu se poate scrie " + output));
        }
        check(v.program, cases);
    }
}

// A console that cannot be written is an error, not a silent success.
TEST(Console, OutputThatCannotBeWritten) {
    Options full;
    full.stdout_full = true;
    for (const Valid& v : VALID_RUNS) {
        if (!output_file(v.program).empty())
            continue;
        Result r = run(v.program, v.files, v.typed, full);
        EXPECT_EQ(r.err, v.program + ": nu se poate scrie iesirea\n");
        EXPECT_EQ(r.status, 1) << v.program;
    }
}

// --help and -h write the usage, which ends by naming the exercise's statement, and exit 0; any
// other argument writes it to standard error and exits 2. Either way nothing is read, and no file
// is created or changed.
TEST(Console, Arguments) {
    for (const Valid& v : VALID_RUNS) {
        SCOPED_TRACE(v.program);
        Files files = v.files;
        const std::string output = output_file(v.program);
        if (!output.empty())
            files[output] = "vechi";
        Options help;
        help.args = {"--help"};
        Result r = run(v.program, files, v.typed, help);
        EXPECT_EQ(r.out.rfind("Utilizare: " + v.program + "\n", 0), 0u) << r.out;
        const std::string statement = "Enuntul problemei: evaluator " + v.program +
                                      " --enunt, sau fisierul\n" +
                                      "  PREFIX/share/cerc_informatica/examples/" + v.program +
                                      "/enunt.md (programele instalate)\n" + "  examples/" +
                                      v.program + "/enunt.md (in sursa)\n";
        EXPECT_TRUE(r.out.size() >= statement.size() &&
                    r.out.compare(r.out.size() - statement.size(), statement.size(), statement) ==
                        0)
            << "the usage ends by naming the statement: " << r.out;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.files, files);
        const std::string usage = r.out;

        help.args = {"-h"};
        Result shorter = run(v.program, files, v.typed, help);
        EXPECT_EQ(shorter.out, usage);
        EXPECT_EQ(shorter.status, 0);

        for (std::vector<std::string> args : {std::vector<std::string>{"x"}, {"--help", "x"}}) {
            Options other;
            other.args = args;
            Result wrong = run(v.program, files, v.typed, other);
            EXPECT_EQ(wrong.out, "");
            EXPECT_EQ(wrong.err, v.program + ": argument necunoscut \"" + args[0] + "\"\n" + usage);
            EXPECT_EQ(wrong.status, 2);
            EXPECT_EQ(wrong.files, files);
        }
    }
}

// A byte order mark at the start of a task file or of the typed input is skipped: every program
// gives what it gives without it.
TEST(Console, ByteOrderMark) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const Valid& v : VALID_RUNS) {
        SCOPED_TRACE(v.program);
        Files files = v.files;
        for (auto& [name, text] : files)
            text = bom + text;
        const std::string typed = v.typed.empty() ? "" : bom + v.typed;
        Result plain = run(v.program, v.files, v.typed);
        Result marked = run(v.program, files, typed);
        EXPECT_EQ(plain.status, 0);
        EXPECT_EQ(marked.out, plain.out);
        EXPECT_EQ(marked.err, "");
        EXPECT_EQ(marked.status, 0);
        const std::string output = output_file(v.program);
        if (!output.empty()) {
            EXPECT_EQ(marked.files[output], plain.files[output]);
        }
    }
    // Without the mark, fraza_cuvinte would keep both words ana.
    check("fraza_cuvinte", {Case("mark before a repeated word")
                                .in("fraza.in", bom + "ana are ana\n")
                                .prints("iata lista initiala afisata cap coada: \nana are ana \n"
                                        "iata lista initiala afisata coada cap: \nana are ana \n"
                                        "iata lista finala afisata cap coada: \nana are \n"
                                        "iata lista finala afisata coada cap: \nare ana \n")});
}

// Memory that cannot be had is reported like bad input. Sanitizer builds reserve address space
// of their own and stop on a failed allocation themselves, so only the plain build can show it.
TEST(Console, OutOfMemory) {
#ifdef SANITIZED
    GTEST_SKIP() << "a sanitizer build handles a failed allocation itself";
#endif
    const long long MB = 1 << 20;
    check("lemmings_table",
          {Case("the largest table in 1 GB")
               .in("lemmings.in", "1 1 1 100000 3000\n" + std::string(100000, 'S'))
               .address_space(1024 * MB)
               .fails("memorie insuficienta")});
    check("cuvant_lista", {Case("ten million nodes in 200 MB")
                               .in("cuvant.in", std::string(10000000, 'a'))
                               .address_space(200 * MB)
                               .fails("memorie insuficienta")});
    std::string values;
    for (int k = 0; k < 3000000; k++)
        values += "7 ";
    check("lista_inversa", {Case("three million nodes in 64 MB")
                                .type(values + "0\n")
                                .address_space(64 * MB)
                                .fails("memorie insuficienta")});
}

} // namespace
