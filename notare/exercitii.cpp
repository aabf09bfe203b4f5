/*
 * Holds the table of built-in exercises, finds their folders, and tells a solution's language from
 * its extension. The table is expanded from exercitii.inc at first use and joined by position to
 * the generators. Paths to statements and examples start from examples_folder, while language
 * names, stored extensions and keys come from LANGUAGES.
 */
#include "exercitii.h"

#include "fisiere.h"

#include <cctype>
#include <unistd.h>

namespace notare {

using rulare::read_file;

namespace fs = std::filesystem;

namespace {

std::vector<Exercise> listed() {
    std::vector<Exercise> list = {
#define EXERCITIU(name, reads, writes) {#name, writes, nullptr, reads, "", "", "", {}, {}},
#include "exercitii.inc"
#undef EXERCITIU
    };
    // The generators are expanded from the same exercitii.inc, so place k is the same exercise in
    // both tables.
    for (size_t k = 0; k < list.size(); k++)
        list[k].generate = generator(k);
    return list;
}

const std::vector<Exercise>& exercises() {
    // Built once and kept for the whole process: find_exercise hands out pointers into this list,
    // which a rebuild would leave dangling.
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

std::vector<fs::path> example_folders(const fs::path& folder) {
    std::vector<fs::path> folders;
    if (!fs::is_directory(folder))
        return folders;
    folders.push_back(folder);
    // The first gap ends the search: with exemplul2 and exemplul4 but no exemplul3, the result is
    // the folder itself and exemplul2.
    for (int k = 2; fs::is_directory(folder / ("exemplul" + std::to_string(k))); k++)
        folders.push_back(folder / ("exemplul" + std::to_string(k)));
    return folders;
}

fs::path statement_file(const std::string& exercise) {
    return exercise_folder(exercise) / "enunt.md";
}

fs::path common_rules_file() {
    return examples_folder() / "reguli.md";
}

Kind kind_of(const std::string& solution) {
    std::string extension = fs::path(solution).extension().string();
    // The cast matters for names with bytes above 127, since tolower is undefined for a negative
    // char.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".c")
        return Kind::c;
    if (extension == ".py")
        return Kind::python;
    if (extension == ".pas" || extension == ".pp")
        return Kind::pascal;
    for (const char* cpp : {".cpp", ".cc", ".cxx", ".c++", ".cp"})
        if (extension == cpp)
            return Kind::cpp;
    return Kind::program;
}

namespace {

struct Language {
    Kind kind;
    const char *name, *extension, *key;
};

const Language LANGUAGES[] = {
    {Kind::cpp, "C++", ".cpp", "cpp"},
    {Kind::c, "C", ".c", "c"},
    {Kind::python, "Python 3", ".py", "py"},
    {Kind::pascal, "Pascal", ".pas", "pas"},
};

const Language* language_of(Kind kind) {
    for (const Language& l : LANGUAGES)
        if (l.kind == kind)
            return &l;
    // Kind::program has no row, so callers must handle null: the name and extension become "", the
    // key "cpp".
    return nullptr;
}

} // namespace

std::string language_name(Kind kind) {
    const Language* l = language_of(kind);
    return l ? l->name : "";
}

std::string language_extension(Kind kind) {
    const Language* l = language_of(kind);
    return l ? l->extension : "";
}

Kind kind_of_key(const std::string& key) {
    for (const Language& l : LANGUAGES)
        if (key == l.key)
            return l.kind;
    return Kind::cpp;
}

std::string key_of(Kind kind) {
    const Language* l = language_of(kind);
    return l ? l->key : "cpp";
}

std::string why_not_runnable(const std::string& solution) {
    std::error_code error;
    if (!fs::is_regular_file(solution, error))
        return "nu e un fisier, ci un director sau un dispozitiv";
    if (fs::file_size(solution, error) == 0)
        return "fisierul e gol";
    // A source needs neither the execute permission nor a known beginning; only programs go on to
    // the checks below.
    if (kind_of(solution) != Kind::program)
        return "";
    if (access(solution.c_str(), X_OK) != 0)
        return "nu are drept de executie (chmod +x), si nu e un fisier .cpp, .c, .py sau .pas";
    // Four bytes hold the ELF mark. Its literal is split after \x7f because E is a hex digit and
    // would be read into the escape.
    const std::string start = read_file(solution).substr(0, 4);
    if (start != "\x7f"
                 "ELF" &&
        start.compare(0, 2, "#!") != 0)
        return "nu e un executabil (ELF) si nici un script (#!), si nu e un fisier .cpp, .c, .py "
               "sau "
               ".pas";
    return "";
}

} // namespace notare
