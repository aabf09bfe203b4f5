// judecator: the circle's judge in a browser. Students log in from any computer of the lab,
// read the statements, submit their solutions and see their reports; the teacher sees the class
// live. The data (accounts, submissions, results) is one SQLite file in the data folder.
//
//     judecator --date DIR [--port N] [--adresa A] [-j N] [--fara-izolare]
//
// This file is the start: the command line, the data folder and its lock, the database, the
// teacher's first link, the graders (coada.cpp) and the HTTP server (http.cpp, pagini.cpp), then
// waiting for the signal that stops them. What the judge holds while it runs is one Judge
// (judecator.h), made here and passed to what needs it.
#include "adrese.h"
#include "aparare.h"
#include "baza.h"
#include "coada.h"
#include "conturi.h"
#include "grup.h"
#include "http.h"
#include "izolare.h"
#include "judecator.h"
#include "limite.h"
#include "notare_web.h"
#include "pagini.h"
#include "probleme_notare.h"
#include "rulare.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace judecator {

using rulare::group_description;
using rulare::isolation_problem;
using rulare::isolation_remedy;
using rulare::signal_name;

namespace fs = std::filesystem;

namespace {

const char* const USAGE =
    "Utilizare: judecator --date DIR [--port N] [--adresa A] [-j N] [--fara-izolare]\n"
    "                     [--profesor-din-retea]\n"
    "Judecatorul cercului intr-un browser: elevii citesc enunturile, trimit solutii si isi vad\n"
    "rapoartele; profesorul vede clasa. Se opreste cu Ctrl-C (sau SIGTERM).\n"
    "\n"
    "Optiuni:\n"
    "      --date DIR      directorul datelor, creat la prima pornire: baza de date\n"
    "                      DIR/judecator.sqlite (toate conturile, trimiterile si rezultatele)\n"
    "      --port N        portul (implicit 8080; 0: oricare port liber)\n"
    "      --adresa A      adresa pe care asculta (implicit 127.0.0.1, doar acest calculator;\n"
    "                      0.0.0.0 pentru tot laboratorul)\n"
    "  -j, --paralel N     cate rulari deodata (implicit: cate nuclee are calculatorul), cat\n"
    "                      incap in memoria libera, ca la evaluator\n"
    "      --fara-izolare  porneste si fara sandbox (bwrap): solutiile ruleaza atunci cu\n"
    "                      drepturile utilizatorului\n"
    "      --profesor-din-retea\n"
    "                      paginile profesorului si de pe alte calculatoare; altfel doar de\n"
    "                      pe acesta (127.0.0.1), caci ce trece prin reteaua laboratorului\n"
    "                      (HTTP, necriptat) poate fi citit de orice calculator din ea\n"
    "  -h, --help          acest text\n"
    "\n"
    "La prima pornire scrie linkul cu care profesorul isi alege parola (bun o singura data).\n"
    "Cod de iesire: 0 la oprire, 1 cand nu poate porni (spune de ce), 2 pentru o comanda "
    "gresita.\n";

[[noreturn]] void usage_error(const std::string& message) {
    std::fprintf(stderr, "judecator: %s\n(judecator --help arata utilizarea)\n", message.c_str());
    std::exit(2);
}

// Also ends the process from the middle of main, so whatever already runs has to be stopped before
// the call, as is done with the HTTP server below.
[[noreturn]] void cannot_start(const std::string& message) {
    std::fprintf(stderr, "judecator: %s\n", message.c_str());
    std::exit(1);
}

// The whole argument must be a number: "80x" and "" are refused, and so is a missing value. One
// too large for a long is clamped by strtol to the largest, which is still above `high`.
long number_option(const std::string& option, const char* value, long low, long high) {
    char* end = nullptr;
    const long x = value ? std::strtol(value, &end, 10) : 0;
    if (!value || *value == '\0' || *end != '\0' || x < low || x > high)
        usage_error(option + " cere un numar intre " + std::to_string(low) + " si " +
                    std::to_string(high));
    return x;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int k = 1; k < argc; k++) {
        const std::string arg = argv[k];
        const char* value = k + 1 < argc ? argv[k + 1] : nullptr;
        if (arg == "-h" || arg == "--help") {
            std::fputs(USAGE, stdout);
            std::printf("Aici: %s.\n", group_description().c_str());
            std::exit(0);
        } else if (arg == "--fara-izolare") {
            o.isolated = false;
        } else if (arg == "--profesor-din-retea") {
            o.teacher_from_network = true;
        } else if (arg == "--date") {
            if (!value || !*value)
                usage_error("--date cere un director");
            o.data_dir = value, k++;
        } else if (arg == "--port") {
            o.port = static_cast<int>(number_option(arg, value, 0, 65535)), k++;
        } else if (arg == "--adresa") {
            if (!value || !*value)
                usage_error("--adresa cere o adresa IP");
            o.address = value, k++;
        } else if (arg == "-j" || arg == "--paralel") {
            o.runs = static_cast<int>(number_option(arg, value, 1, 1024)), k++;
        } else {
            usage_error("argument necunoscut \"" + arg + "\"");
        }
    }
    if (o.data_dir.empty())
        usage_error("lipseste --date DIR, directorul datelor");
    return o;
}

// The database's files readable by the judge's user alone, as an older judge may have made them
// readable by all.
void keep_private(const std::string& dir) {
    for (const char* name : {"judecator.sqlite", "judecator.sqlite-wal", "judecator.sqlite-shm"}) {
        std::error_code ignored;
        fs::permissions(fs::path(dir) / name, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::replace, ignored);
    }
}

// Holds the data folder's lock for the process's life: a second judge on it refuses to start.
void lock_data(const std::string& dir) {
    const std::string path = dir + "/judecator.lock";
    // The descriptor is left open on purpose: closing it would release the lock. O_CLOEXEC keeps
    // it out of the programs the judge executes, which could otherwise hold the lock after the
    // judge has ended.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        cannot_start("nu se poate deschide " + path + ": " + std::strerror(errno));
    // LOCK_NB makes a taken lock fail at once instead of waiting. The lock counts, not the file,
    // which stays behind after a stop and does not block the next start.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char pid[32] = "";
        // The holder's pid is only for the message. If it cannot be read, or the file is still
        // empty, the message goes without it.
        const ssize_t n = pread(fd, pid, sizeof pid - 1, 0);
        pid[n > 0 ? n : 0] = '\0';
        const std::string who = pid[0] ? " (pid " + std::string(pid, strcspn(pid, "\n")) + ")" : "";
        cannot_start(errno == EWOULDBLOCK
                         ? "alt judecator" + who + " foloseste deja directorul " + dir +
                               " (il tine " + path + "); opriti-l intai, sau dati alt --date"
                         : "nu se poate bloca " + path + ": " + std::strerror(errno));
    }
    const std::string text = std::to_string(getpid()) + "\n";
    // Written only once the lock is held, so that the holder's pid is not overwritten by a judge
    // that gets refused. The file is emptied first: "99" and a line break over "12345" would leave
    // "45" behind.
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) < 0)
        cannot_start("nu se poate scrie " + path + ": " + std::strerror(errno));
}

// Takes the port actually in use, since the option may be 0. The addresses that mean every
// interface cannot be visited, so they become the local one. An IPv6 address gets brackets, to
// keep its colons apart from the one before the port.
std::string base_url(const Options& o, int port) {
    std::string host = o.address;
    if (host == "0.0.0.0")
        host = "127.0.0.1";
    else if (host == "::")
        host = "[::1]";
    else if (host.find(':') != std::string::npos)
        host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(port);
}

// The teacher's account, and while it has no password, a new one-time link to set one.
std::string setup_link(const Judge& judge) {
    Transaction t;
    Query exists("SELECT COALESCE(secret, '') FROM users WHERE role = 'teacher'");
    std::string secret;
    if (exists.step()) {
        secret = exists.text(0);
    } else {
        Query add("INSERT INTO users(role, name, secret, created) VALUES('teacher', 'profesor', "
                  "NULL, ?)");
        add.bind(now_seconds()).run();
    }
    std::string link;
    if (secret.empty()) {
        const std::string token = random_hex(24);
        set_setting("setup_token", token_hash(token));
        link = base_url(judge.options, judge.port) + "/initializare?cod=" + token;
    }
    t.commit();
    return link;
}

// The signals that stop the judge, blocked in every thread so that main alone takes them.
sigset_t block_stop_signals() {
    sigset_t stopping;
    sigemptyset(&stopping);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stopping, s);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return stopping;
}

// What stops the judge before it touches its data: no sandbox, unless it may run without.
void check_machine(const Options& o) {
    if (o.isolated && !isolation_problem().empty())
        cannot_start("solutiile nu pot fi izolate: " + isolation_problem() + "; " +
                     isolation_remedy() +
                     ", sau porniti cu --fara-izolare, ca solutiile sa ruleze cu drepturile "
                     "utilizatorului.");
    const std::string stack = notare::stack_shortfall(notare::Settings());
    if (!stack.empty())
        std::fprintf(stderr, "judecator: %s\n", stack.c_str());
}

// The data folder, the judge's user's alone and locked, its database open and the graders ready.
void open_data(Judge& judge) {
    const std::string& dir = judge.options.data_dir;
    std::error_code error;
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir))
        cannot_start("nu se poate crea directorul " + dir + (error ? ": " + error.message() : ""));
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, error);
    lock_data(dir);
    try {
        open_database(dir);
        if (!start_accounts())
            cannot_start("libsodium nu porneste");
        forget_old(now_seconds());
        requeue_interrupted();
        refresh_upload_limit(judge);
    } catch (const DbError& e) {
        cannot_start(std::string("baza de date: ") + e.what());
    }
    try {
        keep_private(dir);
        keep_problems_in(dir, judge.options.isolated);
        judge.at_once = start_grading(judge.workers.grading, judge.options.isolated,
                                      judge.options.runs, scratch_folder(dir));
    } catch (const std::exception& e) {
        cannot_start(e.what());
    }
}

void start_http_server(Judge& judge) {
    HttpSettings http;
    http.address = judge.options.address;
    http.port = judge.options.port;
    // Sixteen, so that the logins waiting for their checks (intrare.cpp) hold half at most.
    http.threads = 16;
    http.body_limit = [&judge](const std::string& path) { return body_limit(judge, path); };
    http.too_large = [&judge] { return too_large(judge); };
    const std::string failed = start_http(
        judge.http, http, [&judge](const Request& r) { return handle(judge, r); }, judge.port);
    if (!failed.empty())
        cannot_start(failed);
}

// Where the judge listens, and the teacher's first link when there is one.
void announce(const Judge& judge, const std::string& link) {
    const Options& o = judge.options;
    std::printf("judecator: asculta la %s/ (datele in %s, %d evaluari deodata%s%s; %s)\n",
                base_url(o, judge.port).c_str(), o.data_dir.c_str(), judge.at_once,
                o.isolated ? "" : ", fara izolare",
                o.teacher_from_network ? ", profesorul si din retea (--profesor-din-retea)" : "",
                group_description().c_str());
    if (o.address != "127.0.0.1")
        for (const std::string& url : judge.urls)
            std::printf("judecator: elevii intra la %s\n", url.c_str());
    if (!link.empty())
        std::printf("judecator: profesorul isi alege parola la %s (link bun o singura data)\n",
                    link.c_str());
    std::fflush(stdout);
}

void start(Judge& judge) {
    check_machine(judge.options);
    open_data(judge);
    start_http_server(judge);
    std::string link;
    try {
        link = setup_link(judge);
    } catch (const DbError& e) {
        stop_http(judge.http);
        cannot_start(std::string("baza de date: ") + e.what());
    }
    {
        const std::lock_guard<std::mutex> held(judge.urls_lock);
        judge.urls = student_urls(judge.options.address, judge.port);
    }
    start_workers(judge.workers, judge.at_once);
    announce(judge, link);
}

// Until a signal to stop comes; the old sessions forgotten every hour. The signal that came.
int serve(const sigset_t& stopping) {
    for (;;) {
        timespec hour{3600, 0};
        const int signal = sigtimedwait(&stopping, nullptr, &hour);
        if (signal > 0)
            return signal;
        try {
            forget_old(now_seconds());
        } catch (const DbError&) {
        }
    }
}

// The judge's exit status.
int stop(Judge& judge, int signal) {
    stop_http(judge.http);
    stop_checkers(judge.logins);
    stop_workers(judge.workers);
    end_grading(judge.workers.grading);
    const std::string lost = runner_lost(judge.workers);
    if (!lost.empty()) {
        std::fprintf(stderr,
                     "judecator: procesul care ruleaza solutiile nu mai exista (%s); judecatorul "
                     "se opreste, iar trimiterile neevaluate raman in coada pana la pornirea "
                     "urmatoare\n",
                     lost.c_str());
        return 1;
    }
    std::printf("judecator: oprit (%s)\n", signal_name(signal).c_str());
    return 0;
}

} // namespace

} // namespace judecator

using namespace judecator;

int main(int argc, char** argv) {
    // The data, the scratch folder and what the runs leave: the judge's user's alone.
    umask(077);
    prepare_grading();
    Judge judge;
    judge.options = parse(argc, argv);
    const sigset_t stopping = block_stop_signals();
    start(judge);
    return stop(judge, serve(stopping));
}
