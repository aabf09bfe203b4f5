// Writes the numbers of the descriptors it was started with (asked of each, as a sandbox may have
// no /proc).
#include <cstdio>
#include <fcntl.h>

int main() {
    for (int fd = 0; fd < 4096; fd++)
        if (fcntl(fd, F_GETFD) != -1)
            std::printf("%d ", fd);
    std::printf("\n");
    return 0;
}
