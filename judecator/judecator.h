// The judge's state, in one object: made once by main and passed by reference to what needs it,
// the pages through their Visit (pagini.h), the HTTP server's callbacks through their closure
// pointer (http.h), the workers' threads as their argument (coada.h).
#pragma once

#include "coada.h"
#include "http.h"
#include "intrare.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace judecator {

// How the judge was started: its command line.
struct Options {
    std::string data_dir;
    int port = 8080; // 0: any free port
    std::string address = "127.0.0.1";
    int runs = std::max(1u, std::thread::hardware_concurrency()); // runs at once (-j)
    bool isolated = true;
    // The teacher's login and pages from other machines too; otherwise only from the judge's
    // own (loopback), since the lab's plain HTTP is read by whoever shares its network.
    bool teacher_from_network = false;
};

struct Judge {
    Options options;
    int port = 0;    // the port it listens on, once it does
    int at_once = 1; // submissions graded at once
    // The addresses the students type, e.g. http://10.0.0.5:8080: known once the judge listens,
    // when the HTTP threads may serve already, so set and read under their lock.
    std::mutex urls_lock;
    std::vector<std::string> urls;
    // The most KB a source may have, read by the HTTP threads for each request's bound; set by
    // refresh_upload_limit (pagini.h) at the start and when the teacher changes it.
    std::atomic<int64_t> upload_kb{64};
    HttpServer http;
    Logins logins;
    Workers workers;
};

} // namespace judecator
