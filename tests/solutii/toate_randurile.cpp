// Right answers on one line, but it reads every line typed, where only the first counts.
#include <cstdio>
#include <string>

int main() {
    std::string word;
    for (int c; (c = std::getchar()) != EOF;) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word += static_cast<char>(word.empty() && c >= 'a' ? c - 'a' + 'A' : c);
            continue;
        }
        if (!word.empty())
            std::printf("%s\n", word.c_str());
        word.clear();
    }
    if (!word.empty())
        std::printf("%s\n", word.c_str());
    return 0;
}
