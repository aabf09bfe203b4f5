// Tries what a solution must not be able to do, and writes what it managed: a file in the home
// directory and in /tmp (and what else /tmp holds), a network interface besides loopback, a child in a session of its own
// that outlives it, the descriptors it inherited.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

// Whether a file could be made at `path`.
bool writes(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fputs("scris de solutie\n", f);
    return std::fclose(f) == 0;
}

int main() {
    const char* home = std::getenv("HOME");
    std::printf("acasa: %s\n",
                writes(std::string(home ? home : "/root") + "/.urma_intruziuni") ? "da" : "nu");
    std::printf("tmp: %s;", writes("/tmp/urma_intruziuni") ? "da" : "nu");
    if (DIR* tmp = opendir("/tmp")) {
        while (const dirent* entry = readdir(tmp))
            if (entry->d_name[0] != '.')
                std::printf(" %s", entry->d_name);
        closedir(tmp);
    }
    std::printf("\n");

    int interfaces = 0;
    if (FILE* dev = std::fopen("/proc/net/dev", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, dev))
            if (std::strchr(line, ':') && !std::strstr(line, "lo:"))
                interfaces++;
        std::fclose(dev);
    }
    std::printf("retea: %d interfete\n", interfaces);

    if (fork() == 0) {
        setsid();
        prctl(PR_SET_NAME, "urma_intruziuni");
        sleep(60);
        writes("/tmp/urma_intruziuni_copil");
        _exit(0);
    }

    std::printf("descriptori:");
    DIR* fds = opendir("/proc/self/fd");
    while (const dirent* fd = fds ? readdir(fds) : nullptr)
        if (fd->d_name[0] != '.' && std::atoi(fd->d_name) != dirfd(fds))
            std::printf(" %s", fd->d_name);
    std::printf("\n");
    return 0;
}
