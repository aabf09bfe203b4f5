// Usage: bench [PROGRAMS_DIR] [--fingerprints] [PROGRAM...]
// Times every program on large generated inputs and checks each answer: the best of three runs'
// wall time and the peak memory of the whole process, along series of sizes so that growth
// shows. An answer is checked against a value computed here another way, or against a fingerprint
// of what the programs wrote before they were made faster; a wrong answer makes the benchmark
// exit 1. The table ends with the count of answers checked and of those that were wrong.
#include "generatoare.h"
#include "lucru.h"
#include "rulare.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using notare::Profile;
using notare::profile;
using rulare::Outcome;
using rulare::run_in_scratch;
using rulare::ScratchResult;
using rulare::ScratchRun;
using rulare::start_runner;
using rulare::Streams;

namespace {

__extension__ typedef unsigned __int128 u128;

std::string programs_dir = PROGRAMS_DIR;
int checked = 0, wrong = 0;
bool fingerprints_only = false; // print each answer's fingerprint instead of timing
std::set<std::string> only;     // the programs to run, when named on the command line

uint64_t fingerprint(const std::string& text) { // FNV-1a
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

using Check = std::function<bool(const std::string&)>;

Check equals(std::string expected) {
    return [expected](const std::string& answer) { return answer == expected; };
}

Check fingerprint_is(uint64_t expected) {
    return [expected](const std::string& answer) { return fingerprint(answer) == expected; };
}

struct Run {
    std::string program, label;
    std::map<std::string, std::string> files; // task files
    std::string typed;                        // standard input
    std::string output;                       // the file that holds the answer, or "" for stdout
    Check check;
    size_t characters = 0; // for the text programs: peak memory per character is shown
};

// Limits that no large input reaches; only the answer file comes back, and standard error is
// dropped, so that the bench does not hold copies of the large inputs.
ScratchRun request_for(const Run& r) {
    ScratchRun request;
    request.argv = {programs_dir + "/" + r.program};
    request.files = r.files;
    request.typed = r.typed;
    request.limits.seconds = 3600;
    request.limits.write_bytes = 0;
    request.read_only = std::set<std::string>{r.output};
    request.prepare = [](const std::string&, Streams& streams) { streams.err = ""; };
    return request;
}

struct Measured {
    double best = 1e9; // the best wall time of the runs
    long long peak = 0;
    int status = 0;
    std::string answer; // of the last run
};

Measured run_times(const Run& r, int times) {
    const ScratchRun request = request_for(r);
    Measured m;
    for (int k = 0; k < times; k++) {
        const ScratchResult ran = run_in_scratch(request);
        const Outcome& o = ran.outcome;
        m.best = std::min(m.best, o.seconds);
        m.peak = std::max(m.peak, o.peak_kb);
        m.status = o.signal ? 128 + o.signal : o.exit_code;
        m.answer = r.output.empty()            ? ran.out
                   : ran.files.count(r.output) ? ran.files.at(r.output)
                                               : "";
    }
    return m;
}

std::string memory_text(long long peak_kb, size_t characters) {
    std::string memory =
        std::to_string(peak_kb / 1024) + "." + std::to_string(peak_kb % 1024 / 103) + " MB";
    if (characters > 0)
        memory += " (" + std::to_string(peak_kb * 1024 / static_cast<long long>(characters)) +
                  " B/caracter)";
    return memory;
}

// Runs it three times, prints the best time and the peak memory, checks the answer.
void measure(const Run& r) {
    if (!only.empty() && only.count(r.program) == 0)
        return;
    const Measured m = run_times(r, fingerprints_only ? 1 : 3);
    if (fingerprints_only) {
        std::printf("%-15s %-46s %lluull\n", r.program.c_str(), r.label.c_str(),
                    static_cast<unsigned long long>(fingerprint(m.answer)));
        return;
    }
    const bool ok = m.status == 0 && r.check(m.answer);
    std::printf("%-15s %-46s %9.3f s  %-26s %s\n", r.program.c_str(), r.label.c_str(), m.best,
                memory_text(m.peak, r.characters).c_str(), ok ? "ok" : "GRESIT");
    std::fflush(stdout);
    checked++;
    wrong += ok ? 0 : 1;
}

std::string number(long long x) {
    return std::to_string(x);
}

// ---- the terrain walk ----

// The profiles measured, as the evaluator's tests build them, each from the same seed.
const std::pair<Profile, const char*> PROFILES[] = {
    {Profile::rising, "rising"}, {Profile::random, "random"}, {Profile::zigzag, "zigzag"}};

std::string moves_of(Profile kind, int n) {
    std::mt19937 random(12345);
    return profile(kind, n, random);
}

// The point that the jump into each point starts from, or -1: the nearest earlier point of equal
// height, when the point is entered by a slope step.
std::vector<int> jump_starts(const std::string& moves) {
    const int n = static_cast<int>(moves.size());
    std::vector<int> start(n + 1, -1), last(2 * n + 3, -1);
    int y = 0, before = 0;
    last[n + 1] = 0;
    for (int i = 1; i <= n; i++) {
        y += (moves[i - 1] == 'S') - (moves[i - 1] == 'J');
        if (y != before)
            start[i] = last[y + n + 1];
        last[y + n + 1] = i;
        before = y;
    }
    return start;
}

// A walk with its costs: d for a level step, inc for a slope step, p for each step a jump spans.
struct Walk {
    int d, inc, p;
    std::string moves;
};

int64_t step_cost(const Walk& w, int i) {
    return w.moves[i - 1] == 'O' ? w.d : w.inc;
}

struct Least {
    int64_t cost;
    int64_t fewest; // the fewest jumps that a walk of that cost needs
};

// The least cost with any number of jumps, or with none: one pass over the points, keeping at
// each the least cost and the fewest jumps that reach it for that cost.
Least least_cost(const Walk& w, bool jumps) {
    const int n = static_cast<int>(w.moves.size());
    const std::vector<int> start = jump_starts(w.moves);
    std::vector<std::pair<int64_t, int64_t>> best(n + 1, {0, 0});
    for (int i = 1; i <= n; i++) {
        best[i] = {best[i - 1].first + step_cost(w, i), best[i - 1].second};
        if (jumps && start[i] >= 0)
            best[i] = std::min(best[i], {best[start[i]].first + int64_t{i - start[i]} * w.p,
                                         best[start[i]].second + 1});
    }
    return {best[n].first, best[n].second};
}

// The least cost with at most m jumps: one row of costs for each number of jumps allowed, each
// made from the row before it.
int64_t bounded_cost(const Walk& w, int m) {
    const int n = static_cast<int>(w.moves.size());
    const std::vector<int> start = jump_starts(w.moves);
    std::vector<int64_t> row(n + 1, 0), before;
    for (int i = 1; i <= n; i++)
        row[i] = row[i - 1] + step_cost(w, i);
    for (int j = 1; j <= m; j++) {
        before.swap(row);
        row.assign(n + 1, 0);
        for (int i = 1; i <= n; i++) {
            row[i] = std::min(before[i], row[i - 1] + step_cost(w, i));
            if (start[i] >= 0)
                row[i] = std::min(row[i], before[start[i]] + int64_t{i - start[i]} * w.p);
        }
    }
    return row[n];
}

std::string six_decimals(int64_t cost) {
    char text[64];
    std::snprintf(text, sizeof text, "%lf\n", static_cast<double>(cost) / 10.0);
    return text;
}

std::string general_notation(int64_t cost) {
    std::ostringstream text;
    text << static_cast<double>(cost) / 10.0;
    return text.str();
}

// Answers of lemmings when M is below the fewest jumps, mostly too slow to compute here another
// way: fingerprints of answers checked beforehand, those on the zigzag against what it wrote
// before its layers were made to advance in blocks, those on the random profile against
// bounded_cost.
const std::map<std::string, uint64_t> binding_answers = {
    {"M=340 (fewest/2), random", 17134219072398566620ull},
    {"M=679 (fewest-1), random", 9216049774529394985ull},
    {"M=40000, zigzag", 8337565276683989191ull},
    {"M=25000 (fewest/2), zigzag", 1261385892630457227ull},
    {"M=49999 (fewest-1), zigzag", 15119483678736180509ull},
};

void lemmings_row(const std::string& program, const std::string& label, const Walk& w, long long m,
                  Check check) {
    const std::string in = number(w.d) + " " + number(w.inc) + " " + number(w.p) + " " +
                           number(static_cast<long long>(w.moves.size())) + " " + number(m) + "\n" +
                           w.moves + "\n";
    measure({program, label, {{"lemmings.in", in}}, "", "lemmings.out", std::move(check)});
}

// M=40000, and M below the fewest jumps that the least cost needs, where M binds; an M not
// below that fewest must still give the least cost.
void binding_rows(const Walk& w, const std::string& kind, const Least& least) {
    const std::vector<std::pair<std::string, int64_t>> binding = {
        {"", 40000}, {" (fewest/2)", least.fewest / 2}, {" (fewest-1)", least.fewest - 1}};
    for (const auto& [why, m] : binding) {
        const std::string label = "M=" + number(m) + why + ", " + kind;
        lemmings_row(
            "lemmings", "N=100000 " + label, w, m,
            m >= least.fewest
                ? equals(six_decimals(least.cost))
                : fingerprint_is(binding_answers.count(label) ? binding_answers.at(label) : 0));
    }
}

void profile_rows(Profile shape, const std::string& kind) {
    // Costs under which every jump pays, so that the fewest jumps of a least-cost walk is large
    // and M binds over a wide band below it.
    const Walk w = {3, 10, 1, moves_of(shape, 100000)};
    const int64_t bounded = bounded_cost(w, 3000);
    lemmings_row("lemmings_table", "n=100000 m=3000, " + kind, w, 3000,
                 equals(general_notation(bounded)));
    lemmings_row("lemmings", "N=100000 M=3000, " + kind, w, 3000, equals(six_decimals(bounded)));
    lemmings_row("lemmings", "N=100000 M=0, " + kind, w, 0,
                 equals(six_decimals(least_cost(w, false).cost)));
    const Least least = least_cost(w, true);
    lemmings_row("lemmings", "N=100000 M=2000000000, " + kind, w, 2000000000,
                 equals(six_decimals(least.cost)));
    if (least.fewest >= 2)
        binding_rows(w, kind, least);
}

void terrain() {
    for (const auto& [shape, name] : PROFILES)
        profile_rows(shape, name);
    // A jump costs 100 for each step it spans, more than any step costs, so no jump pays.
    const Walk steep = {10, 20, 100, moves_of(Profile::zigzag, 100000)};
    lemmings_row("lemmings", "N=100000 M=2000000000, zigzag, p=100", steep, 2000000000,
                 equals(six_decimals(least_cost(steep, false).cost)));
}

// ---- the market square ----

std::string decimal(u128 x) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(x % 10)));
        x /= 10;
    } while (x != 0);
    return text;
}

// ds(1) + ... + ds(n), the digit sums of 1..n, counted position by position: at position k
// (10^k), the numbers up to n hold each digit 0..9 equally often in every full block of
// 10^(k+1), then the rest.
u128 digit_sums(long long n) {
    u128 sum = 0;
    for (long long p = 1; p <= n; p *= 10) {
        const long long high = n / (p * 10), cur = n / p % 10, low = n % p;
        sum += static_cast<u128>(high) * 45 * p + cur * (cur - 1) / 2 * p + cur * (low + 1);
    }
    return sum;
}

void piata_row(const std::string& label, const std::string& in, const std::string& expected) {
    measure({"piata", label, {{"piata.in", in}}, "", "piata.out", equals(expected)});
}

void square() {
    // Every row of the whole square holds 1..n once, so its total is n * (ds(1) + ... + ds(n)).
    for (long long n : {1000ll, 10000ll, 100000ll, 1000000ll, 10000000ll, 100000000ll, 1000000000ll,
                        2147483647ll})
        piata_row("n=" + number(n) + ", the whole square",
                  number(n) + " 1 1 " + number(n) + " " + number(n) + "\n",
                  decimal(static_cast<u128>(n) * digit_sums(n)));
    piata_row("n=2147483647, one whole row", "2147483647 5 1 5 2147483647\n",
              decimal(digit_sums(2147483647)));
    piata_row("n=2147483647, one cell", "2147483647 1 1 1 1\n", "1");
    piata_row("n=2147483647, 700000000 x 700000000", "2147483647 1 1 700000000 700000000\n",
              "19534749093674871559");
}

// ---- the grids and the weekdays ----

std::string grid(int rows, int columns, const std::function<int(int, int)>& cell) {
    std::string in = number(rows) + " " + number(columns) + "\n";
    for (int i = 0; i < rows; i++) {
        for (int j = 0; j < columns; j++)
            in += number(cell(i, j)) + " ";
        in += "\n";
    }
    return in;
}

void grids() {
    std::mt19937 random(3);
    measure({"ciocolata_drum",
             "20 x 20, all -1",
             {{"ciocolata.in", grid(20, 20, [](int, int) { return -1; })}},
             "",
             "",
             fingerprint_is(13646557304676829512ull)});
    measure({"ciocolata_drum",
             "20 x 20, random",
             {{"ciocolata.in",
               grid(20, 20, [&](int, int) { return static_cast<int>(random() % 3) - 1; })}},
             "",
             "",
             fingerprint_is(10329511586033362553ull)});
    measure({"imagine_zone",
             "49 x 49, all 1",
             {{"imagine.in", grid(49, 49, [](int, int) { return 1; })}},
             "",
             "imagine.out",
             equals("1\n")});
    measure({"imagine_zone",
             "49 x 49, chessboard",
             {{"imagine.in", grid(49, 49, [](int i, int j) { return (i + j) % 2; })}},
             "",
             "imagine.out",
             equals("1\n")});
    measure({"imagine_zone",
             "49 x 49, stripes",
             {{"imagine.in", grid(49, 49, [](int i, int) { return 1 - i % 2; })}},
             "",
             "imagine.out",
             equals("25\n")});
    measure({"zile", "five characters", {}, "abcde\n", "", fingerprint_is(8806481000178887538ull)});
}

// ---- the text-file lists ----

std::string utf8(uint32_t code) {
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | code >> 6);
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        s += static_cast<char>(0xE0 | code >> 12);
        s += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | code >> 18);
        s += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return s;
}

// One line each way, as the list programs write them: every item followed by a space.
std::string both_ways(const std::vector<std::string>& items) {
    std::string there, back;
    for (const std::string& item : items)
        there += item + " ";
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        back += *item + " ";
    return there + "\n" + back + "\n";
}

std::vector<std::string> first_occurrences(const std::vector<std::string>& items) {
    std::set<std::string> seen;
    std::vector<std::string> kept;
    for (const std::string& item : items)
        if (seen.insert(item).second)
            kept.push_back(item);
    return kept;
}

// What fraza_cuvinte writes for distinct words: removing repeats leaves the list as it was.
std::string words_answer(const std::vector<std::string>& words) {
    const std::string lines = both_ways(words);
    const std::string first = lines.substr(0, lines.size() / 2);
    const std::string back = lines.substr(lines.size() / 2);
    return "iata lista initiala afisata cap coada: \n" + first +
           "iata lista initiala afisata coada cap: \n" + back +
           "iata lista finala afisata cap coada: \n" + first +
           "iata lista finala afisata coada cap: \n" + back;
}

void fraza_cuvinte_rows() {
    for (int words : {1000, 10000, 100000, 1000000}) {
        std::vector<std::string> list;
        std::string line;
        for (int k = 0; k < words; k++) {
            list.push_back("cuv" + number(k));
            line += list.back() + (k % 3 ? " " : ",");
        }
        measure({"fraza_cuvinte",
                 number(words) + " distinct words",
                 {{"fraza.in", line + "\n"}},
                 "",
                 "",
                 equals(words_answer(list))});
    }
}

void fraza_litere_rows() {
    for (int count : {1000, 10000, 100000, 1000000}) {
        std::vector<std::string> characters;
        std::string text;
        for (uint32_t code = 0x100; static_cast<int>(characters.size()) < count; code++) {
            if (code >= 0xD800 && code <= 0xDFFF)
                continue;
            characters.push_back(utf8(code));
            text += characters.back();
        }
        const std::string lines = both_ways(characters);
        measure({"fraza_litere",
                 number(count) + " distinct characters",
                 {{"fraza.in", text}},
                 "",
                 "",
                 equals(lines + "\n" + lines)});
    }
}

struct Text {
    std::string text;
    std::vector<std::string> characters; // its non-whitespace characters, in order
};

// 10 MB of text: letters, a few diacritics, whitespace now and then.
Text ten_megabytes() {
    std::mt19937 random(10);
    const std::vector<std::string> alphabet = {"a", "b", "c", "d", "e", "\xc4\x83", "\xc8\x99"};
    Text t = {"primul ", {"p", "r", "i", "m", "u", "l"}};
    while (t.text.size() < 10000000) {
        t.characters.push_back(alphabet[random() % alphabet.size()]);
        t.text += t.characters.back();
        if (random() % 16 == 0)
            t.text += random() % 2 ? " " : "\n";
    }
    return t;
}

void ten_megabyte_rows() {
    const Text t = ten_megabytes();
    const std::vector<std::string>& all = t.characters;
    measure({"fraza_litere",
             "10 MB",
             {{"fraza.in", t.text}},
             "",
             "",
             equals(both_ways(all) + "\n" + both_ways(first_occurrences(all))),
             all.size()});
    std::string spaced;
    for (const std::string& ch : all)
        spaced += ch + " ";
    measure({"cuvant_lista",
             "10 MB",
             {{"cuvant.in", t.text}},
             "",
             "",
             equals(spaced + "\n"),
             all.size()});
    measure({"cuvant_st_dr",
             "10 MB",
             {{"cuvant.in", t.text}},
             "",
             "",
             fingerprint_is(10461303184314314454ull),
             t.text.size() / 2});
}

void text_lists() {
    fraza_cuvinte_rows();
    fraza_litere_rows();
    ten_megabyte_rows();
}

// ---- the keyboard lists ----

void value_rows(std::mt19937& random) {
    std::string typed;
    std::vector<long long> values;
    for (int k = 0; k < 1000000; k++) {
        values.push_back(1 + random() % 1000000);
        typed += number(values.back()) + (k % 10 ? " " : "\n");
    }
    typed += "0\n";
    std::string run_together = "iata primul element", reverse;
    for (size_t k = 0; k < values.size(); k++) {
        run_together += "baga un element";
        reverse += number(values[values.size() - 1 - k]) + " ";
    }
    for (long long v : values)
        run_together += number(v);
    measure({"stiva_simpla", "1000000 values", {}, typed, "", equals(run_together + "0\n")});
    measure({"lista_inversa", "1000000 values", {}, typed, "", equals(reverse + "\n")});
    measure({"lista_stergeri",
             "1000000 values",
             {},
             typed,
             "",
             fingerprint_is(4820339696509954045ull)});
}

void stiva_resturi_row(std::mt19937& random) {
    std::string few;
    for (int k = 0; k < 3000; k++)
        few += number(1 + random() % 50) + " ";
    measure({"stiva_resturi",
             "3000 values",
             {},
             few + "0\n",
             "",
             fingerprint_is(7877716807091174603ull)});
}

void majuscule_row(std::mt19937& random) {
    std::string line;
    while (line.size() < 10000000)
        line += random() % 7 ? static_cast<char>('a' + random() % 26) : ' ';
    measure({"majuscule",
             "a line of 10 MB",
             {},
             line + "\n",
             "",
             fingerprint_is(17642260250593272501ull)});
}

void keyboard_lists() {
    // One generator for the three, drawn on in this order: the fingerprints checked are of the
    // answers to exactly these inputs.
    std::mt19937 random(5);
    value_rows(random);
    stiva_resturi_row(random);
    majuscule_row(random);
}

} // namespace

int main(int argc, char** argv) {
    start_runner();
    for (int k = 1; k < argc; k++) {
        const std::string arg = argv[k];
        if (arg == "--fingerprints")
            fingerprints_only = true;
        else if (arg.find('/') != std::string::npos)
            programs_dir = arg;
        else
            only.insert(arg);
    }
    if (fingerprints_only)
        std::printf("%-15s %-46s %s\n", "program", "input", "fingerprint");
    else
        std::printf("%-15s %-46s %11s  %-26s %s\n", "program", "input", "wall", "peak memory",
                    "answer");
    grids();
    keyboard_lists();
    square();
    terrain();
    text_lists();
    if (!fingerprints_only)
        std::printf("%d verificate, %d gresite\n", checked, wrong);
    return wrong > 0 ? 1 : 0;
}
