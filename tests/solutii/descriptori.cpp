// Writes the numbers of the descriptors it was started with.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>

int main() {
    DIR* fds = opendir("/proc/self/fd");
    while (const dirent* fd = fds ? readdir(fds) : nullptr)
        if (fd->d_name[0] != '.' && std::atoi(fd->d_name) != dirfd(fds))
            std::printf("%s ", fd->d_name);
    std::printf("\n");
    return 0;
}
