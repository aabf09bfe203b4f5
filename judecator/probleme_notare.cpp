#include "probleme_notare.h"

#include "arhiva.h"
#include "executie.h"
#include "exercitii.h"
#include "fisiere.h"
#include "lucru.h"
#include "notare.h"
#include "pagini.h"
#include "raport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <tuple>
#include <unistd.h>

namespace judecator {

using notare::apply_limits;
using notare::Context;
using notare::Exercise;
using notare::Expected;
using notare::find_exercise;
using notare::Grade;
using notare::InternalError;
using notare::Problem;
using notare::Settings;
using notare::Solution;
using notare::StoredTest;
using notare::UnanswerableTest;
using rulare::read_file;
using rulare::remove_whole;
using rulare::write_file;

namespace fs = std::filesystem;

namespace {

// Set once at the start (keep_problems_in), before any other thread, and fixed for the process's
// life as the data folder is: every list of the exercises (exercise_list, exercise_folder_of)
// reaches the problems' folder, from the pages, the contests and the graders alike, and would
// otherwise need it handed down through each.
struct {
    fs::path root;
    bool isolated = true;
} store;

fs::path problems_root() {
    return store.root;
}

// A folder of its own below `parent`, removed with everything in it when it goes.
class Scratch {
  public:
    explicit Scratch(const fs::path& parent) {
        std::error_code error;
        fs::create_directories(parent, error);
        std::string pattern = (parent / ".lucru-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw InternalError("nu se poate crea un director de lucru in " + parent.string());
        path = pattern;
    }
    ~Scratch() {
        if (!path.empty())
            remove_whole(path.string());
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    // Keeps the folder: it is no longer removed.
    void keep() {
        path.clear();
    }
    fs::path path;
};

Context context_in(const fs::path& root) {
    Context c;
    c.scratch_root = root;
    c.isolated = store.isolated;
    c.models = notare::self_directory();
    return c;
}

// A problem's name as the judge's addresses and files carry it: small letters, digits and _.
std::string name_from(const std::string& text) {
    std::string name;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        name += std::isalnum(u) && u < 0x80 ? static_cast<char>(std::tolower(u)) : '_';
    }
    while (!name.empty() && name[0] == '_')
        name.erase(0, 1);
    return name.substr(0, 40);
}

// The one folder at the top of an unpacked zip, when it holds nothing else; else the top.
fs::path top_of(const fs::path& dir) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.path().filename() != "__MACOSX")
            entries.push_back(entry.path());
    return entries.size() == 1 && fs::is_directory(entries[0]) ? entries[0] : dir;
}

// The statement and the samples, laid out as a built-in's: enunt.md, then the first sample's
// input and answer named as the solution reads and writes them, the next ones in exemplul2/...
std::string lay_out_statement(const Problem& p, const fs::path& dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    std::string text;
    if (fs::is_regular_file(p.exercise.statement))
        text = read_file(p.exercise.statement.string());
    else
        text = "# " + p.title + "\n\nEnunțul este în LaTeX: descărcați problema ca arhivă (" +
               p.statement_tex.filename().string() + ").\n";
    if (!write_file((dir / "enunt.md").string(), text))
        return "nu se poate scrie enuntul";
    const Exercise& e = p.exercise;
    for (size_t k = 0; k < p.samples; k++) {
        const fs::path folder = k == 0 ? dir : dir / ("exemplul" + std::to_string(k + 1));
        fs::create_directories(folder, error);
        const StoredTest& t = p.tests[k];
        const std::string input = e.input.empty() ? t.test.typed : t.test.files.at(e.input);
        if (!write_file((folder / (e.input.empty() ? "tastatura.txt" : e.input)).string(), input))
            return "nu se poate scrie exemplul";
        if (t.answered &&
            !write_file((folder / (e.output.empty() ? "consola.txt" : e.output)).string(),
                        t.answer))
            return "nu se poate scrie exemplul";
    }
    return "";
}

// The lines of the check that the model and the checker give: each test the model fails, each
// answer the checker refuses.
void check_runs(const Context& context, Problem& p, std::vector<std::string>& faults,
                std::vector<Expected>& expected) {
    const std::string prepared = notare::prepare_problem(context, p);
    if (!prepared.empty()) {
        faults.push_back(prepared);
        return;
    }
    try {
        expected = notare::problem_answers(context, p, p.tests);
    } catch (const UnanswerableTest& e) {
        faults.push_back(e.what());
        return;
    }
    const std::string package = fs::absolute(p.exercise.folder).lexically_normal().string();
    if (!p.exercise.checker.empty())
        for (const Expected& e : expected) {
            std::string detail;
            const StoredTest& t = p.tests[e.number - 1];
            if (t.answered && notare::checked(context, p.exercise, e, e.answer, detail) !=
                                  notare::VerdictKind::ok)
                faults.push_back("verificatorul refuza raspunsul testului " + e.test.what + ": " +
                                 detail.substr(detail.find_first_not_of(' ')));
        }
    if (p.model_source.empty())
        return;
    Settings s;
    apply_limits(p, s);
    s.threads = 1;
    const std::vector<Grade> grades =
        notare::grade(context, p.exercise, s, expected, {Solution{p.model_source, "model", ""}});
    const Grade& g = grades.at(0);
    const std::string model = fs::path(p.model_source).lexically_relative(package).string();
    if (!g.compiled)
        faults.push_back("modelul " + model + " nu se compileaza");
    for (const notare::TestResult& r : g.results)
        if (r.verdict.kind != notare::VerdictKind::ok)
            faults.push_back("modelul " + model + " nu trece testul " +
                             expected[r.number - 1].test.what + ": " +
                             notare::verdict_text(r.verdict));
}

// The zip unpacked into `unpacked` and read as a problem from its top folder (`top`); "" or why
// it is not one.
std::string unpacked_problem(const std::string& zip, const fs::path& unpacked, fs::path& top,
                             Problem& p) {
    fs::create_directories(unpacked);
    const std::string refused = unpack_zip(zip, unpacked.string());
    if (!refused.empty())
        return refused;
    top = top_of(unpacked);
    return notare::read_problem(top.string(), p);
}

// Named by its one folder, else by the zip's name; an archive's NAME.in names it.
std::string upload_name(const Problem& p, const fs::path& top, const fs::path& unpacked,
                        const std::string& file_name) {
    std::string name =
        top == unpacked ? fs::path(file_name).stem().string() : top.filename().string();
    if (p.archive && p.exercise.name != top.filename().string())
        name = p.exercise.name;
    name = name_from(name);
    return name.empty() ? "problema" : name;
}

// Kept as the next version of the problem: the package as it came, and its statement laid out.
void keep_version(const Problem& p, const fs::path& top, UploadCheck& c) {
    const int version = own_version(c.name) + 1;
    const fs::path kept = problems_root() / c.name / std::to_string(version);
    std::error_code error;
    fs::create_directories(kept, error);
    fs::rename(top, kept / "pachet", error);
    if (error) {
        c.faults.push_back("problema nu se poate pastra: " + error.message());
        return;
    }
    Problem moved;
    if (notare::read_problem((kept / "pachet").string(), moved).empty()) {
        moved.title = p.title;
        const std::string laid = lay_out_statement(moved, kept / "enunt");
        if (!laid.empty())
            c.faults.push_back(laid);
    }
    write_file((kept / "rezumat.txt").string(), c.summary);
    c.accepted = c.faults.empty();
    c.version = version;
}

using Key = std::tuple<std::string, unsigned, int>;

// The answers of a key, shared by every grading that asks for them: `ready` is theirs, and true
// when this caller is the first and makes them, through `made`.
bool claimed(OwnPrepared& prepared, const Key& key, std::promise<OwnAnswers>& made,
             std::shared_future<OwnAnswers>& ready) {
    const std::lock_guard<std::mutex> held(prepared.lock);
    const auto found = prepared.answers.find(key);
    if (found != prepared.answers.end()) {
        ready = found->second;
        return false;
    }
    ready = made.get_future().share();
    prepared.answers[key] = ready;
    return true;
}

// A teacher's problem read from its package, its programs built and its tests, given and
// generated, answered by its model.
OwnAnswers answers_of(const std::string& name, const std::string& package, Settings& settings) {
    auto p = std::make_shared<Problem>();
    const std::string wrong = notare::read_problem(package, *p);
    if (!wrong.empty())
        throw InternalError("problema " + name + ": " + wrong);
    p->exercise.name = name;
    // The model's, checker's and generator's programs stay as long as the judge runs.
    std::error_code error;
    const fs::path programs = problems_root() / ".programe";
    fs::create_directories(programs, error);
    std::string pattern = (programs / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw InternalError("nu se poate crea un director in " + programs.string());
    const Context context = context_in(pattern);
    std::string failed = notare::prepare_problem(context, *p);
    std::vector<StoredTest> tests = p->tests;
    if (failed.empty())
        failed = notare::add_generated(context, *p, settings, tests);
    if (!failed.empty())
        throw InternalError("problema " + name + ": " + failed);
    for (size_t k = 0; k < tests.size(); k++)
        tests[k].number = k + 1;
    OwnAnswers own;
    own.expected = notare::problem_answers(context, *p, tests);
    own.problem = p;
    return own;
}

} // namespace

void keep_problems_in(const std::string& data_dir, bool isolated) {
    store.root = fs::path(data_dir) / "probleme";
    store.isolated = isolated;
}

std::vector<std::string> own_problem_names() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(problems_root(), error))
        if (entry.is_directory(error) && entry.path().filename().string()[0] != '.' &&
            own_version(entry.path().filename().string()) > 0)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int own_version(const std::string& name) {
    if (name.empty() || name_from(name) != name)
        return 0;
    int last = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(problems_root() / name, error)) {
        const std::string version = entry.path().filename().string();
        if (version.find_first_not_of("0123456789") == std::string::npos && version.size() < 9 &&
            fs::is_directory(entry.path() / "pachet", error))
            last = std::max(last, std::atoi(version.c_str()));
    }
    return last;
}

std::string own_package(const std::string& name) {
    return (problems_root() / name / std::to_string(own_version(name)) / "pachet").string();
}

std::string own_statement_folder(const std::string& name) {
    return (problems_root() / name / std::to_string(own_version(name)) / "enunt").string();
}

UploadCheck check_upload(const std::string& zip, const std::string& file_name) {
    UploadCheck c;
    Scratch upload(problems_root());
    const fs::path unpacked = upload.path / "arhiva";
    fs::path top;
    Problem p;
    const std::string wrong = unpacked_problem(zip, unpacked, top, p);
    if (!wrong.empty()) {
        c.faults.push_back(wrong);
        return c;
    }
    c.name = upload_name(p, top, unpacked, file_name);
    if (find_exercise(c.name))
        c.faults.push_back("numele " + c.name +
                           " e al unui exercitiu inclus: redenumiti directorul "
                           "sau arhiva");
    if (!fs::is_regular_file(p.exercise.statement) && p.statement_tex.empty())
        c.faults.push_back("lipseste enuntul: enunt.md sau problem_statement/problem.ro.md");
    if (!c.faults.empty())
        return c;
    p.exercise.name = c.name;
    std::vector<Expected> expected;
    {
        const Scratch runs(problems_root());
        check_runs(context_in(runs.path), p, c.faults, expected);
    }
    if (!c.faults.empty())
        return c;
    c.summary = notare::problem_summary(p);
    keep_version(p, top, c);
    return c;
}

OwnAnswers own_answers(OwnPrepared& prepared, const std::string& name, Settings& settings) {
    const int version = own_version(name);
    if (version == 0)
        throw InternalError("nu exista problema " + name);
    const std::string package = own_package(name);
    const Key key{package, settings.seed, settings.tests};
    std::promise<OwnAnswers> made;
    std::shared_future<OwnAnswers> ready;
    if (claimed(prepared, key, made, ready)) {
        try {
            made.set_value(answers_of(name, package, settings));
        } catch (...) {
            const std::lock_guard<std::mutex> held(prepared.lock);
            prepared.answers.erase(key);
            made.set_exception(std::current_exception());
        }
    }
    OwnAnswers own;
    try {
        own = ready.get();
    } catch (const UnanswerableTest& e) {
        throw InternalError(e.what());
    }
    apply_limits(*own.problem, settings);
    return own;
}

std::string problem_zip(const std::string& name, unsigned seed, int tests) {
    if (own_version(name) > 0)
        return pack_zip(own_package(name), name);
    const Exercise* exercise = find_exercise(name);
    if (!exercise)
        return "";
    try {
        const Scratch work(problems_root());
        Settings s;
        s.seed = seed;
        s.tests = tests;
        std::vector<StoredTest> given;
        for (const notare::Test& t : notare::generated_tests(s, *exercise))
            given.push_back({t, ""});
        const std::vector<Expected> expected =
            notare::model_answers(context_in(work.path), *exercise, given);
        const fs::path dir = work.path / "pachet";
        if (!notare::write_package(dir.string(), *exercise, s, expected,
                                   static_cast<size_t>(notare::examples_of(*exercise)))
                 .empty())
            return "";
        return pack_zip(dir.string(), name);
    } catch (const InternalError&) {
        return "";
    }
}

} // namespace judecator
