// Accounts and sessions: the teacher's password and the students' login codes hashed with
// libsodium's crypto_pwhash, random codes and session ids from its generator, sessions stored by
// a hash of their id, and each session's CSRF token, which every form carries.
#pragma once

#include <cstdint>
#include <string>

namespace judecator {

// Call once before any other function here; false when libsodium cannot start.
bool start_accounts();

// A random code of `length` characters that read unambiguously (no 0/O, 1/l/I).
std::string random_code(size_t length);

// `bytes` random bytes, in hexadecimal.
std::string random_hex(size_t bytes);

// A password or code hashed for storage, and checked against what was stored.
std::string hash_secret(const std::string& secret);
bool secret_matches(const std::string& secret, const std::string& stored);

// A fast keyed hash, in hexadecimal, for values that are random already (session ids, tokens).
std::string token_hash(const std::string& token);

// Compares two strings in a time that does not depend on where they differ.
bool same_token(const std::string& a, const std::string& b);

struct Session {
    std::string id;   // the cookie's value ("" when there is no session)
    std::string csrf; // every form of the session carries it
    int64_t user_id = 0;
    std::string role; // "teacher", "student", or "" for a visitor not logged in
    std::string name;
};

// The session of a cookie's value, when it exists and has not expired; it is marked seen.
bool find_session(const std::string& id, Session& session);

// A new session for `user_id`, stored by its hash; a visitor's (0) is not stored, its form token
// made from its id.
Session new_session(int64_t user_id);

void end_session(const std::string& id);

// Removes the sessions idle for too long and the login failures past every window.
void forget_old(int64_t now);

int64_t now_seconds();

} // namespace judecator
