// Writes bytes that are not valid UTF-8.
#include <cstdio>

int main() {
    std::fputs("\xff\xfe 1\n", stdout);
    return 0;
}
