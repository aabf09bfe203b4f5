// The bubblewrap sandbox that a run may go in (Limits::isolated): namespaces of every kind of its
// own (so no network, and a PID namespace: whatever it starts dies with it), the system's /usr
// read-only, a new /proc, a minimal /dev, an empty /tmp of 64 MB, no home directory, no
// capabilities, a session of its own, and an environment of its own (PATH, LANG=C.UTF-8). Its
// working directory, seen inside as /lucru, is the only place it can write.
#pragma once

#include <string>
#include <vector>

// The errno of a program that could not start in the sandbox, from its exit status and the first
// line of its standard error; 0 when it started.
int sandbox_start_error(int status, const std::string& line);

// "" when bwrap can build a sandbox here, else why not (bwrap missing, or refused, e.g. where
// user namespaces are disabled). Tried once, on the first call; thread-safe.
std::string isolation_problem();

// The command line that runs argv inside a sandbox around `dir`, with the variables of `env`
// ("NAME=value") set and the files of `readable` readable at their own paths. The program
// argv[0] is seen inside as /program/ and its file name, unless it is part of the system.
std::vector<std::string> sandbox_command(const std::vector<std::string>& argv,
                                         const std::string& dir,
                                         const std::vector<std::string>& env,
                                         const std::vector<std::string>& readable);
