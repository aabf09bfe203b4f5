// One run of a program under limits, forked from the calling process: what the runner's request
// server (server.cpp) and a caller without a runner share.
#pragma once

#include "rulare.h"

#include <csignal>
#include <string>
#include <vector>

namespace rulare {

struct Request {
    std::vector<std::string> argv, env, readable;
    std::string dir, in, out, err;
    Limits limits;
};

// Runs the request and waits for it. A reaper (a per-run process of the runner) has adopted
// the orphans of its program and kills them at the end.
Outcome run_here(const Request& r, bool reaper);

void set_failure(Outcome& o, const std::string& step, int error);

// Writes or reads all `size` bytes, again after a signal; false at an end or an error before them.
bool write_all(int fd, const void* data, size_t size);
bool read_all(int fd, void* data, size_t size);

// Set by SIGTERM in a process of the runner, which a signal handler can only reach through a
// global: stop the run in flight.
extern volatile sig_atomic_t stop_requested;

} // namespace rulare
