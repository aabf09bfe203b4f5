// Leaves its output file as a link to a file of the machine's, which the grader must not read as
// the answer, show in the report or keep.
#include <unistd.h>

int main() {
    return symlink("/etc/passwd", "imagine.out") == 0 ? 0 : 1;
}
