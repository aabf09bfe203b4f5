// Forks up to 3000 children that wait, writes how many processes it had, then ends them all.
#include <csignal>
#include <cstdio>
#include <unistd.h>

int main() {
    int made = 0;
    for (; made < 3000; made++) {
        const pid_t pid = fork();
        if (pid < 0)
            break;
        if (pid == 0) {
            pause();
            _exit(0);
        }
    }
    std::printf("procese: %d\n", made + 1);
    std::fflush(stdout);
    signal(SIGTERM, SIG_IGN);
    kill(0, SIGTERM);
    return 0;
}
