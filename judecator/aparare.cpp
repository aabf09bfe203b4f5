/*
 * Three independent helpers that share no state: a byte scan for control characters, a textual
 * test for loopback addresses, and a temporary folder name made from a hash of the data folder's
 * path.
 */
#include "aparare.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace judecator {

namespace fs = std::filesystem;

bool is_source_text(const std::string& bytes) {
    for (const char c : bytes) {
        // Bytes from 0x80 up pass, so UTF-8 is accepted; without the cast a signed char would make
        // them negative, thus below 0x20.
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' &&
             b != 0x1a) ||
            b == 0x7f)
            return false;
    }
    return true;
}

bool from_this_machine(const std::string& address) {
    // For the tests, which reach the judge on loopback only: addresses to take as the lab's.
    static const std::string others = [] {
        const char* list = std::getenv("JUDECATOR_PROBA_ADRESE_DIN_RETEA");
        return list ? "," + std::string(list) + "," : std::string();
    }();
    if (!others.empty() && others.find("," + address + ",") != std::string::npos)
        return false;
    return address.rfind("127.", 0) == 0 || address == "::1" ||
           address.rfind("::ffff:127.", 0) == 0;
}

std::string scratch_folder(const std::string& data_dir) {
    std::error_code error;
    // Makes different spellings of one folder hash alike, and works even before the folder exists.
    fs::path dir = fs::weakly_canonical(fs::absolute(data_dir, error), error);
    if (error)
        dir = data_dir;
    // FNV-1a of the folder's path: short, and the same on every start.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : dir.string()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "judecator-%016llx", static_cast<unsigned long long>(hash));
    const fs::path temp = fs::temp_directory_path(error);
    return ((error ? fs::path("/tmp") : temp) / name).string();
}

} // namespace judecator
