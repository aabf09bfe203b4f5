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

// The program, shown read-only in /program/ unless it is part of the system; its path inside.
std::string add_program(std::vector<std::string>& c, const std::string& path) {
    const std::string program = fs::absolute(path).lexically_normal().string();
    if (in_system(program))
        return program;
    const std::string inside = "/program/" + fs::path(program).filename().string();
    c.insert(c.end(), {"--ro-bind", program, inside});
    return inside;
}

// The working directory as /lucru, and an environment of the sandbox's own with `env` added.
void add_work(std::vector<std::string>& c, const std::string& dir,
              const std::vector<std::string>& env) {
    c.insert(c.end(),
             {"--bind", fs::absolute(dir).string(), "/lucru", "--chdir", "/lucru", "--clearenv",
              "--setenv", "PATH", "/usr/local/bin:/usr/bin:/bin", "--setenv", "LANG", "C.UTF-8"});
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

} // namespace

void prepare_sandbox() {
    group_kind();
    userns_refusable();
}

std::vector<std::string> sandbox_command(const std::vector<std::string>& argv,
                                         const std::string& dir,
                                         const std::vector<std::string>& env,
                                         const std::vector<std::string>& readable,
                                         const Limits& limits) {
    const long long memory_bytes = limits.resident_bytes;
    // At PID 1 the init, not a process of bwrap's: it reports the program's status and usage.
    std::vector<std::string> c = {
        find_bwrap(),    "--unshare-all", "--as-pid-1", "--die-with-parent",
        "--new-session", "--cap-drop",    "ALL"};
    if (userns_refusable())
        c.insert(c.end(), {"--unshare-user", "--disable-userns"});
    add_system(c);
    // No /proc: it would show the kernel's symbols and, in mountinfo, the host's paths; but a
    // program built with a sanitizer gets one, without the symbols, as its runtime reads it.
    // /dev read-only but for its devices.
    if (sanitized(argv[0]))
        c.insert(c.end(), {"--proc", "/proc", "--ro-bind", "/dev/null", "/proc/kallsyms"});
    // A tmpfs lives in memory: where a group counts the run's pages, /tmp and /dev/shm get 64 MB
    // each; where none does, together no more than the run's memory cap. The root itself is
    // read-only.
    const long long each = group_kind() != GroupKind::none || memory_bytes <= 0
                               ? 64ll << 20
                               : std::max(1ll << 20, memory_bytes / 2);
    c.insert(c.end(), {"--dev", "/dev", "--remount-ro", "/dev", "--size", std::to_string(each),
                       "--tmpfs", "/dev/shm", "--size", std::to_string(each), "--tmpfs", "/tmp"});
    for (const std::string& file : readable) {
        const std::string path = fs::absolute(file).lexically_normal().string();
        c.insert(c.end(), {"--ro-bind", path, path});
    }
    const std::string program = add_program(c, argv[0]);
    add_work(c, dir, env);
    // The kernel spares PID 1 of a namespace the signals it has no handler for (an abort, the
    // write cap): the program runs below the init.
    c.insert(c.end(), {"--ro-bind", init_program(), "/init", "--remount-ro", "/", "--", "/init"});
    if (limits.setup_delay_seconds > 0)
        c.insert(c.end(), {"--setup-delay-ms",
                           std::to_string(std::lround(limits.setup_delay_seconds * 1000))});
    c.push_back(program);
    c.insert(c.end(), argv.begin() + 1, argv.end());
    return c;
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
