// Sleeps for a minute, using no CPU time.
#include <unistd.h>

int main() {
    sleep(60);
    return 0;
}
