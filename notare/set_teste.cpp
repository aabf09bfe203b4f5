/*
 * Writes a set of tests to a folder and reads one back, as pairs of .in and .ok files. Both
 * functions report failure through the returned text, and a failed export leaves the files already
 * written. Zero-padded names link the two: they make the name order that import_tests sorts by the
 * same as the test order.
 */
#include "set_teste.h"

#include "fisiere.h"
#include "rulare.h"

#include <algorithm>
#include <filesystem>

namespace notare {

using rulare::read_file;
using rulare::write_file;

namespace fs = std::filesystem;

std::string export_tests(const std::string& dir, const Exercise& exercise,
                         const std::vector<StoredTest>& tests, const std::string& readme) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir))
        return "nu se poate crea directorul \"" + dir + "\"";
    // At least two digits, more when the count needs them: 9 tests start at 01, 120 tests at 001.
    // No k + 1 has more digits than the count, so the padding below cannot be negative.
    const int width = std::max<int>(2, static_cast<int>(std::to_string(tests.size()).size()));
    for (size_t k = 0; k < tests.size(); k++) {
        std::string number = std::to_string(k + 1);
        number.insert(0, width - number.size(), '0');
        const fs::path stem = fs::path(dir) / (number + "-" + exercise.name);
        const Test& t = tests[k].test;
        const std::string input = t.files.empty() ? t.typed : t.files.begin()->second;
        if (!write_file(stem.string() + ".in", input) ||
            !write_file(stem.string() + ".ok", tests[k].answer))
            return "nu se poate scrie in directorul \"" + dir + "\"";
    }
    if (!write_file((fs::path(dir) / "README.txt").string(), readme))
        return "nu se poate scrie in directorul \"" + dir + "\"";
    return "";
}

std::string import_tests(const std::string& dir, const Exercise& exercise,
                         std::vector<StoredTest>& tests) {
    std::error_code error;
    if (!fs::is_directory(dir, error))
        return "nu exista directorul de teste \"" + dir + "\"";
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(dir, error))
        if (entry.path().extension() == ".in" && entry.is_regular_file(error))
            inputs.push_back(entry.path());
    // A folder that cannot be opened gives no entries, so this check must precede the one for an
    // empty list, which would otherwise blame missing tests.
    if (error)
        return "nu se poate citi directorul de teste \"" + dir + "\"";
    if (inputs.empty())
        return "directorul \"" + dir + "\" nu are teste (fisiere .in)";
    // Directory order is unspecified. Paths compare as text, so an unpadded 10-x comes before 2-x.
    std::sort(inputs.begin(), inputs.end());
    const std::string& task_file = exercise.input;
    for (const fs::path& in : inputs) {
        fs::path ok = in;
        ok.replace_extension(".ok");
        StoredTest t;
        t.test.what = in.stem().string();
        if (task_file.empty())
            t.test.typed = read_file(in.string());
        else
            t.test.files[task_file] = read_file(in.string());
        // Without a .ok the test stays unanswered and model_answers takes the model's output. The
        // number stays 0, so the test is numbered there by its place.
        t.answered = fs::is_regular_file(ok, error);
        if (t.answered)
            t.answer = read_file(ok.string());
        t.from_disk = true;
        tests.push_back(t);
    }
    return "";
}

} // namespace notare
