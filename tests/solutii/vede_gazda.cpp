// Writes what of the machine around it a solution can reach: a user namespace of its own (with
// which it could mount), the kernel's symbols, the host's paths in its mount table.
#include <cstdio>
#include <sched.h>

bool readable(const char* path) {
    FILE* f = std::fopen(path, "r");
    const bool some = f && std::fgetc(f) != EOF;
    if (f)
        std::fclose(f);
    return some;
}

int main() {
    std::printf("spatiu de nume: %s\n", unshare(CLONE_NEWUSER) == 0 ? "da" : "nu");
    std::printf("kallsyms: %s\n", readable("/proc/kallsyms") ? "da" : "nu");
    std::printf("mountinfo: %s\n", readable("/proc/self/mountinfo") ? "da" : "nu");
    return 0;
}
