#include "conturi.h"

#include "baza.h"

#include <sodium.h>

#include <ctime>

namespace judecator {

namespace {

// A visitor's session (for the login forms) lasts an hour, a logged-in one a school day idle.
const int64_t VISITOR_SECONDS = 3600;
const int64_t USER_SECONDS = 12 * 3600;

// Read once by start_accounts, before any other thread starts, from the database it belongs to:
// process-wide as that database is (baza.cpp).
unsigned char hash_key[crypto_generichash_KEYBYTES];

// sodium_bin2hex also writes a terminating zero, hence the extra byte, which is then dropped: 32
// bytes give 33 characters, then 64.
std::string hex(const unsigned char* bytes, size_t size) {
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

} // namespace

bool start_accounts() {
    if (sodium_init() < 0)
        return false;
    // The key of the fast hash is the database's own, made once, so that a stolen copy of the
    // sessions table alone does not let one test guesses offline without it.
    std::string key = setting("hash_key");
    // A stored key must have two digits per byte. A value of another length is replaced, which
    // ends the sessions hashed under the old one.
    if (key.size() != 2 * sizeof hash_key) {
        key = random_hex(sizeof hash_key);
        set_setting("hash_key", key);
    }
    // With no end pointer passed, sodium_hex2bin fails on a character that is not a hex digit, and
    // the start fails with it.
    return sodium_hex2bin(hash_key, sizeof hash_key, key.data(), key.size(), nullptr, nullptr,
                          nullptr) == 0;
}

// The alphabet has 31 characters, and the -1 leaves out its terminating zero. randombytes_uniform
// draws each index evenly, which a plain remainder of a random number would not.
std::string random_code(size_t length) {
    static const char ALPHABET[] = "abcdefghjkmnpqrstuvwxyz23456789";
    std::string code;
    for (size_t k = 0; k < length; k++)
        code += ALPHABET[randombytes_uniform(sizeof ALPHABET - 1)];
    return code;
}

// A request above 64 bytes is cut to 64, so the text never exceeds 128 digits.
std::string random_hex(size_t bytes) {
    unsigned char buffer[64];
    if (bytes > sizeof buffer)
        bytes = sizeof buffer;
    randombytes_buf(buffer, bytes);
    return hex(buffer, bytes);
}

// The result carries its own random salt and cost settings, so the same secret hashes differently
// each time and can be checked only through secret_matches. Throws when the memory for the hash
// cannot be had.
std::string hash_secret(const std::string& secret) {
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(stored, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("crypto_pwhash_str: memorie insuficienta");
    return stored;
}

// An empty stored hash matches nothing, so an account whose password is not set yet cannot be
// entered with an empty one.
bool secret_matches(const std::string& secret, const std::string& stored) {
    return !stored.empty() &&
           crypto_pwhash_str_verify(stored.c_str(), secret.data(), secret.size()) == 0;
}

// Unsalted, so the same token gives the same 64 digits each time and can be looked up by them.
std::string token_hash(const std::string& token) {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), hash_key, sizeof hash_key);
    return hex(out, sizeof out);
}

// sodium_memcmp needs equal lengths, so these are compared first. Two empty strings count as
// different: a missing token does not match a missing one.
bool same_token(const std::string& a, const std::string& b) {
    return a.size() == b.size() && !a.empty() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

int64_t now_seconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

namespace {

// The form token of a visitor's session, which only the judge can make from its id: no other
// site can read the cookie that holds the id.
std::string visitor_token(const std::string& id) {
    return token_hash("vizitator " + id);
}

} // namespace

bool find_session(const std::string& id, Session& session) {
    if (id.size() != 64)
        return false;
    const int64_t now = now_seconds();
    Query q("SELECT s.csrf, s.seen, COALESCE(s.user_id, 0), COALESCE(u.role, ''), "
            "COALESCE(u.name, '') FROM sessions s LEFT JOIN users u ON u.id = s.user_id "
            "WHERE s.id_hash = ?");
    q.bind(token_hash(id));
    if (!q.step()) {
        // A visitor's: no row, its token made from its id.
        if (id.find_first_not_of("0123456789abcdef") != std::string::npos)
            return false;
        session = Session();
        session.id = id;
        session.csrf = visitor_token(id);
        return true;
    }
    const int64_t user = q.integer(2), seen = q.integer(1);
    if (now - seen > (user ? USER_SECONDS : VISITOR_SECONDS))
        return false;
    session.id = id;
    session.csrf = q.text(0);
    session.user_id = user;
    session.role = q.text(3);
    session.name = q.text(4);
    q.done();
    if (now - seen > 60) {
        // Only to let an idle session expire: on a full disk the pages that only read still work.
        try {
            Query mark("UPDATE sessions SET seen = ? WHERE id_hash = ?");
            mark.bind(now).bind(token_hash(id)).run();
        } catch (const DbError&) {
        }
    }
    return true;
}

Session new_session(int64_t user_id) {
    Session s;
    s.id = random_hex(32);
    s.user_id = user_id;
    // A visitor's session is not stored: a visit without a cookie adds no row.
    if (!user_id) {
        s.csrf = visitor_token(s.id);
        return s;
    }
    s.csrf = random_hex(32);
    const int64_t now = now_seconds();
    Query q("INSERT INTO sessions(id_hash, user_id, csrf, created, seen) VALUES(?, ?, ?, ?, ?)");
    q.bind(token_hash(s.id));
    if (user_id)
        q.bind(user_id);
    else
        q.bind_null();
    q.bind(s.csrf).bind(now).bind(now).run();
    if (user_id) {
        Query who("SELECT role, name FROM users WHERE id = ?");
        who.bind(user_id);
        if (who.step()) {
            s.role = who.text(0);
            s.name = who.text(1);
        }
    }
    return s;
}

void end_session(const std::string& id) {
    Query q("DELETE FROM sessions WHERE id_hash = ?");
    q.bind(token_hash(id)).run();
}

void forget_old(int64_t now) {
    Query visitors("DELETE FROM sessions WHERE user_id IS NULL AND seen < ?");
    visitors.bind(now - VISITOR_SECONDS).run();
    Query users("DELETE FROM sessions WHERE user_id IS NOT NULL AND seen < ?");
    users.bind(now - USER_SECONDS).run();
    Query failures("DELETE FROM login_failures WHERE at < ?");
    failures.bind(now - 24 * 3600).run();
}

} // namespace judecator
