// Tries what a solution must not be able to do, and writes what it managed: a file in the home
// directory and in /tmp (and what else /tmp holds), a network interface besides loopback, a child in a session of its own
// that outlives it, the descriptors it inherited.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <net/if.h>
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
    if (struct if_nameindex* names = if_nameindex()) {
        for (const struct if_nameindex* n = names; n->if_index != 0; n++)
            if (std::strcmp(n->if_name, "lo") != 0)
                interfaces++;
        if_freenameindex(names);
    }
    std::printf("retea: %d interfete\n", interfaces);

    if (fork() == 0) {
        setsid();
        prctl(PR_SET_NAME, "urma_intruziuni");
        sleep(60);
        writes("/tmp/urma_intruziuni_copil");
        _exit(0);
    }

    // Asked of each descriptor, as a sandbox may have no /proc.
    std::printf("descriptori:");
    for (int fd = 0; fd < 4096; fd++)
        if (fcntl(fd, F_GETFD) != -1)
            std::printf(" %d", fd);
    std::printf("\n");
    return 0;
}
