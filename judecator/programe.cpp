/*
 * Keeps compiled programs on disk so that a known source can skip compilation. program_key hashes
 * what the result depends on, reuse_program puts the program kept under that key in place, and
 * keep_compiled adds a new one, dropping the least recently used past the limits. The list, the
 * index and the byte total in Programs change together under its lock. start_programs has to run
 * first: while the folder is empty, nothing is found or kept.
 */
#include "programe.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace judecator {

namespace {

// A file's identity: its path, size and time of change, "" when it cannot be read.
std::string identity(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return "";
    return path + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// The file a command on the PATH resolves to, links followed; "" when there is none.
std::string resolved(const std::string& command) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / command;
        std::error_code error;
        // The first executable match decides: if its links cannot be followed the answer is "",
        // and later directories are not tried. Empty PATH entries are skipped.
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) {
            const fs::path real = fs::canonical(candidate, error);
            return error ? "" : real.string();
        }
    }
    return "";
}

// The compiler of a language as the library's compile() finds it (and, for Python, the
// interpreter its program starts).
std::string compiler_of(const std::string& language) {
    if (language == "c")
        return resolved("gcc");
    if (language == "cpp")
        return resolved("g++");
    if (language == "pas")
        return resolved("fpc");
    if (language == "py")
        return resolved("python3");
    return "";
}

void forget_oldest(Programs& p) {
    // The caller holds the lock and `used` is not empty. `last` refers into the list, so the node
    // is popped only after its key and bytes have been used.
    const Programs::Kept& last = p.used.back();
    std::error_code ignored;
    fs::remove(p.folder / last.key, ignored);
    p.size -= last.bytes;
    p.by_key.erase(last.key);
    p.used.pop_back();
}

} // namespace

void start_programs(Programs& p, const fs::path& dir, size_t most, long long most_bytes) {
    const std::lock_guard<std::mutex> held(p.lock);
    std::error_code error;
    fs::create_directories(dir, error);
    p.folder = error ? fs::path() : dir;
    p.most_programs = most;
    p.most_size = most_bytes;
}

std::string program_key(const std::string& language, const std::string& source) {
    const std::string compiler = identity(compiler_of(language));
    const std::string self = identity(fs::read_symlink("/proc/self/exe").string());
    if (compiler.empty() || self.empty())
        return "";
    crypto_generichash_state state;
    unsigned char hash[crypto_generichash_BYTES];
    crypto_generichash_init(&state, nullptr, 0, sizeof hash);
    for (const std::string& part : {language, compiler, self, source}) {
        // Each part goes in behind its length, so text cannot shift between neighbours unnoticed:
        // "ab", "c" is hashed as 2:ab1:c, but "a", "bc" as 1:a2:bc.
        const std::string size = std::to_string(part.size()) + ":";
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(size.data()),
                                  size.size());
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()),
                                  part.size());
    }
    crypto_generichash_final(&state, hash, sizeof hash);
    char hex[2 * sizeof hash + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return hex;
}

bool reuse_program(Programs& p, const std::string& key, const fs::path& to) {
    const std::lock_guard<std::mutex> held(p.lock);
    const auto found = p.by_key.find(key);
    if (key.empty() || p.folder.empty() || found == p.by_key.end())
        return false;
    std::error_code error;
    // A hard link copies nothing and outlives forget_oldest, which removes only the name in the
    // folder. Where linking fails, as across file systems, a copy is made.
    fs::create_hard_link(p.folder / key, to, error);
    if (error) {
        error.clear();
        fs::copy_file(p.folder / key, to, error);
    }
    if (error)
        return false;
    // splice moves the node itself, so the iterator held in by_key stays valid.
    p.used.splice(p.used.begin(), p.used, found->second);
    return true;
}

void keep_compiled(Programs& p, const std::string& key, const fs::path& program) {
    const std::lock_guard<std::mutex> held(p.lock);
    if (key.empty() || p.folder.empty() || p.by_key.count(key))
        return;
    std::error_code error;
    const long long bytes = static_cast<long long>(fs::file_size(program, error));
    if (error || p.most_programs == 0 || bytes > p.most_size)
        return;
    // A copy of its own: the grading's scratch folder goes with the grading.
    const fs::path kept = p.folder / key, made = p.folder / (key + ".nou");
    // Made under a second name and then renamed, so `key` never names a half-copied file. Write
    // permission is dropped because the links made by reuse_program share this file's contents.
    fs::copy_file(program, made, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::permissions(made, fs::perms::owner_read | fs::perms::owner_exec, error);
    if (!error)
        fs::rename(made, kept, error);
    if (error) {
        std::error_code ignored;
        fs::remove(made, ignored);
        return;
    }
    p.used.push_front({key, bytes});
    p.by_key[key] = p.used.begin();
    p.size += bytes;
    // The new entry is at the front and fits the limits by itself, so the loop ends before
    // reaching it. With a limit of 100 bytes, 50 and 40 kept and 30 added make 120; dropping the
    // older 50 leaves 70.
    while (p.used.size() > p.most_programs || p.size > p.most_size)
        forget_oldest(p);
}

} // namespace judecator
