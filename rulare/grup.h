// A control group of its own for each run, where the machine offers one that this process may
// write: cgroup v2 with its memory and pids controllers, or v1's memory and pids hierarchies.
// Its memory cap counts every page the run holds, the files it writes to a tmpfs too; its pids
// cap bounds its processes whoever runs it, root included; its peak is read from the group.
#pragma once

#include <string>

namespace rulare {

enum class GroupKind { none, v2, v1 };

// The kind in use here, found once (thread-safe) and on the first call; a process that starts
// runs calls it before its threads, or its runner's fork, so that every run shares the answer.
GroupKind group_kind();

// In a few words, for the start lines and --help, e.g. "memoria si procesele fiecarei rulari
// intr-un cgroup v2 (memory.max, pids.max)". CERC_FARA_CGROUP set in the environment: none.
std::string group_description();

// One run's group(s): made before the fork, joined by the child, read and removed after.
struct RunGroup {
    std::string memory_dir, pids_dir; // the same directory in v2
    int procs[2] = {-1, -1};          // cgroup.procs of each, open for the child's join
};

// Makes the group of a run with these caps (memory 0: none); false with `error` set when it
// cannot, in which case the run goes without.
bool make_group(RunGroup& g, long long memory_bytes, long long processes, std::string& error);

// In the forked child, before exec: moves it into the group. Async-signal-safe.
bool join_group(const RunGroup& g);

// After the run: its peak memory in kB (0 when the group does not say), whether its memory cap
// killed a process in it.
long long group_peak_kb(const RunGroup& g);
bool group_oom(const RunGroup& g);

// Kills what is left in the group, closes its descriptors and removes it.
void end_group(RunGroup& g);

} // namespace rulare
