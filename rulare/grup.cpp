#include "grup.h"

#include "fisiere.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rulare {

namespace {

// Where the groups of runs are made: one base directory per hierarchy.
struct Bases {
    GroupKind kind = GroupKind::none;
    std::string memory, pids; // the same directory in v2
};

// The mounts of cgroup file systems: type ("cgroup2" or "cgroup"), options, mount point and the
// group seen at its root.
struct Mount {
    std::string type, options, point, root;
};

std::vector<Mount> cgroup_mounts() {
    std::vector<Mount> mounts;
    std::ifstream info("/proc/self/mountinfo");
    for (std::string line; std::getline(info, line);) {
        const size_t dash = line.find(" - ");
        if (dash == std::string::npos)
            continue;
        std::istringstream before(line.substr(0, dash)), after(line.substr(dash + 3));
        std::string id, parent, device, root, point, type, source, options;
        before >> id >> parent >> device >> root >> point;
        after >> type >> source >> options;
        if (type == "cgroup2" || type == "cgroup")
            mounts.push_back({type, "," + options + ",", point, root});
    }
    return mounts;
}

// This process's group in a hierarchy, from /proc/self/cgroup: "0::/a/b" for v2 (controller ""),
// "4:memory:/a/b" for v1.
std::string own_group(const std::string& controller) {
    std::ifstream groups("/proc/self/cgroup");
    for (std::string line; std::getline(groups, line);) {
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string names = line.substr(first + 1, second - first - 1);
        if (controller.empty()
                ? names.empty()
                : ("," + names + ",").find("," + controller + ",") != std::string::npos)
            return line.substr(second + 1);
    }
    return "";
}

// The directory of `group` in a hierarchy mounted at `m`, "" when the mount does not show it.
std::string directory_of(const Mount& m, const std::string& group) {
    if (group.empty())
        return "";
    const std::string root = m.root == "/" ? "" : m.root;
    if (group.compare(0, root.size(), root) != 0)
        return "";
    return m.point + group.substr(root.size());
}

bool write_text(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && ok;
}

bool has_words(const std::string& text, std::initializer_list<const char*> words) {
    const std::string spaced = " " + text + " ";
    for (const char* w : words)
        if (spaced.find(" " + std::string(w) + " ") == std::string::npos &&
            spaced.find(" " + std::string(w) + "\n") == std::string::npos)
            return false;
    return true;
}

// Whether a group can be made below `dir` and given caps: tried with one that is then removed.
bool can_make_below(const std::string& dir, const char* cap_file) {
    const std::string probe = dir + "/cerc-proba-" + std::to_string(getpid());
    rmdir(probe.c_str());
    if (mkdir(probe.c_str(), 0755) != 0)
        return false;
    const bool ok = write_text(probe + "/" + cap_file, "max") ||
                    write_text(probe + "/" + cap_file, std::to_string(1ll << 40));
    rmdir(probe.c_str());
    return ok;
}

// v2: the controllers given to the groups below this process's own. A group that holds processes
// cannot hand them down; where it holds this process alone, the process moves to a leaf below it.
std::string v2_base(const Mount& m) {
    const std::string dir = directory_of(m, own_group(""));
    if (dir.empty() || !has_words(read_file(dir + "/cgroup.controllers"), {"memory", "pids"}))
        return "";
    if (!has_words(read_file(dir + "/cgroup.subtree_control"), {"memory", "pids"}) &&
        !write_text(dir + "/cgroup.subtree_control", "+memory +pids")) {
        std::istringstream procs(read_file(dir + "/cgroup.procs"));
        std::vector<long> members;
        for (long pid; procs >> pid;)
            members.push_back(pid);
        if (members.size() != 1 || members[0] != getpid())
            return "";
        const std::string leaf = dir + "/cerc-judecator-" + std::to_string(getpid());
        if ((mkdir(leaf.c_str(), 0755) != 0 && errno != EEXIST) ||
            !write_text(leaf + "/cgroup.procs", std::to_string(getpid())) ||
            !write_text(dir + "/cgroup.subtree_control", "+memory +pids"))
            return "";
    }
    return can_make_below(dir, "memory.max") ? dir : "";
}

// Removes the groups that a runner killed before it could remove them left: rulare-PID-N, PID
// no longer running. An evaluator run inside such a group made its runs' groups inside it, and a
// group with a group inside cannot be removed: those go first.
void remove_stale(const std::string& dir, int depth = 0) {
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    std::vector<std::string> stale;
    while (const dirent* e = readdir(d)) {
        long pid = 0;
        if (std::sscanf(e->d_name, "rulare-%ld-", &pid) == 1 && pid > 0 &&
            kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            stale.push_back(dir + "/" + e->d_name);
    }
    closedir(d);
    for (const std::string& group : stale) {
        if (depth < 8)
            remove_stale(group, depth + 1);
        rmdir(group.c_str());
    }
}

Bases find_bases() {
    Bases b;
    // For trying the other way on a machine that has groups.
    if (const char* off = std::getenv("CERC_FARA_CGROUP"); off && *off)
        return b;
    const std::vector<Mount> mounts = cgroup_mounts();
    for (const Mount& m : mounts)
        if (m.type == "cgroup2") {
            const std::string dir = v2_base(m);
            if (!dir.empty()) {
                b = {GroupKind::v2, dir, dir};
                break;
            }
        }
    if (b.kind == GroupKind::none) {
        std::string memory, pids;
        for (const Mount& m : mounts) {
            if (m.type != "cgroup")
                continue;
            if (m.options.find(",memory,") != std::string::npos)
                memory = directory_of(m, own_group("memory"));
            if (m.options.find(",pids,") != std::string::npos)
                pids = directory_of(m, own_group("pids"));
        }
        if (!memory.empty() && !pids.empty() && can_make_below(memory, "memory.limit_in_bytes") &&
            can_make_below(pids, "pids.max"))
            b = {GroupKind::v1, memory, pids};
    }
    if (b.kind != GroupKind::none) {
        remove_stale(b.memory);
        if (b.pids != b.memory)
            remove_stale(b.pids);
    }
    return b;
}

const Bases& bases() {
    static const Bases b = find_bases();
    return b;
}

long long read_number(const std::string& path) {
    std::ifstream in(path);
    long long x = 0;
    return in >> x ? x : 0;
}

// The value of `key` in a file of "key value" lines (memory.events, memory.oom_control).
long long keyed(const std::string& path, const std::string& key) {
    std::ifstream in(path);
    std::string name;
    for (long long value; in >> name >> value;)
        if (name == key)
            return value;
    return 0;
}

std::atomic<int> made{0};

} // namespace

GroupKind group_kind() {
    return bases().kind;
}

std::string group_description() {
    switch (group_kind()) {
    case GroupKind::v2:
        return "memoria si procesele fiecarei rulari intr-un cgroup v2 (memory.max, pids.max)";
    case GroupKind::v1:
        return "memoria si procesele fiecarei rulari intr-un cgroup v1 (memory, pids)";
    default:
        return "fara cgroup: /tmp, /dev/shm si directorul de lucru ale sandboxului in memorie, cu "
               "marime limitata (bwrap --size)";
    }
}

// The group's directories, under a name no group has yet: a killed process whose pid this one
// now has may have left its groups, which cannot always be removed (a group inside them). On
// failure, nothing is made and `g` names no directory.
bool make_directories(RunGroup& g, const Bases& b) {
    for (int tries = 0; tries < 100; tries++) {
        const std::string name =
            "/rulare-" + std::to_string(getpid()) + "-" + std::to_string(made++);
        g.memory_dir = b.memory + name;
        g.pids_dir = b.pids + name;
        if (mkdir(g.memory_dir.c_str(), 0755) == 0) {
            if (g.pids_dir == g.memory_dir || mkdir(g.pids_dir.c_str(), 0755) == 0)
                return true;
            const int error = errno;
            rmdir(g.memory_dir.c_str());
            errno = error;
        }
        if (errno != EEXIST)
            break;
    }
    g.memory_dir.clear();
    g.pids_dir.clear();
    return false;
}

bool make_group(RunGroup& g, long long memory_bytes, long long processes, std::string& error) {
    const Bases& b = bases();
    if (b.kind == GroupKind::none) {
        error = "fara cgroup";
        return false;
    }
    if (!make_directories(g, b)) {
        error = "cgroup " + b.memory + "/rulare-" + std::to_string(getpid()) +
                "-N: " + std::strerror(errno);
        return false;
    }
    const std::string memory = memory_bytes > 0 ? std::to_string(memory_bytes) : "max";
    bool ok;
    if (b.kind == GroupKind::v2) {
        ok = write_text(g.memory_dir + "/memory.max", memory);
        // Without swap, the cap holds for every page; a whole group ends at once at its cap.
        write_text(g.memory_dir + "/memory.swap.max", "0");
        write_text(g.memory_dir + "/memory.oom.group", "1");
    } else {
        const std::string v1 = memory_bytes > 0 ? memory : "-1";
        ok = write_text(g.memory_dir + "/memory.limit_in_bytes", v1);
        write_text(g.memory_dir + "/memory.memsw.limit_in_bytes", v1);
    }
    ok = ok && write_text(g.pids_dir + "/pids.max", std::to_string(processes));
    if (ok) {
        g.procs[0] = open((g.memory_dir + "/cgroup.procs").c_str(), O_WRONLY | O_CLOEXEC);
        g.procs[1] = g.pids_dir == g.memory_dir
                         ? -1
                         : open((g.pids_dir + "/cgroup.procs").c_str(), O_WRONLY | O_CLOEXEC);
        ok = g.procs[0] >= 0 && (g.pids_dir == g.memory_dir || g.procs[1] >= 0);
    }
    if (!ok) {
        error = "cgroup " + g.memory_dir + ": " + std::strerror(errno);
        end_group(g);
    }
    return ok;
}

bool join_group(const RunGroup& g) {
    for (int fd : g.procs)
        if (fd >= 0 && write(fd, "0", 1) != 1)
            return false;
    return true;
}

long long group_peak_kb(const RunGroup& g) {
    if (g.memory_dir.empty())
        return 0;
    const long long bytes = group_kind() == GroupKind::v2
                                ? read_number(g.memory_dir + "/memory.peak")
                                : read_number(g.memory_dir + "/memory.max_usage_in_bytes");
    return bytes / 1024;
}

bool group_oom(const RunGroup& g) {
    if (g.memory_dir.empty())
        return false;
    return group_kind() == GroupKind::v2
               ? keyed(g.memory_dir + "/memory.events", "oom_kill") > 0
               : keyed(g.memory_dir + "/memory.oom_control", "oom_kill") > 0;
}

void end_group(RunGroup& g) {
    for (int& fd : g.procs)
        if (fd >= 0)
            close(fd), fd = -1;
    if (g.memory_dir.empty())
        return;
    const std::string procs = g.pids_dir + "/cgroup.procs";
    // Whatever is left goes; a group can be removed once empty, which may take a moment.
    if (group_kind() == GroupKind::v2)
        write_text(g.pids_dir + "/cgroup.kill", "1");
    for (int round = 0; round < 2000; round++) {
        std::istringstream left(read_file(procs));
        bool any = false;
        for (long pid; left >> pid; any = true)
            kill(static_cast<pid_t>(pid), SIGKILL);
        if (!any &&
            (g.pids_dir == g.memory_dir || rmdir(g.pids_dir.c_str()) == 0 || errno == ENOENT)) {
            if (rmdir(g.memory_dir.c_str()) == 0 || errno == ENOENT)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    g.memory_dir.clear();
    g.pids_dir.clear();
}

} // namespace rulare
