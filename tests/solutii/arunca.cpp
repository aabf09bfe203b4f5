// Reads past the end of an empty vector with at(): the exception goes uncaught, so the runtime
// writes its line on standard error and the run ends on SIGABRT.
#include <vector>

int main() {
    std::vector<int> zone;
    return zone.at(1);
}
