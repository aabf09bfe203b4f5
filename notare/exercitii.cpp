#include "exercitii.h"

namespace fs = std::filesystem;

namespace {

std::vector<Exercise> listed() {
    std::vector<Exercise> list = {
#define EXERCITIU(name, reads, writes) {#name, writes, nullptr, reads},
#include "exercitii.inc"
#undef EXERCITIU
    };
    for (size_t k = 0; k < list.size(); k++)
        list[k].generate = generator(k);
    return list;
}

const std::vector<Exercise>& exercises() {
    static const std::vector<Exercise> list = listed();
    return list;
}

} // namespace

const Exercise* find_exercise(const std::string& name) {
    for (const Exercise& e : exercises())
        if (e.name == name)
            return &e;
    return nullptr;
}

std::vector<std::string> exercise_names() {
    std::vector<std::string> names;
    for (const Exercise& e : exercises())
        names.push_back(e.name);
    return names;
}

std::string self_directory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? "." : self.parent_path().string();
}

fs::path examples_folder() {
    const fs::path installed = fs::path(self_directory()) / INSTALLED_EXAMPLES;
    std::error_code error;
    if (fs::is_directory(installed, error))
        return installed.lexically_normal();
    return fs::path(EXAMPLES_DIR);
}

fs::path exercise_folder(const std::string& exercise) {
    return examples_folder() / exercise;
}

fs::path statement_file(const std::string& exercise) {
    return exercise_folder(exercise) / "enunt.md";
}

fs::path common_rules_file() {
    return examples_folder() / "reguli.md";
}

Kind kind_of(const std::string& solution) {
    const std::string extension = fs::path(solution).extension().string();
    return extension == ".cpp" ? Kind::cpp : extension == ".c" ? Kind::c : Kind::program;
}
