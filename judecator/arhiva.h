// Zip files, read and written with libarchive: a problem uploaded by a teacher, unpacked safely,
// and a problem's folder packed for download.
#pragma once

#include <cstddef>
#include <string>

namespace judecator {

// What an unpacked archive may hold at most: a zip bomb stops at these.
constexpr size_t MOST_ENTRIES = 5000;
constexpr size_t MOST_UNPACKED_BYTES = 64u << 20;

// Unpacks the zip's bytes into `dir`, an empty folder: every entry a plain file or folder whose
// path stays inside it (no "..", no absolute path, no link), at most MOST_ENTRIES of them and
// MOST_UNPACKED_BYTES in all. "" on success, else why it was refused, naming the entry at fault.
std::string unpack_zip(const std::string& bytes, const std::string& dir);

// The files below `dir` as a zip, their paths relative to it under `top/`; "" on a failure.
std::string pack_zip(const std::string& dir, const std::string& top);

} // namespace judecator
