#include "lucru.h"

#include "fisiere.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace rulare {

namespace fs = std::filesystem;

ScratchWriteError::ScratchWriteError(const std::string& path_, int error_)
    : std::runtime_error("cannot write " + path_), path(path_), error(error_) {}

namespace {

// Gives every directory from `root` down the rights that its removal needs, which the program
// may have taken away. Links are not followed: what they point to is not the run's.
void open_up(const fs::path& root) {
    std::vector<fs::path> todo = {root};
    while (!todo.empty()) {
        const fs::path dir = std::move(todo.back());
        todo.pop_back();
        std::error_code error;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
        for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
            std::error_code ignored;
            if (it->symlink_status(ignored).type() == fs::file_type::directory)
                todo.push_back(it->path());
        }
    }
}

// A fresh directory under `parent`, removed with everything in it when this goes.
struct Scratch {
    fs::path path;
    explicit Scratch(const std::string& parent) {
        const fs::path under = parent.empty() ? fs::temp_directory_path() : fs::path(parent);
        std::string pattern = (under / "cerc-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw fs::filesystem_error("mkdtemp", pattern,
                                       std::error_code(errno, std::generic_category()));
        path = pattern;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        remove_whole(path.string());
    }
};

void write_or_throw(const fs::path& path, const std::string& text) {
    errno = 0;
    if (!write_file(path.string(), text))
        throw ScratchWriteError(path.string(), errno != 0 ? errno : EIO);
}

void write_task_files(const fs::path& work, const Files& files) {
    for (const auto& [name, text] : files) {
        const fs::path path = work / name;
        if (!name.empty() && name.back() == '/') {
            fs::create_directories(path);
            continue;
        }
        if (path.parent_path() != work)
            fs::create_directories(path.parent_path());
        write_or_throw(path, text);
    }
}

// The first `cap` bytes of a file, or fewer when it is shorter or cannot be read.
std::string read_start(const fs::path& path, size_t cap) {
    std::string bytes(cap, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(cap));
    bytes.resize(in ? cap : static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

// Everything below `work`, named as the task files are. A directory that cannot be read shows
// with nothing below it. A link is never followed, to a file or a directory: it may point
// anywhere, and what it points to is not what the program wrote.
Files left_in(const fs::path& work, const std::optional<std::set<std::string>>& read_only,
              size_t others_cap, std::set<std::string>& special) {
    Files files;
    size_t others_left = 8 * others_cap;
    std::vector<std::pair<fs::path, std::string>> todo = {{work, ""}};
    while (!todo.empty()) {
        const auto [dir, prefix] = std::move(todo.back());
        todo.pop_back();
        std::error_code error;
        for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
            const std::string name = prefix + it->path().filename().string();
            std::error_code ignored;
            const fs::file_status status = it->symlink_status(ignored);
            if (fs::is_directory(status)) {
                files[name + "/"] = "";
                todo.push_back({it->path(), name + "/"});
            } else if (!fs::is_regular_file(status)) {
                files[name] = "";
                special.insert(name);
            } else if (!read_only || read_only->count(name)) {
                files[name] = read_file(it->path());
            } else {
                files[name] = read_start(it->path(), std::min(others_cap, others_left));
                others_left -= files[name].size();
            }
        }
    }
    return files;
}

} // namespace

void remove_whole(const std::string& dir) {
    open_up(dir);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

ScratchResult run_in_scratch(const ScratchRun& run) {
    const Scratch scratch(run.parent);
    const fs::path work = scratch.path / "work";
    fs::create_directory(work);
    write_task_files(work, run.files);
    const Streams own = {(scratch.path / "tastatura.txt").string(),
                         (scratch.path / "consola.txt").string(),
                         (scratch.path / "erori.txt").string()};
    write_or_throw(own.in, run.typed);
    Streams streams = own;
    if (run.prepare)
        run.prepare(scratch.path.string(), streams);

    ScratchResult result;
    result.outcome = spawn(run.argv, work.string(), streams.in, streams.out, streams.err,
                           run.limits, run.env, run.readable);
    if (streams.out == own.out)
        result.out = read_file(own.out);
    if (streams.err == own.err)
        result.err = read_file(own.err);
    result.files = left_in(work, run.read_only, run.others_cap, result.special);
    return result;
}

} // namespace rulare
