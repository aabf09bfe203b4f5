#include "izolare.h"

#include "fisiere.h"
#include "grup.h"
#include "rulare.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rulare {

namespace fs = std::filesystem;

namespace {

// The directories at the root that are the system: shown read-only, or as the links they are
// where /usr holds them.
const char* const SYSTEM[] = {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"};

bool in_system(const std::string& path) {
    for (const char* dir : SYSTEM) {
        const std::string prefix = std::string(dir) + "/";
        if (path.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

// The init, installed beside the programs that link the runner: BIN/../libexec/.../init.
const std::string& init_program() {
    static const std::string path = [] {
        std::error_code error;
        const fs::path self = fs::read_symlink("/proc/self/exe", error);
        return (self.parent_path() / INIT_FROM_BIN).lexically_normal().string();
    }();
    return path;
}

std::string find_bwrap() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((fs::path(dir) / "bwrap").c_str(), X_OK) == 0)
            return (fs::path(dir) / "bwrap").string();
    return "";
}

// The system's directories, read-only, or the links they are where /usr holds them.
void add_system(std::vector<std::string>& c) {
    for (const char* name : SYSTEM) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(name, error);
        if (fs::is_symlink(status))
            c.insert(c.end(), {"--symlink", fs::read_symlink(name, error).string(), name});
        else if (fs::is_directory(status))
            c.insert(c.end(), {"--ro-bind", name, name});
    }
}

// Whether a file of the caller's is shown to the program as a copy (bwrap --ro-bind-data, from a
// descriptor that the runner's child opens, in the order of sandbox_copies) rather than itself:
// a regular file, where the program runs as another user, who may have no right to read it. The
// copy is readable by all, and executable by all where its owner may execute the file.
bool shown_as_copy(const std::string& path, std::string& perms) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!own_user_namespace() || error || !fs::is_regular_file(status))
        return false;
    perms = (status.permissions() & fs::perms::owner_exec) != fs::perms::none ? "0555" : "0444";
    return true;
}

// The absolute paths of the readable files. Where the program runs as another user, a folder is
// shown as the regular files in it (at most 32, in the order of their names), each a copy: the
// folder itself may be closed to that user. Each path once.
std::vector<std::string> readable_files(const std::vector<std::string>& readable) {
    std::vector<std::string> files;
    for (const std::string& file : readable) {
        const std::string path = fs::absolute(file).lexically_normal().string();
        std::error_code error;
        if (!own_user_namespace() || !fs::is_directory(path, error)) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> inside;
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error))
                inside.push_back(it->path().string());
        std::sort(inside.begin(), inside.end());
        inside.resize(std::min<size_t>(inside.size(), 32));
        files.insert(files.end(), inside.begin(), inside.end());
    }
    // Each once: bwrap makes no second copy where one is.
    std::vector<std::string> once;
    for (const std::string& file : files)
        if (std::find(once.begin(), once.end(), file) == once.end())
            once.push_back(file);
    return once;
}

// A file of the caller's at `inside`; `copies` counts the descriptors of the copies so far.
void add_file(std::vector<std::string>& c, const std::string& path, const std::string& inside,
              int& copies) {
    std::string perms;
    if (shown_as_copy(path, perms))
        c.insert(c.end(), {"--perms", perms, "--ro-bind-data",
                           std::to_string(INIT_WORK_FD + 1 + copies++), inside});
    else
        c.insert(c.end(), {"--ro-bind", path, inside});
}

// The program, shown read-only in /program/ unless it is part of the system; its path inside.
std::string add_program(std::vector<std::string>& c, const std::string& path, int& copies) {
    const std::string program = fs::absolute(path).lexically_normal().string();
    if (in_system(program))
        return program;
    const std::string inside = "/program/" + fs::path(program).filename().string();
    c.insert(c.end(), {"--perms", "0755", "--dir", "/program"});
    add_file(c, program, inside, copies);
    return inside;
}

// What the task's files take in a tmpfs, a page at least for each.
long long task_bytes(const std::string& dir) {
    const long long page = 4096;
    long long bytes = page;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        bytes += page;
        std::error_code ignored;
        if (it->is_regular_file(ignored))
            bytes += (static_cast<long long>(it->file_size(ignored)) + page - 1) / page * page;
    }
    return bytes;
}

// The working directory as /lucru: the directory itself, or where the tmpfs folders are the
// run's memory a tmpfs of `work_bytes` more than the task's files, which the init copies in and
// out. An environment of the sandbox's own with `env` added.
void add_work(std::vector<std::string>& c, const std::string& dir,
              const std::vector<std::string>& env, long long work_bytes) {
    if (work_bytes > 0)
        c.insert(c.end(),
                 {"--size", std::to_string(work_bytes + task_bytes(dir)), "--tmpfs", "/lucru"});
    else
        c.insert(c.end(), {"--bind", fs::absolute(dir).string(), "/lucru"});
    c.insert(c.end(), {"--chdir", "/lucru", "--clearenv", "--setenv", "PATH",
                       "/usr/local/bin:/usr/bin:/bin", "--setenv", "LANG", "C.UTF-8"});
    for (const std::string& variable : env) {
        const size_t equals = variable.find('=');
        if (equals != std::string::npos)
            c.insert(c.end(),
                     {"--setenv", variable.substr(0, equals), variable.substr(equals + 1)});
    }
}

} // namespace

namespace {

// Whether a program links a sanitizer's runtime: its name among the libraries the program needs,
// which come early in the file.
bool sanitized(const std::string& program) {
    std::ifstream in(program, std::ios::binary);
    std::string head(64 * 1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    for (const char* runtime : {"libasan.so", "libubsan.so", "liblsan.so", "libtsan.so"})
        if (head.find(runtime) != std::string::npos)
            return true;
    return false;
}

// Whether this bwrap can refuse user namespaces inside (--disable-userns, bwrap 0.8 and later,
// with a user namespace of its own), tried once.
bool userns_refusable() {
    static const bool refusable = [] {
        const std::string bwrap = find_bwrap();
        if (bwrap.empty())
            return false;
        const char* argv[] = {
            bwrap.c_str(), "--unshare-user", "--disable-userns", "--ro-bind", "/", "/",
            "/bin/true",   nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        int status = -1;
        const bool started = posix_spawn(&pid, argv[0], &quiet, nullptr,
                                         const_cast<char* const*>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&quiet);
        while (started && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return refusable;
}

// As root without a group, the program runs as PROGRAM_UID of a user namespace of the run's own
// in which root is root and PROGRAM_UID is nobody outside.
const long PROGRAM_UID = 1000;
const char USER_MAP[] = "0 0 1\n1000 65534 1\n";

// Writes all of `text` to a file that exists. Async-signal-safe.
bool put(const char* path, const char* text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const size_t size = std::strlen(text);
    const bool whole = write(fd, text, size) == static_cast<ssize_t>(size);
    const int error = errno;
    close(fd);
    errno = error;
    return whole;
}

// "/proc/PID/NAME" into `path`, without snprintf. Async-signal-safe.
void proc_path(char (&path)[64], pid_t pid, const char* name) {
    char digits[16];
    int n = 0;
    for (long left = pid; n == 0 || left > 0; left /= 10)
        digits[n++] = static_cast<char>('0' + left % 10);
    size_t at = 0;
    for (const char* s = "/proc/"; *s;)
        path[at++] = *s++;
    while (n > 0)
        path[at++] = digits[--n];
    path[at++] = '/';
    for (const char* s = name; *s && at + 1 < sizeof path;)
        path[at++] = *s++;
    path[at] = '\0';
}

} // namespace

bool user_namespace_possible() {
    static const bool possible = geteuid() == 0 && [] {
        const pid_t child = fork();
        if (child == 0) {
            const char* step = "";
            _exit(enter_user_namespace(step) ? 0 : 1);
        }
        int status = -1;
        while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return possible;
}

bool enter_user_namespace(const char*& step) {
    int sync[2];
    step = "pipe";
    if (pipe2(sync, O_CLOEXEC) != 0)
        return false;
    char uid_map[64], gid_map[64];
    proc_path(uid_map, getpid(), "uid_map");
    proc_path(gid_map, getpid(), "gid_map");
    // Only a process outside with CAP_SETUID may map more than its own user: a helper.
    step = "fork";
    const pid_t helper = fork();
    if (helper < 0)
        return false;
    if (helper == 0) {
        char go = 0;
        close(sync[1]);
        _exit(read(sync[0], &go, 1) == 1 && put(uid_map, USER_MAP) && put(gid_map, USER_MAP) ? 0
                                                                                             : 1);
    }
    close(sync[0]);
    const bool unshared = unshare(CLONE_NEWUSER) == 0;
    const int error = errno;
    if (unshared && write(sync[1], "x", 1) != 1) {
        // The helper then fails, which is seen below.
    }
    close(sync[1]);
    int status = -1;
    while (waitpid(helper, &status, 0) < 0 && errno == EINTR) {
    }
    step = "unshare CLONE_NEWUSER";
    errno = error;
    if (!unshared)
        return false;
    step = "uid_map";
    errno = EPERM;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    // Its own limit on user namespaces, 0: the program can make none.
    step = "max_user_namespaces";
    return put("/proc/sys/user/max_user_namespaces", "0");
}

bool own_user_namespace() {
    return group_kind() == GroupKind::none && user_namespace_possible();
}

void prepare_sandbox() {
    group_kind();
    userns_refusable();
    user_namespace_possible();
}

std::vector<std::string> sandbox_command(const std::vector<std::string>& argv,
                                         const std::string& dir,
                                         const std::vector<std::string>& env,
                                         const std::vector<std::string>& readable,
                                         const Limits& limits) {
    const long long memory_bytes = limits.resident_bytes;
    const bool counted = group_kind() == GroupKind::none, own = own_user_namespace();
    // At PID 1 the init, not a process of bwrap's: it reports the program's status and usage.
    std::vector<std::string> c = {
        find_bwrap(),    "--unshare-all", "--as-pid-1", "--die-with-parent",
        "--new-session", "--cap-drop",    "ALL"};
    // In a user namespace of the run's own, the init keeps what it needs to copy the working
    // directory and to give the program its user; the program keeps none.
    if (own)
        for (const char* cap : {"CAP_SETUID", "CAP_SETGID", "CAP_KILL", "CAP_CHOWN", "CAP_FOWNER",
                                "CAP_DAC_OVERRIDE", "CAP_DAC_READ_SEARCH"})
            c.insert(c.end(), {"--cap-add", cap});
    else if (userns_refusable())
        c.insert(c.end(), {"--unshare-user", "--disable-userns"});
    add_system(c);
    // No /proc: it would show the kernel's symbols and, in mountinfo, the host's paths; but a
    // program built with a sanitizer gets one, without the symbols, as its runtime reads it.
    // /dev read-only but for its devices.
    if (sanitized(argv[0]))
        c.insert(c.end(), {"--proc", "/proc", "--ro-bind", "/dev/null", "/proc/kallsyms"});
    // A tmpfs lives in memory: where a group counts the run's pages, /tmp and /dev/shm get 64 MB
    // each; where none does, they and the working directory together no more than the run's
    // memory cap (a quarter each, half, besides the task's files; without a cap, 64 MB each and
    // 256 MB, as for a model's answers). The root itself is read-only.
    const long long each =
        !counted || memory_bytes <= 0 ? 64ll << 20 : std::max(1ll << 20, memory_bytes / 4);
    const long long work = !counted            ? 0
                           : memory_bytes <= 0 ? 256ll << 20
                                               : std::max(1ll << 20, memory_bytes / 2);
    c.insert(c.end(), {"--dev", "/dev", "--remount-ro", "/dev", "--perms", "01777", "--size",
                       std::to_string(each), "--tmpfs", "/dev/shm", "--perms", "01777", "--size",
                       std::to_string(each), "--tmpfs", "/tmp"});
    int copies = 0;
    const std::string program = add_program(c, argv[0], copies);
    for (const std::string& file : readable_files(readable)) {
        const fs::path path = file;
        // The folders above it that bwrap makes, open to the program's user, who may be another.
        fs::path above;
        for (auto part = path.begin(); part != path.end() && std::next(part) != path.end(); ++part)
            if ((above /= *part) != "/" && !in_system(above.string() + "/"))
                c.insert(c.end(), {"--perms", "0755", "--dir", above.string()});
        add_file(c, file, file, copies);
    }
    add_work(c, dir, env, work);
    // The kernel spares PID 1 of a namespace the signals it has no handler for (an abort, the
    // write cap): the program runs below the init.
    c.insert(c.end(), {"--ro-bind", init_program(), "/init", "--remount-ro", "/", "--", "/init"});
    if (counted)
        c.push_back("--work");
    if (own)
        c.insert(c.end(), {"--uid", std::to_string(PROGRAM_UID)});
    if (counted && (limits.writes_fail || limits.write_bytes > 0))
        c.insert(c.end(),
                 {"--file-cap", std::to_string(limits.writes_fail ? 0 : limits.write_bytes)});
    if (limits.setup_delay_seconds > 0)
        c.insert(c.end(), {"--setup-delay-ms",
                           std::to_string(std::lround(limits.setup_delay_seconds * 1000))});
    c.push_back(program);
    c.insert(c.end(), argv.begin() + 1, argv.end());
    return c;
}

std::vector<std::string> sandbox_copies(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& readable) {
    std::vector<std::string> copies;
    std::string perms;
    const std::string program = fs::absolute(argv[0]).lexically_normal().string();
    if (!in_system(program) && shown_as_copy(program, perms))
        copies.push_back(program);
    for (const std::string& path : readable_files(readable))
        if (shown_as_copy(path, perms))
            copies.push_back(path);
    return copies;
}

namespace {

// Why no sandbox can be built here, found by building one around /bin/true; "" when it works.
std::string probe() {
    if (find_bwrap().empty())
        return "bwrap lipseste (pachetul bubblewrap)";
    if (access(init_program().c_str(), X_OK) != 0)
        return "lipseste " + init_program() + " (construiti-l cu make)";
    std::string pattern = (fs::temp_directory_path() / "evaluator-proba-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return "nu se poate crea un director temporar";
    Limits limits;
    limits.seconds = 10;
    limits.isolated = true;
    const fs::path err = fs::path(pattern) / "erori.txt";
    const Outcome o = spawn({"/bin/true"}, pattern, "", "", err.string(), limits);
    std::string problem;
    if (!runner_failure(o).empty() || o.exit_code != 0) {
        std::string why = read_file(err.string());
        why = why.substr(0, why.find('\n'));
        problem = "bwrap nu poate crea un sandbox" + (why.empty() ? "" : ": " + why);
    }
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
    return problem;
}

} // namespace

std::string isolation_problem() {
    static const std::string problem = probe();
    return problem;
}

std::string isolation_remedy() {
    if (find_bwrap().empty())
        return "instalati pachetul bubblewrap";
    if (access(init_program().c_str(), X_OK) != 0)
        return "construiti init-ul cu make";
    return "bwrap e instalat, dar nu poate crea un sandbox aici (intr-un chroot, intr-un container "
           "sau unde spatiile de nume ale utilizatorilor sunt oprite): rulati pe o masina unde "
           "poate";
}

} // namespace rulare
