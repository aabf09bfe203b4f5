// Allocates 1 GB and touches every byte of it.
#include <cstring>
#include <vector>

int main() {
    std::vector<char> v(1u << 30);
    std::memset(v.data(), 1, v.size());
    return v[v.size() / 2] - 1;
}
