#include "notare_web.h"

#include "compilare.h"
#include "probleme_notare.h"

#include "executie.h"
#include "exercitii.h"
#include "fisiere.h"
#include "notare.h"
#include "pagini.h"
#include "paralel.h"
#include "pastrare.h"
#include "programe.h"
#include "raspunsuri.h"
#include "rulare.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <tuple>

namespace judecator {

using notare::common_rules_file;
using notare::compile;
using notare::Compiled;
using notare::Context;
using notare::examples_folder;
using notare::Exercise;
using notare::exercise_folder;
using notare::exercise_names;
using notare::Expected;
using notare::find_exercise;
using notare::free_memory;
using notare::generated_tests;
using notare::Grade;
using notare::grade;
using notare::InternalError;
using notare::KEPT_CAP;
using notare::kind_abbreviation;
using notare::kind_of_key;
using notare::language_extension;
using notare::model_answers;
using notare::self_directory;
using notare::Settings;
using notare::Solution;
using notare::StoredTest;
using notare::Test;
using notare::TestResult;
using notare::verdict_text;
using notare::VerdictKind;
using notare::write_or_fail;
using rulare::Limits;
using rulare::read_file;
using rulare::remove_whole;
using rulare::run_in_scratch;
using rulare::ScratchRun;
using rulare::spawn;
using rulare::start_runner;

namespace fs = std::filesystem;

namespace {

// A grading stopped because the judge is stopping: it stays in the queue.
struct Stopped : std::runtime_error {
    Stopped() : std::runtime_error("judecatorul se opreste") {}
};

// A run without a memory cap (the model's) counts as a solution's default limit.
const long long UNCAPPED_BYTES = 256ll << 20;

// A run's place at the gate, for as long as it runs.
class Reservation {
  public:
    Reservation(notare::MemoryGate& gate, int64_t order, long long bytes)
        : gate_(gate), bytes_(bytes > 0 ? bytes : UNCAPPED_BYTES) {
        if (!gate_.enter(order, bytes_))
            throw Stopped();
    }
    ~Reservation() {
        gate_.leave(bytes_);
    }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;

  private:
    notare::MemoryGate& gate_;
    long long bytes_;
};

// The runs of a grading, in the place of `order` among the gradings (the order they began in).
Context context_in(Grading& g, const fs::path& root, int64_t order) {
    Context c;
    c.scratch_root = root;
    c.compile_seconds = static_cast<double>(limit("compile_seconds"));
    c.compile_mb = limit("compile_mb");
    c.isolated = g.isolated;
    c.models = self_directory();
    notare::MemoryGate& gate = g.gate;
    c.runner.spawn = [&gate, order](const std::vector<std::string>& argv, const std::string& dir,
                                    const std::string& in, const std::string& out,
                                    const std::string& err, const Limits& limits,
                                    const std::vector<std::string>& env,
                                    const std::vector<std::string>& readable) {
        const Reservation r(gate, order, limits.resident_bytes);
        return rulare::spawn(argv, dir, in, out, err, limits, env, readable);
    };
    c.runner.run_in_scratch = [&gate, order](const ScratchRun& run) {
        const Reservation r(gate, order, run.limits.resident_bytes);
        return rulare::run_in_scratch(run);
    };
    return c;
}

// A directory of its own under the scratch root, removed when it goes.
class Scratch {
  public:
    explicit Scratch(const fs::path& scratch) {
        std::string pattern = (scratch / "notare-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw InternalError("nu se poate crea un director temporar in " + scratch.string() +
                                ": " + notare::reason(errno));
        path = pattern;
    }
    ~Scratch() {
        remove_whole(path.string());
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    fs::path path;
};

// The model's answers on the tests of a seed, computed once for every grading that needs them.
std::vector<Expected> answers_for(Grading& g, const Exercise& exercise, const Settings& settings,
                                  int64_t order) {
    const std::tuple<std::string, unsigned, int> key{exercise.name, settings.seed, settings.tests};
    std::promise<std::vector<Expected>> made;
    std::shared_future<std::vector<Expected>> ready;
    bool mine = false;
    {
        std::lock_guard<std::mutex> held(g.answers_lock);
        const auto found = g.answers.find(key);
        if (found != g.answers.end()) {
            ready = found->second;
        } else {
            ready = made.get_future().share();
            g.answers[key] = ready;
            mine = true;
        }
    }
    if (mine) {
        try {
            std::vector<StoredTest> tests;
            for (const Test& t : generated_tests(settings, exercise))
                tests.push_back({t, ""});
            const Scratch own(g.scratch);
            made.set_value(model_answers(context_in(g, own.path, order), exercise, tests));
        } catch (...) {
            // Not kept: the next grading tries again.
            std::lock_guard<std::mutex> held(g.answers_lock);
            g.answers.erase(key);
            made.set_exception(std::current_exception());
        }
    }
    return ready.get();
}

// What the report shows under a test's own line: why it failed, then its input when small.
std::string detail_of(const TestResult& r) {
    std::string detail;
    for (const std::string& line : r.why)
        detail += line + "\n";
    for (const std::string& line : r.input)
        detail += line + "\n";
    return detail;
}

// The compiler's messages, which name the source by its path in the scratch directory, naming
// it as the student does.
std::string compiler_messages(std::string text, const fs::path& source) {
    const std::string path = source.string(), name = source.filename().string();
    for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
        text.replace(at, path.size(), name);
    return text;
}

// A file of a failing test, cut at 1 MB.
WebFile test_file(const std::string& what, const std::string& name, const std::string& bytes) {
    return {what, name, bytes.substr(0, KEPT_CAP), static_cast<long long>(bytes.size())};
}

// What the solution wrote, as the report kept it in a failing test's folder (primit/, each file
// cut at 1 MB), with each file's size before the cut.
void received_files(const TestResult& r, const fs::path& folder, std::vector<WebFile>& files) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder / "primit", error)) {
        const std::string name = entry.path().filename().string();
        if (name == "taiate.txt" || !entry.is_regular_file(error))
            continue;
        const std::string bytes = read_file(entry.path().string());
        long long size = static_cast<long long>(bytes.size());
        for (const notare::CutFile& cut : r.cut)
            if (cut.name == name)
                size = static_cast<long long>(cut.size);
        files.push_back({"primit", name, bytes, size});
    }
}

// A failing test's input and expected answer, and what the solution wrote.
std::vector<WebFile> test_files(const TestResult& r, const Expected& e, const Exercise& exercise,
                                const fs::path& folder) {
    std::vector<WebFile> files;
    for (const auto& [name, text] : e.test.files)
        files.push_back(test_file("intrare", name, text));
    if (!e.test.typed.empty())
        files.push_back(test_file("intrare", "tastatura.txt", e.test.typed));
    files.push_back(
        test_file("asteptat", exercise.output.empty() ? "consola.txt" : exercise.output, e.answer));
    received_files(r, folder, files);
    return files;
}

// A test's result as the pages show it, with its files when it failed.
WebTest web_test(const TestResult& r, const Expected* e, const Exercise& exercise,
                 const fs::path& kept) {
    WebTest t;
    t.what = e ? e->test.what : "";
    t.kind = kind_abbreviation(r.verdict.kind);
    t.verdict = verdict_text(r.verdict);
    t.seconds = r.seconds;
    t.peak_kb = r.peak_kb;
    t.limit_seconds = r.limit_seconds;
    t.limit_kb = r.limit_kb;
    t.detail = detail_of(r);
    t.reason = r.reason;
    if (r.verdict.kind != VerdictKind::ok && e)
        t.files = test_files(r, *e, exercise, kept / ("test" + std::to_string(r.number)));
    return t;
}

WebGrade web_grade(const Grade& g, const std::vector<Expected>& expected, const fs::path& source,
                   const Exercise& exercise, const fs::path& kept, bool isolated) {
    WebGrade w;
    w.isolated = isolated;
    w.points = g.points;
    w.compiled = g.compiled;
    w.compiler_output = compiler_messages(g.compiler_output, source);
    if (!g.compiled)
        w.first_kind = kind_abbreviation(VerdictKind::compile);
    for (size_t k = 0; k < g.results.size(); k++) {
        const TestResult& r = g.results[k];
        w.tests.push_back(
            web_test(r, k < expected.size() ? &expected[k] : nullptr, exercise, kept));
        if (r.verdict.kind != VerdictKind::ok && w.first_kind == kind_abbreviation(VerdictKind::ok))
            w.first_kind = w.tests.back().kind;
    }
    return w;
}

// The settings of a submission's grading.
Settings settings_of(const Grading& g, const WebSubmission& s) {
    Settings settings;
    settings.tests = s.tests;
    settings.seed = s.seed;
    // Twice as many threads as slots: while it has tests left, this grading has a run waiting
    // at the gate for each slot, so that slots that free at once go to its next tests rather
    // than to a younger grading's.
    settings.threads = 2 * g.runs_at_once;
    return settings;
}

// Each test of a submission told to its caller as it ends.
void follow_tests(Context& context, const WebSubmission& s, const std::vector<Expected>& expected) {
    if (!s.tested)
        return;
    context.tested = [&s, &expected](size_t, const TestResult& r) {
        const size_t k = r.number - 1;
        s.tested(static_cast<int>(r.number), k < expected.size() ? expected[k].test.what : "",
                 kind_abbreviation(r.verdict.kind), verdict_text(r.verdict));
    };
}

// A submission's program at `program`: kept from an earlier grading of the same source, or
// compiled now. False, with the compiler's messages in `w`, when it does not compile.
bool program_of(Grading& g, const WebSubmission& s, const Context& context, const fs::path& source,
                const fs::path& program, WebGrade& w) {
    const std::string key = program_key(s.language, s.source);
    if (reuse_program(g.programs, key, program))
        return true;
    const Compiled c = compile(context, source.string(), source.parent_path() / "compilare");
    if (g.stopping)
        throw Stopped();
    if (!c.ok) {
        w.compiled = false;
        w.compiler_output = compiler_messages(c.errors, source);
        w.first_kind = kind_abbreviation(VerdictKind::compile);
        return false;
    }
    std::error_code error;
    fs::rename(c.program, program, error);
    if (error)
        throw InternalError("nu se poate muta programul compilat: " + error.message());
    keep_compiled(g.programs, key, program);
    return true;
}

// A known exercise's or teacher's problem's grading of a submission, in a scratch folder of its
// own.
WebGrade graded(Grading& g, const WebSubmission& s, const Exercise* exercise) {
    Settings settings = settings_of(g, s);
    // A teacher's problem: its exercise and answers, prepared once (probleme_notare.h).
    const OwnAnswers teachers = exercise ? OwnAnswers() : own_answers(g.own, s.exercise, settings);
    if (teachers.problem)
        exercise = &teachers.problem->exercise;
    const std::vector<Expected> expected =
        teachers.problem ? teachers.expected : answers_for(g, *exercise, settings, s.order);
    if (s.started)
        s.started(static_cast<int>(expected.size()));
    const Scratch own(g.scratch);
    const fs::path source = own.path / ("solutie" + language_extension(kind_of_key(s.language)));
    write_or_fail(source, s.source);
    Context context = context_in(g, own.path, s.order);
    follow_tests(context, s, expected);
    WebGrade w;
    w.isolated = g.isolated;
    const fs::path program = own.path / "solutie";
    if (!program_of(g, s, context, source, program, w))
        return w;
    // The failing tests kept in the scratch folder, where their files are read from.
    const fs::path kept = own.path / "pastrate";
    const std::vector<Grade> grades =
        grade(context, *exercise, settings, expected,
              {Solution{source.string(), "solutie", kept, program.string()}});
    if (g.stopping)
        throw Stopped();
    return web_grade(grades.at(0), expected, source, *exercise, kept, g.isolated);
}

} // namespace

void prepare_grading() {
    start_runner();
}

int start_grading(Grading& g, bool isolated, int runs, const std::string& scratch_dir) {
    g.isolated = isolated;
    // The data folder's lock is held: no other judge works in its scratch folder.
    std::error_code error;
    fs::remove_all(scratch_dir, error);
    if (error || mkdir(scratch_dir.c_str(), 0700) != 0)
        throw InternalError("nu se poate crea directorul de lucru " + scratch_dir +
                            (error ? ": " + error.message() : ""));
    g.scratch = scratch_dir;
    g.runs_at_once = std::max(1, runs);
    g.gate.set(g.runs_at_once, free_memory());
    start_programs(g.programs, g.scratch / "programe", 256, 256ll << 20);
    return g.runs_at_once;
}

WebGrade grade_submission(Grading& g, const WebSubmission& s) {
    WebGrade w;
    w.isolated = g.isolated;
    const Exercise* exercise = find_exercise(s.exercise);
    if (!exercise && own_version(s.exercise) == 0) {
        w.error = "exercitiu necunoscut " + s.exercise;
        return w;
    }
    try {
        return graded(g, s, exercise);
    } catch (const Stopped&) {
        throw;
    } catch (const InternalError& e) {
        w.error = e.what();
    }
    return w;
}

bool scratch_full(const Grading& g) {
    struct statvfs room;
    if (g.scratch.empty() || statvfs(g.scratch.c_str(), &room) != 0)
        return false;
    return static_cast<unsigned long long>(room.f_bavail) * room.f_frsize < (1ull << 20);
}

void stop_grading(Grading& g) {
    g.stopping = true;
    g.gate.close();
}

void end_grading(Grading& g) {
    std::error_code ignored;
    if (!g.scratch.empty())
        fs::remove_all(g.scratch, ignored);
}

std::vector<std::string> exercise_list() {
    std::vector<std::string> names = exercise_names();
    for (const std::string& own : own_problem_names())
        names.push_back(own);
    return names;
}

std::string exercise_folder_of(const std::string& exercise) {
    if (!find_exercise(exercise) && own_version(exercise) > 0)
        return own_statement_folder(exercise);
    return exercise_folder(exercise).string();
}

std::string examples_root() {
    return examples_folder().string();
}

std::string common_rules() {
    return common_rules_file().string();
}

} // namespace judecator
