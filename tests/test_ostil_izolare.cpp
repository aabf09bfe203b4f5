// A hostile solution against the sandbox, graded by the evaluator with small limits: the files it
// writes (in its working folder too, without a control group) count in its memory and its verdict,
// its processes are bounded whoever runs the grader (root too), and it reaches no user namespace of
// its own, nor the kernel's symbols, nor the host's paths.
#include "harness.h"

#include "grup.h"
#include "izolare.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using rulare::isolation_problem;

namespace {

const std::string FIXTURES = std::string(SOURCE_DIR) + "/tests/solutii/";

// The fixture graded on lista_inversa's first test alone, every test kept, under `memory_mb`.
Result graded(const std::string& solution, const std::string& memory_mb,
              const std::vector<std::string>& env = {}) {
    Options options;
    options.env = env;
    options.args = {"lista_inversa",
                    FIXTURES + solution,
                    "--test",
                    "1",
                    "-n",
                    "0",
                    "-j",
                    "1",
                    "-p",
                    "-t",
                    "20",
                    "-m",
                    memory_mb};
    options.seconds = 120;
    return run("evaluator", {}, "", options);
}

std::string kept(const Result& r, const std::string& solution) {
    const std::string stem = solution.substr(0, solution.find('.'));
    const auto found =
        r.files.find("evaluare/lista_inversa/" + stem + "/samanta1-n0/test1/primit/consola.txt");
    return found == r.files.end() ? "" : found->second;
}

#define NEEDS_BWRAP()                                                                              \
    if (!isolation_problem().empty())                                                              \
    GTEST_SKIP() << "no sandbox here: " << isolation_problem()

// The grader's control groups, then none.
const char* const GROUPS[] = {"", "CERC_FARA_CGROUP=1"};

std::vector<std::string> environment(const char* groups) {
    return *groups ? std::vector<std::string>{groups} : std::vector<std::string>{};
}

// 200 MB of files in each folder that is memory, under a limit of 16 MB: a memory verdict, with
// the machine's control groups and without them (the tmpfs folders then of bounded size).
TEST(OstilIzolare, FilesWrittenCountAsMemory) {
    NEEDS_BWRAP();
    for (const char* groups : GROUPS) {
        SCOPED_TRACE(groups);
        const Result r = graded("umple_memoria.cpp", "16", environment(groups));
        EXPECT_NE(r.out.find("Limita de memorie depasita"), std::string::npos) << r.out << r.err;
        EXPECT_NE(r.out.find("Punctaj: 0 din 100"), std::string::npos) << r.out;
    }
}

// Ten files of 60 MB in its working folder, each under the cap on one file, under a limit of
// 16 MB without a control group (the folder then a tmpfs within the limit): a memory verdict,
// and no more than the limit left on the disk.
TEST(OstilIzolare, WorkingFolderCountsAsMemory) {
    NEEDS_BWRAP();
    const Result r = graded("umple_lucru.cpp", "16", {"CERC_FARA_CGROUP=1"});
    EXPECT_NE(r.out.find("Limita de memorie depasita"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.out.find("Punctaj: 0 din 100"), std::string::npos) << r.out;
    size_t left = 0;
    for (const auto& [name, bytes] : r.files)
        left += bytes.size();
    EXPECT_LT(left, 16u << 20);
}

// Without a group the working folder is a tmpfs that the task's files are copied into and what the
// program leaves copied back from, and as root the program is another user: with the caller's
// files closed to others (umask 077, as the judge's), a model reading and writing files there
// still gets every point, and a file left under another name still comes back.
TEST(OstilIzolare, TaskFilesReachTheProgram) {
    NEEDS_BWRAP();
    const mode_t before = umask(077);
    for (const char* groups : GROUPS) {
        SCOPED_TRACE(groups);
        Options options;
        options.env = environment(groups);
        options.seconds = 120;
        options.args = {"imagine_zone", std::string(PROGRAMS_DIR) + "/imagine_zone",
                        "--test",       "1",
                        "-n",           "0",
                        "-j",           "1"};
        const Result model = run("evaluator", {}, "", options);
        EXPECT_NE(model.out.find("Punctaj: 100 din 100"), std::string::npos)
            << model.out << model.err;
        options.args[1] = FIXTURES + "alt_nume.cpp";
        const Result other = run("evaluator", {}, "", options);
        EXPECT_NE(other.out.find("solutia a lasat: imagine.txt; a scris si pe ecran"),
                  std::string::npos)
            << other.out << other.err;
    }
    umask(before);
}

// 3000 forks get at most 1100 processes, the grader running as root too: root's processes are
// bounded by a control group, or without one by running the program as another user, of a user
// namespace of the run's own.
TEST(OstilIzolare, ProcessesBounded) {
    NEEDS_BWRAP();
    for (const char* groups : GROUPS) {
        SCOPED_TRACE(groups);
        const bool grouped = !*groups && rulare::group_kind() != rulare::GroupKind::none;
        if (geteuid() == 0 && !grouped && !rulare::user_namespace_possible()) {
            std::printf("skipped: root without a control group nor a user namespace of its own\n");
            continue;
        }
        const Result r = graded("furci_3000.cpp", "1024", environment(groups));
        const std::string said = kept(r, "furci_3000.cpp");
        ASSERT_EQ(said.compare(0, 9, "procese: "), 0) << said << r.out << r.err;
        const long processes = std::atol(said.c_str() + 9);
        EXPECT_GT(processes, 100) << said;
        EXPECT_LE(processes, 1100) << said;
    }
}

TEST(OstilIzolare, HostOutOfSight) {
    NEEDS_BWRAP();
    for (const char* groups : GROUPS) {
        SCOPED_TRACE(groups);
        const Result r = graded("vede_gazda.cpp", "256", environment(groups));
        EXPECT_EQ(kept(r, "vede_gazda.cpp"), "spatiu de nume: nu\nkallsyms: nu\nmountinfo: nu\n")
            << r.out << r.err;
    }
}

// A killed process whose pid this one now has may have left its group, with a group inside it
// (an evaluator's run's), so that it cannot be removed: this process's runs take another name.
TEST(OstilIzolare, GroupsLeftByAnEarlierPid) {
    if (rulare::group_kind() == rulare::GroupKind::none)
        GTEST_SKIP() << "no control group here: " << rulare::group_description();
    rulare::RunGroup first, second;
    std::string error;
    ASSERT_TRUE(rulare::make_group(first, 0, 16, error)) << error;
    const std::string dir = first.memory_dir;
    const size_t dash = dir.rfind('-');
    const std::string next =
        dir.substr(0, dash + 1) + std::to_string(std::stoi(dir.substr(dash + 1)) + 1);
    rulare::end_group(first);
    ASSERT_EQ(mkdir(next.c_str(), 0755), 0) << next;
    ASSERT_EQ(mkdir((next + "/inside").c_str(), 0755), 0) << next;
    EXPECT_TRUE(rulare::make_group(second, 0, 16, error)) << error;
    EXPECT_NE(second.memory_dir, next);
    rulare::end_group(second);
    rmdir((next + "/inside").c_str());
    EXPECT_EQ(rmdir(next.c_str()), 0) << next;
}

} // namespace
