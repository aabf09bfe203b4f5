// tools/dependinte.sh, the one list of the Debian packages the project needs: the README's apt
// line is that list, and the script installs only what is missing, or says how when it cannot.
// Its apt-get, dpkg-query, id and sudo are stand-ins on PATH, driven by files of the working
// directory, so that nothing is installed and no real package database is read.
#include "fisiere.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using rulare::read_file;
using rulare::write_file;

namespace fs = std::filesystem;

namespace {

const std::string SCRIPT = std::string(SOURCE_DIR) + "/tools/dependinte.sh";

Result dependinte(const std::vector<std::string>& args, const Files& files = {},
                  const std::string& stand_ins = "") {
    Options options;
    // The script's path must come first: bash takes its first operand as the script to run and
    // passes the rest on as that script's arguments.
    options.args = {SCRIPT};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.env = {"PATH=" + (stand_ins.empty() ? "" : stand_ins + ":") + "/usr/bin:/bin"};
    return run("/bin/bash", files, "", options);
}

// Every command line of the README that installs packages gives the script's whole list, and
// there is one.
TEST(Dependinte, ReadmeAptLineIsTheScriptsList) {
    const Result listed = dependinte({"--lista"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    ASSERT_EQ(listed.err, "");
    int found = 0;
    for (const std::string& line : lines_of(read_file(std::string(SOURCE_DIR) + "/README.md"))) {
        const size_t start = line.find_first_not_of(' ');
        // A blank line has to be ruled out first, since compare throws when its start is past the
        // end. The 20 is the length of "sudo apt-get install" and must change with that text.
        if (start == std::string::npos || line.compare(start, 20, "sudo apt-get install") != 0)
            continue;
        ++found;
        // Only the indentation is dropped, so another order of packages, an extra option or a
        // trailing space in the README fails here. The newline added stands for the one that ends
        // the script's output.
        EXPECT_EQ(line.substr(start) + "\n", "sudo apt-get install " + listed.out);
    }
    EXPECT_GE(found, 1) << "README.md has no apt-get install line";
}

// The stand-ins: dpkg-query knows as installed the packages listed in `instalate`; apt-get
// notes each call in apt.log and, unless `apt-esueaza` exists, adds what it installs to
// `instalate`; id -u prints `uid` (0 when it is missing); sudo runs its command only when
// `sudo-fara-parola` exists.
const char* const DPKG_QUERY = R"(#!/bin/sh
for package; do :; done
grep -qx "$package" instalate 2>/dev/null && printf installed && exit 0
echo "dpkg-query: no packages found matching $package" >&2
exit 1
)";
// The call is logged before anything can fail, so a failing install still shows in apt.log, while
// instalate stays as it was. Subcommands other than install succeed at once, even with apt-esueaza
// present. Words that start with a dash, such as -y, are not recorded as packages.
const char* const APT_GET = R"(#!/bin/sh
echo "${PRIN_SUDO:+sudo }DEBIAN_FRONTEND=$DEBIAN_FRONTEND apt-get $*" >> apt.log
[ "$1" = install ] || exit 0
[ -e apt-esueaza ] && exit 100
for package; do
    case "$package" in install | -*) ;; *) echo "$package" >> instalate ;; esac
done
)";
const char* const ID = "#!/bin/sh\ncat uid 2>/dev/null || echo 0\n";
const char* const SUDO = R"(#!/bin/sh
[ -e sudo-fara-parola ] || { echo "sudo: a password is required" >&2; exit 1; }
[ "$1" = -n ] && shift
PRIN_SUDO=1 exec "$@"
)";

// Holds only the programs, in a directory of its own that goes when the object does. One set
// serves all the rows, because what differs between them is in each run's files.
struct StandIns {
    fs::path path;
    StandIns() {
        // mkdtemp writes the final name over the X's in place, so the pattern must be a modifiable
        // string that ends in six of them.
        std::string pattern = (fs::temp_directory_path() / "cerc-dependinte-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path = pattern;
        const std::pair<const char*, const char*> programs[] = {
            {"dpkg-query", DPKG_QUERY}, {"apt-get", APT_GET}, {"id", ID}, {"sudo", SUDO}};
        for (const auto& [name, text] : programs) {
            const std::string file = (path / name).string();
            if (!write_file(file, text) || chmod(file.c_str(), 0755) != 0)
                throw std::runtime_error("cannot write " + file);
        }
    }
    ~StandIns() {
        // The overload with an error code reports a failed removal without throwing, since an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

TEST(Dependinte, InstallsWhatIsMissingOrSaysHow) {
    const StandIns stand_ins;
    const std::string update = "DEBIAN_FRONTEND=noninteractive apt-get update\n";
    const std::string install = "DEBIAN_FRONTEND=noninteractive apt-get install -y ";
    const std::string judge_missing =
        "libgtest-dev bubblewrap similarity-tester python3 libmicrohttpd-dev libmd4c-dev "
        "libmd4c-html0-dev libsodium-dev libarchive-dev pkg-config";
    struct Row {
        std::string name;
        std::vector<std::string> groups;
        Files files; // instalate, uid, sudo-fara-parola, apt-esueaza
        std::string out, err;
        int status;
        // An empty apt_log means that apt-get was never called, not even for an update.
        std::string apt_log, installed_after;
    };
    const std::string tests_there =
        "libgtest-dev\nclang-format\nbubblewrap\nsimilarity-tester\npython3\n";
    // The statuses tell the outcomes apart: 0 when everything is there or was installed, 1 when
    // packages are still missing, 2 for an unknown group. In the failing row the update is logged
    // and succeeds, then the install exits with 100, which the script turns into its own message
    // and status 1.
    const std::vector<Row> rows = {
        {"nothing missing, nothing run",
         {"teste"},
         {{"instalate", tests_there}},
         "",
         "",
         0,
         "",
         tests_there},
        {"as root: one update, then the missing packages, each once",
         {"teste", "judecator"},
         {{"instalate", "clang-format\nlibsqlite3-dev\n"}},
         "dependinte.sh: se instaleaza " + judge_missing + "\n",
         "",
         0,
         update + install + judge_missing + "\n",
         "clang-format\nlibsqlite3-dev\nlibgtest-dev\nbubblewrap\nsimilarity-tester\npython3\n"
         "libmicrohttpd-dev\n"
         "libmd4c-dev\nlibmd4c-html0-dev\nlibsodium-dev\nlibarchive-dev\npkg-config\n"},
        {"a user who may sudo without a password",
         {"construire", "teste"},
         {{"instalate", "g++\ncmake\nmake\nlibyaml-cpp-dev\nclang-format\n"},
          {"uid", "1000\n"},
          {"sudo-fara-parola", ""}},
         "dependinte.sh: se instaleaza libgtest-dev bubblewrap similarity-tester python3\n",
         "",
         0,
         "sudo " + update + "sudo " + install +
             "libgtest-dev bubblewrap similarity-tester python3\n",
         "g++\ncmake\nmake\nlibyaml-cpp-dev\nclang-format\nlibgtest-dev\nbubblewrap\nsimilarity-"
         "tester\npython3\n"},
        {"a user who may not: the line to run, and nothing run",
         {"construire", "teste"},
         {{"instalate", "g++\ncmake\nmake\nlibyaml-cpp-dev\nclang-format\n"}, {"uid", "1000\n"}},
         "",
         "dependinte.sh: lipsesc pachetele libgtest-dev bubblewrap similarity-tester python3. "
         "Instalati-le cu:\n"
         "    sudo apt-get install libgtest-dev bubblewrap similarity-tester python3\n",
         1,
         "",
         "g++\ncmake\nmake\nlibyaml-cpp-dev\nclang-format\n"},
        {"apt-get failing",
         {"browser"},
         {{"instalate", "chromium\n"}, {"apt-esueaza", ""}},
         "dependinte.sh: se instaleaza chromium-driver python3-selenium\n",
         "dependinte.sh: apt-get install chromium-driver python3-selenium a esuat\n",
         1,
         update + install + "chromium-driver python3-selenium\n",
         "chromium\n"},
        {"an unknown group, before anything is looked at",
         {"teste", "server"},
         {},
         "",
         "dependinte.sh: nu exista grupul \"server\" (grupuri: construire teste judecator "
         "browser limbaje)\n",
         2,
         "",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Result r = dependinte(row.groups, row.files, stand_ins.path.string());
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.err, row.err);
        EXPECT_EQ(r.status, row.status);
        // Indexing gives an empty string for a file the run did not leave, which is what the rows
        // with "" expect. It may also insert an entry, so the result cannot be const.
        EXPECT_EQ(r.files["apt.log"], row.apt_log);
        EXPECT_EQ(r.files["instalate"], row.installed_after);
    }
}

} // namespace
