// The shares of logins: the password and code checks on a few threads of their own, each login
// waiting for its check a bounded time, so that the HTTP threads keep serving pages while logins
// hash; and the logins of one address, the right ones too, bounded per minute.
#pragma once

#include <cstdint>
#include <string>

namespace judecator {

enum class Check { matches, differs, busy };

// Whether `secret` matches the `stored` hash, checked on a checking thread; busy when too many
// checks wait already (six), or this one did not end within 5 s.
Check check_secret(const std::string& secret, const std::string& stored);

// Counts a login of `address`; past `per_minute` in the last minute, the seconds until it may
// log in again (the login then not counted), else 0.
int64_t login_rate_wait(const std::string& address, int64_t per_minute);

} // namespace judecator
