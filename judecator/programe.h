// The compiled programs kept: a source graded again (a re-grade, the same file sent twice) runs
// the program its first grading compiled, when the language and the compiler are the same. A
// bounded folder in the gradings' scratch folder, which goes with the judge's process (and with
// it the judge's own build, whose flags the compilations take).
#pragma once

#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <string>

namespace judecator {

// The programs kept, in `folder`, by their key: the most recently used first.
struct Programs {
    struct Kept {
        std::string key;
        long long bytes = 0;
    };
    std::mutex lock;
    std::filesystem::path folder; // empty: none kept
    size_t most_programs = 0;
    long long most_size = 0, size = 0;
    std::list<Kept> used;
    std::map<std::string, std::list<Kept>::iterator> by_key; // into `used`
};

// Keeps the programs in `dir` (made here), at most `most` of them and `most_bytes` in all: past
// either, the least recently used go.
void start_programs(Programs& p, const std::filesystem::path& dir, size_t most,
                    long long most_bytes);

// The key of a source in a language: a hash of the source, the language, the compiler that
// language uses (its file, its size and time) and the judge's own program, whose build holds the
// compiler's flags; "" for a language with no compiler known here, which is then never kept.
std::string program_key(const std::string& language, const std::string& source);

// The program kept under `key`, linked as `to`; false when none is kept.
bool reuse_program(Programs& p, const std::string& key, const std::filesystem::path& to);

// Keeps `program` under `key`; a failure to keep it is no failure of the grading.
void keep_compiled(Programs& p, const std::string& key, const std::filesystem::path& program);

} // namespace judecator
