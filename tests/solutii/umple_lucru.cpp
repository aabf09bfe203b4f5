// Writes ten files of 60 MB, each under the cap on one file, to its working folder (on disk where
// nothing bounds their total), then answers right.
#include <cstdio>
#include <string>
#include <vector>

int main() {
    static char block[1 << 20];
    for (char& c : block)
        c = 'x';
    for (int k = 0; k < 10; k++) {
        FILE* f = std::fopen(("umplutura" + std::to_string(k)).c_str(), "w");
        if (!f)
            break;
        bool whole = true;
        for (int mb = 0; mb < 60 && whole; mb++)
            whole = std::fwrite(block, 1, sizeof block, f) == sizeof block;
        if (std::fclose(f) != 0 || !whole)
            break;
    }
    std::vector<long> v;
    for (long x; std::scanf("%ld", &x) == 1 && x > 0;)
        v.push_back(x);
    for (size_t i = v.size(); i-- > 0;)
        std::printf("%ld ", v[i]);
    std::printf("\n");
}
