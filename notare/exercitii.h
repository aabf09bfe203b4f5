// The exercises of exercitii.txt: each one's files, its generator, and where its statement and
// examples are.
#pragma once

#include "generatoare.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace notare {

struct Exercise {
    std::string name;
    std::string output; // the file that holds the answer, or "" when it is the console
    Generator generate;
    std::string input; // the task file that the program reads, or "" when it reads the keyboard
    // A problem read from a folder (problema.h) brings these; a built-in leaves them empty.
    std::string folder;              // the problem's folder
    std::string model;               // the model program, else NAME in the context's models
    std::string checker;             // the program that judges an output, else it is compared
    std::filesystem::path statement; // else statement_file(name)
    // Set: the output is compared word by word, as a package's default validator does, with
    // these flags of problem.yaml (case_sensitive, float_tolerance E...).
    std::optional<std::string> word_flags;
};

// The exercise of that name, or nullptr.
const Exercise* find_exercise(const std::string& name);

// Every exercise's name, in the order of exercitii.txt.
std::vector<std::string> exercise_names();

// The folder of the running program, where the models are; "." when it cannot be read.
std::string self_directory();

// The folder of the exercises' statements and examples, the one place that knows where they are:
// installed, under ../share/ beside the program's own folder; else in the source tree.
std::filesystem::path examples_folder();

// The folder of an exercise's statement and example, in examples_folder().
std::filesystem::path exercise_folder(const std::string& exercise);

// The example folders under an exercise's folder, in order: the folder itself, then exemplul2/,
// exemplul3/, ... up to the first number missing; none when the folder is not there.
std::vector<std::filesystem::path> example_folders(const std::filesystem::path& folder);

// enunt.md in the exercise's folder.
std::filesystem::path statement_file(const std::string& exercise);

// reguli.md beside the exercises' folders: the rules that every statement links.
std::filesystem::path common_rules_file();

// What a solution is: a source that gets compiled (a Python source is byte-compiled, which
// finds its syntax errors), or a program that runs as it is. The extension decides, whatever
// its case, as Windows editors write it: .C and .CPP too. The one place that knows the
// languages' extensions.
enum class Kind { cpp, c, python, pascal, program };

Kind kind_of(const std::string& solution);

// The language of a source, as the pages name it: "C++", "C", "Python 3", "Pascal"; "" for a
// program.
std::string language_name(Kind kind);

// The extension that a source of that language is stored under: ".cpp", ".c", ".py", ".pas".
std::string language_extension(Kind kind);

// The language of a short key, as the web judge's menu and its database name it ("cpp", "c",
// "py", "pas"); C++ for any other.
Kind kind_of_key(const std::string& key);
std::string key_of(Kind kind);

// "" when the solution is a source or a program that can start, else why it cannot.
std::string why_not_runnable(const std::string& solution);

} // namespace notare
