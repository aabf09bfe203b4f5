// The teacher's own problems in the judge: each kept in DATA/probleme/NAME/VERSION/, `pachet/`
// the folder as uploaded (the package layout or an olympiad archive), `enunt/` its statement and
// samples laid out as a built-in's examples are, for the pages. A new upload of a problem is its
// next version; the gradings take the last one.
#pragma once

#include "context.h"
#include "problema.h"
#include "raspunsuri.h"

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace judecator {

// Where the problems are kept (DATA/probleme) and whether their runs go in a sandbox; called once
// by main, before any other function here.
void keep_problems_in(const std::string& data_dir, bool isolated);

// The problems' names, in the order of their names.
std::vector<std::string> own_problem_names();

// Its last version, or 0 when there is no such problem.
int own_version(const std::string& name);

// The last version's folders: the package, and the statement with its samples.
std::string own_package(const std::string& name);
std::string own_statement_folder(const std::string& name);

// What the check of an upload found: the problem and its version once accepted, what it holds,
// or each file at fault.
struct UploadCheck {
    bool accepted = false;
    std::string name;
    int version = 0;
    std::string summary;             // its tests, limits and files, one per line
    std::vector<std::string> faults; // each a line naming the file at fault
};

// Unpacks a zip (`file_name` as it was sent), checks the problem in it (a statement, an answer
// or a model for every test, the model scoring 100 on its tests, the checker compiling and
// accepting every answer) and, when all is right, keeps it as the problem's next version.
UploadCheck check_upload(const std::string& zip, const std::string& file_name);

// A problem's exercise and the answers on its tests for these settings (its limits set in
// them), prepared once per version, seed and count of generated tests. Throws
// notare::InternalError when the problem cannot be graded.
struct OwnAnswers {
    std::shared_ptr<const notare::Problem> problem;
    std::vector<notare::Expected> expected;
};
// The answers prepared, by package, seed and count of generated tests, shared by every grading
// that asks for them.
struct OwnPrepared {
    std::mutex lock;
    std::map<std::tuple<std::string, unsigned, int>, std::shared_future<OwnAnswers>> answers;
};
OwnAnswers own_answers(OwnPrepared& prepared, const std::string& name, notare::Settings& settings);

// Any problem, built-in (its tests of this seed, with the model's answers) or own (its last
// version), as a zip of its folder; "" when it cannot be made.
std::string problem_zip(const std::string& name, unsigned seed, int tests);

} // namespace judecator
