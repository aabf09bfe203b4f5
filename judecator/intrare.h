// The shares of logins: the password and code checks on a few threads of their own, each login
// waiting for its check a bounded time, so that the HTTP threads keep serving pages while logins
// hash; and the logins of one address, the right ones too, bounded per minute.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace judecator {

enum class Check { matches, differs, busy };

struct CheckJob; // intrare.cpp's

// The checkers, started at the first check, and their queue; the minute's logins of each
// address, bounded: when it holds too many addresses, those whose minute is over go.
struct Logins {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<CheckJob>> jobs;
    std::vector<std::thread> checkers;
    bool stopping = false;
    std::mutex rate_lock;
    std::map<std::string, std::deque<int64_t>> per_address;
};

// Whether `secret` matches the `stored` hash, checked on a checking thread; busy when too many
// checks wait already (six), or this one did not end within 5 s.
Check check_secret(Logins& logins, const std::string& secret, const std::string& stored);

// Counts a login of `address`; past `per_minute` in the last minute, the seconds until it may
// log in again (the login then not counted), else 0.
int64_t login_rate_wait(Logins& logins, const std::string& address, int64_t per_minute);

// Stops the checkers once their checks in flight end; the checks still waiting are refused.
void stop_checkers(Logins& logins);

} // namespace judecator
