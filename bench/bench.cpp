// Times the programs on large generated inputs: wall time and peak memory of the whole process.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string profile(const std::string& kind, int n) {
    std::mt19937 random(12345);
    std::string moves;
    for (int i = 0; i < n; i++) {
        if (kind == "rising")
            moves += 'S';
        else if (kind == "zigzag")
            moves += i % 2 ? 'J' : 'S';
        else
            moves += "JOS"[random() % 3];
    }
    return moves;
}

// Runs one program in `dir` and prints its wall time and peak resident memory.
void measure(const std::string& label, const std::string& program, const fs::path& dir,
             const std::string& typed_file = "/dev/null") {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0 || !freopen(typed_file.c_str(), "r", stdin) ||
            !freopen("/dev/null", "w", stdout))
            _exit(127);
        std::string path = std::string(PROGRAMS_DIR) + "/" + program;
        execl(path.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-16s %-44s %8.2f s %9.1f MB  exit %d\n", program.c_str(), label.c_str(), seconds,
                usage.ru_maxrss / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::fflush(stdout);
}

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void lemmings(const fs::path& dir, const std::string& program, const std::string& kind, int n,
              long m) {
    write_file(dir / "lemmings.in", "10 20 5 " + std::to_string(n) + " " + std::to_string(m) +
                                        "\n" + profile(kind, n) + "\n");
    measure("n=" + std::to_string(n) + " m=" + std::to_string(m) + " " + kind, program, dir);
}

} // namespace

int main() {
    fs::path dir = fs::temp_directory_path() / ("cerc-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::printf("%-16s %-44s %10s %12s\n", "program", "input", "wall", "peak memory");
    std::fflush(stdout);

    for (const char* kind : {"rising", "random", "zigzag"})
        lemmings(dir, "lemmings_table", kind, 100000, 3000);
    for (const char* kind : {"rising", "random", "zigzag"})
        lemmings(dir, "lemmings", kind, 100000, 3000);
    lemmings(dir, "lemmings", "random", 100000, 2000000000);
    lemmings(dir, "lemmings", "zigzag", 100000, 2000000000);

    write_file(dir / "piata.in", "2147483647 1 1 2147483647 2147483647\n");
    measure("n=2147483647, the whole square", "piata", dir);

    fs::remove_all(dir);
    return 0;
}
