// Forks without end: children that sleep, then, with 200 of them alive (a bound, so that a run
// without a sandbox cannot fill the machine's table of processes), a child a turn that ends at
// once and is waited for.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

int main() {
    for (int alive = 0;;) {
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_NAME, "furca_copil");
            if (alive < 200)
                sleep(60);
            _exit(0);
        }
        if (pid > 0 && alive < 200)
            alive++;
        else if (pid > 0)
            waitpid(pid, nullptr, 0);
    }
}
