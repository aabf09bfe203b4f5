/*
 * Unpacks a zip held in memory into a folder, and packs a folder into a zip held in memory. On the
 * way in, each entry goes from its header through the checks on its path and type to the disk, and
 * the first problem ends the whole run with its message. What was written before that stays in the
 * folder, so the caller has to clear it. On the way out, the files are gathered and sorted first,
 * then written through a callback that appends to a string.
 */
#include "arhiva.h"

#include "fisiere.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace judecator {

using rulare::read_file;

namespace fs = std::filesystem;

namespace {

// Owns the libarchive handle, so that the many early returns of unpack_zip free it. The handle may
// be null, which unpack_zip tests before using it.
struct ReadArchive {
    archive* a = archive_read_new();
    ~ReadArchive() {
        archive_read_free(a);
    }
};

struct WriteArchive {
    archive* a = archive_write_new();
    ~WriteArchive() {
        archive_write_free(a);
    }
};

// Why an entry's path could leave its folder, or "".
std::string unsafe_path(const std::string& path) {
    if (path.empty())
        return "o intrare fara nume";
    // The colon test catches drive letters such as C:, and refuses a name like a:b too.
    if (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'))
        return "calea absoluta \"" + path + "\"";
    if (path.find('\\') != std::string::npos)
        return "calea \"" + path + "\" are \\ (ca pe Windows)";
    size_t start = 0;
    // Each component between slashes is compared as a whole: a/../b is refused at its second
    // component, while a..b passes. The <= lets the part after the last slash be looked at, even
    // when it is empty.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0)
            return "calea \"" + path + "\" iese din director (..)";
        start = end + 1;
    }
    return "";
}

// Why an entry may not be unpacked: a path that could leave its folder, a link, or what is
// neither a file nor a folder; "" when it may.
std::string refused_entry(archive_entry* entry, const std::string& path) {
    const std::string unsafe = unsafe_path(path);
    if (!unsafe.empty())
        return "arhiva e refuzata: " + unsafe;
    const mode_t type = archive_entry_filetype(entry);
    // A hard link is told by the target it names, not by its file type, so the type alone would
    // not be enough.
    if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) || type == AE_IFLNK)
        return "arhiva e refuzata: \"" + path + "\" e o legatura (link)";
    if (type != AE_IFDIR && type != AE_IFREG)
        return "arhiva e refuzata: \"" + path + "\" nu e un fisier obisnuit";
    return "";
}

// The current entry's bytes into `target`, added to `unpacked` as they come.
std::string write_entry(archive* a, const std::string& path, const fs::path& target,
                        size_t& unpacked) {
    std::ofstream out(target, std::ios::binary);
    if (!out)
        return "nu se poate scrie " + path;
    char buffer[1 << 16];
    for (;;) {
        const la_ssize_t got = archive_read_data(a, buffer, sizeof buffer);
        if (got < 0)
            return "arhiva zip e stricata la \"" + path + "\": " + archive_error_string(a);
        if (got == 0)
            break;
        // The count is shared by all the entries of the archive: after a first file of 40 MB, a
        // second one is stopped once it passes 24 MB. The block that crosses the limit is not
        // written.
        unpacked += static_cast<size_t>(got);
        // Counted as it unpacks, whatever the entry says of its size: a zip bomb stops here.
        if (unpacked > MOST_UNPACKED_BYTES)
            return "arhiva s-ar desface in peste " + std::to_string(MOST_UNPACKED_BYTES >> 20) +
                   " MB (la \"" + path + "\"): e refuzata, ca o bomba zip";
        out.write(buffer, got);
    }
    // Bytes may still wait in the stream's buffer, so a full disk can show only at this flush; an
    // earlier failed write also leaves the stream failed and is caught here.
    if (!out.flush())
        return "nu se poate scrie " + path;
    return "";
}

// The current entry below `dir`: a folder made, or a file written where none was.
std::string unpack_entry(archive* a, archive_entry* entry, const std::string& dir,
                         size_t& unpacked) {
    const char* raw = archive_entry_pathname(entry);
    const std::string path = raw ? raw : "";
    const std::string refused = refused_entry(entry, path);
    if (!refused.empty())
        return refused;
    const fs::path target = fs::path(dir) / path;
    std::error_code error;
    if (archive_entry_filetype(entry) == AE_IFDIR) {
        fs::create_directories(target, error);
        return error ? "nu se poate crea " + path : "";
    }
    // An archive need not list a folder before the files in it, so the parents are made here. This
    // fails when an earlier entry put a plain file where a folder is needed.
    fs::create_directories(target.parent_path(), error);
    if (error || fs::exists(target, error))
        return "arhiva e refuzata: \"" + path + "\" apare de doua ori sau peste un director";
    return write_entry(a, path, target, unpacked);
}

} // namespace

std::string unpack_zip(const std::string& bytes, const std::string& dir) {
    ReadArchive in;
    if (!in.a)
        return "arhiva nu se poate citi";
    archive_read_support_format_zip(in.a);
    if (archive_read_open_memory(in.a, bytes.data(), bytes.size()) != ARCHIVE_OK)
        return "fisierul nu e o arhiva zip";
    size_t entries = 0, unpacked = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(in.a, &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return std::string("arhiva zip e stricata: ") + archive_error_string(in.a);
        // Folders count as entries too. Entry number 5000 is still unpacked and the next one is
        // refused before anything of it is written.
        if (++entries > MOST_ENTRIES)
            return "arhiva are peste " + std::to_string(MOST_ENTRIES) + " de fisiere";
        const std::string wrong = unpack_entry(in.a, entry, dir, unpacked);
        if (!wrong.empty())
            return wrong;
    }
    if (entries == 0)
        return "arhiva e goala";
    return "";
}

std::string pack_zip(const std::string& dir, const std::string& top) {
    std::vector<fs::path> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error) && !it->is_symlink(error))
            files.push_back(it->path());
    if (error)
        return "";
    // The order in which a folder is listed is not fixed; sorting gives the entries the same order
    // each time.
    std::sort(files.begin(), files.end());
    WriteArchive out;
    std::string bytes;
    if (!out.a || archive_write_set_format_zip(out.a) != ARCHIVE_OK)
        return "";
    // libarchive hands over each finished block with the pointer given at opening, here the
    // string; returning the full size says that the whole block was taken.
    const auto append = [](archive*, void* data, const void* buffer, size_t size) -> la_ssize_t {
        static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), size);
        return static_cast<la_ssize_t>(size);
    };
    if (archive_write_open(out.a, &bytes, nullptr, append, nullptr) != ARCHIVE_OK)
        return "";
    for (const fs::path& file : files) {
        const std::string content = read_file(file.string());
        const std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                             archive_entry_free);
        // With top "suma", the file teste/1.in below dir is stored as suma/teste/1.in.
        const std::string name = top + "/" + fs::relative(file, dir).string();
        archive_entry_set_pathname(entry.get(), name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The size has to be known before the header is written, which is why the whole file is
        // read first.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(content.size()));
        if (archive_write_header(out.a, entry.get()) != ARCHIVE_OK ||
            archive_write_data(out.a, content.data(), content.size()) !=
                static_cast<la_ssize_t>(content.size()))
            return "";
    }
    // Closing writes the zip's central directory, so the string is a complete archive only after
    // this call.
    if (archive_write_close(out.a) != ARCHIVE_OK)
        return "";
    return bytes;
}

} // namespace judecator
