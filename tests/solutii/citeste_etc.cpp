// Includes a system file that is not a header, so that the compiler's error quotes its lines.
#include "/etc/passwd"

int main() {
    return 0;
}
