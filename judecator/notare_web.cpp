#include "notare_web.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool sandbox = true;
std::mutex running_lock;
std::set<pid_t> running;
bool stopping = false;

const char* const NAMES[] = {
#define EXERCITIU(name, reads, writes) #name,
#include "exercitii.inc"
#undef EXERCITIU
};

std::string self_directory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? "." : self.parent_path().string();
}

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t k = 0; k < line.size(); k++) {
        const char c = line[k];
        if (quoted && c == '"' && k + 1 < line.size() && line[k + 1] == '"')
            fields.back() += '"', k++;
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

std::string kind_of_verdict(const std::string& verdict) {
    static const std::pair<const char*, const char*> KINDS[] = {
        {"OK", "OK"},
        {"Raspuns gresit", "RG"},
        {"Limita de timp", "LT"},
        {"Limita de memorie", "LM"},
        {"Eroare la", "EE"},
        {"Fisier de iesire lipsa", "FL"},
        {"Eroare de compilare", "EC"},
    };
    for (const auto& [prefix, kind] : KINDS)
        if (verdict.compare(0, std::strlen(prefix), prefix) == 0)
            return kind;
    return "EE";
}

std::string trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return "";
    return text.substr(start, text.find_last_not_of(' ') + 1 - start);
}

// A test's line of the report: "    3  what  verdict  0.01 s  3.2 MB".
bool test_line(const std::string& line, WebTest& t) {
    const size_t number = line.find_first_not_of(' ');
    if (line.size() < 60 || line.compare(line.size() - 3, 3, " MB") != 0 ||
        number == std::string::npos || number > 5 || !std::isdigit(line[number]))
        return false;
    const size_t what = line.find_first_not_of("0123456789", number);
    if (what == std::string::npos || line.compare(what, 2, "  ") != 0)
        return false;
    const size_t memory = line.rfind(' ', line.size() - 4) + 1;
    const size_t unit = line.rfind(" s ", memory);
    if (unit == std::string::npos || unit < what + 41)
        return false;
    const size_t time = line.rfind(' ', unit - 1) + 1;
    t.what = trimmed(line.substr(what + 2, 38));
    t.verdict = trimmed(line.substr(what + 41, time - what - 41));
    t.kind = kind_of_verdict(t.verdict);
    t.seconds = std::atof(line.c_str() + time);
    t.peak_kb = static_cast<long long>(std::atof(line.c_str() + memory) * 1024);
    return true;
}

// Reads the evaluator's report and CSV into a grade.
WebGrade read_grade(const std::string& report, const std::string& csv) {
    WebGrade g;
    g.isolated = sandbox;
    const std::vector<std::string> rows = split_lines(csv);
    if (rows.size() < 2) {
        g.error = "evaluatorul nu a scris rezultatul";
        return g;
    }
    const std::vector<std::string> row = csv_fields(rows[1]);
    g.points = row.size() > 1 ? std::atoi(row[1].c_str()) : 0;
    const std::vector<std::string> lines = split_lines(report);
    size_t k = 0;
    while (k < lines.size() && lines[k].compare(0, 6, " test ") != 0)
        k++;
    k++;
    if (row.size() > 2 && kind_of_verdict(row[2]) == "EC") {
        g.compiled = false;
        g.first_kind = "EC";
        for (; k < lines.size() && lines[k].compare(0, 7, "    -  ") != 0; k++)
            g.compiler_output += lines[k] + "\n";
        return g;
    }
    for (; k < lines.size(); k++) {
        WebTest t;
        if (test_line(lines[k], t)) {
            g.tests.push_back(t);
        } else if (lines[k].compare(0, 8, "Punctaj:") == 0) {
            break;
        } else if (!g.tests.empty()) {
            g.tests.back().detail += (lines[k].size() > 7 ? lines[k].substr(7) : "") + "\n";
        }
    }
    for (const WebTest& t : g.tests)
        if (t.kind != "OK") {
            g.first_kind = t.kind;
            break;
        }
    return g;
}

// Runs argv in `dir`, its output into `out`; its exit status, or -1.
int run_in(const std::vector<std::string>& argv, const fs::path& dir, const fs::path& out,
           const fs::path& err) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    int status = -1;
    {
        std::lock_guard<std::mutex> held(running_lock);
        if (!stopping &&
            posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ) == 0)
            running.insert(pid);
        else
            pid = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (pid == 0)
        return -1;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> held(running_lock);
    running.erase(pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

void prepare_grading() {}

int start_grading(bool isolated, int runs) {
    sandbox = isolated;
    return std::max(1, runs);
}

WebGrade grade(const WebSubmission& s) {
    WebGrade g;
    std::string pattern = (fs::temp_directory_path() / "judecator-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        g.error = "nu se poate crea un director temporar";
        return g;
    }
    const fs::path dir = pattern;
    const std::string file = s.language == "c" ? "solutie.c" : "solutie.cpp";
    {
        std::ofstream out(dir / file, std::ios::binary);
        out << s.source;
    }
    std::vector<std::string> argv = {
        self_directory() + "/evaluator", s.exercise, file, "-s",    std::to_string(s.seed), "-n",
        std::to_string(s.tests),         "-j",       "1",  "--csv", "rezultat.csv"};
    if (!sandbox)
        argv.push_back("--fara-izolare");
    const int status = run_in(argv, dir, dir / "raport.txt", dir / "erori.txt");
    if (status == 0 || status == 1) {
        g = read_grade(read_whole(dir / "raport.txt"), read_whole(dir / "rezultat.csv"));
    } else {
        const std::string err = read_whole(dir / "erori.txt");
        g.isolated = sandbox;
        g.error = err.empty() ? "evaluatorul s-a oprit (" + std::to_string(status) + ")"
                              : err.substr(0, err.find('\n'));
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return g;
}

void stop_grading() {
    std::lock_guard<std::mutex> held(running_lock);
    stopping = true;
    for (pid_t pid : running)
        kill(-pid, SIGTERM);
}

std::vector<std::string> exercise_list() {
    return std::vector<std::string>(std::begin(NAMES), std::end(NAMES));
}

std::string examples_root() {
    const fs::path installed = fs::path(self_directory()) / INSTALLED_EXAMPLES;
    std::error_code error;
    if (fs::is_directory(installed, error))
        return installed.lexically_normal().string();
    return EXAMPLES_DIR;
}

std::string exercise_folder(const std::string& exercise) {
    return (fs::path(examples_root()) / exercise).string();
}
