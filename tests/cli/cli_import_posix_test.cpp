// Imports natively against what a file system can hold: links planted where the import writes,
// and the program killed at each of its renames, deletions and flushes (strace's fault injection),
// after which the next list or import leaves every map whole and nothing else.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "maplib/platform/platform.h"
#include "tests/cli/cli_import_fixture.h"
#include "tests/maplib/zip_builder.h"

extern "C" char** environ;

namespace {

class ImportOnDisk : public CliImportTest {
protected:
    static std::string Names(const Files& files) {
        std::string names;
        for (const auto& [name, bytes] : files) names += name + " ";
        return names;
    }
    static bool Contains(const Files& left, const Files& pair) {
        for (const auto& [name, bytes] : pair) {
            const auto found = left.find(name);
            if (found == left.end() || found->second != bytes) return false;
        }
        return true;
    }
    // Runs the program under strace, which kills it at the n-th call of that kind; its exit
    // code, or minus the signal that ended it.
    static int RunKilledAt(const char* call, int n, const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {
            "/usr/bin/strace", "-f", "-o",
            "/dev/null",       "-e", std::string("inject=") + call + ":signal=KILL:when=" + std::to_string(n),
            CliPath()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& part : command) argv.push_back(&part[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned != 0 || waitpid(child, &status, 0) != child) return -1000;
        // strace ends as its tracee did: killed by the same signal.
        if (WIFSIGNALED(status)) return -WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }
    void Put(const Files& files, const std::string& folder) {
        for (const auto& [name, bytes] : files) WriteFile(platform::JoinPath(folder, name), bytes);
    }
};

const CliImportTest::Files kLz = {{"lz.ini", "[Basic]\r\nName=Linked\r\n"},
                                  {"lz.bin", std::string(70000, 'L')}};

// A link at a name the import once wrote through, to a file outside or to nowhere: the import
// creates its own files new, never through a link, and the file outside keeps its bytes.
TEST_F(ImportOnDisk, ALinkWhereTheImportWritesIsNeverWrittenThrough) {
    SetFolders();
    const std::string outside = m_root / "precious";
    const std::string downloads = m_root / "downloads";
    MakeFolder(downloads);
    Put(kLz, downloads);
    std::vector<ZipEntrySpec> entries;
    for (const auto& [name, bytes] : kLz) entries.push_back(Entry(name, bytes));
    WriteFile(m_root / "lz.zip", BuildZip(entries));
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } sources[] = {
        {"loose files", {"import", downloads + "/lz.ini"}},
        {"an archive", {"import", m_root / "lz.zip"}},
    };
    for (const auto& [what, arguments] : sources) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(what) + (dangling ? ", a link to nowhere" : ", a link to a file"));
            EmptyFolder(m_maps);
            std::remove(outside.c_str());
            if (!dangling) WriteFile(outside, "precious");
            const Files planted = {{"lz.ini.pellorin-import", outside}, {"lz.bin.pellorin-import", outside}};
            for (const auto& [name, target] : planted)
                ASSERT_EQ(symlink(target.c_str(), platform::JoinPath(m_maps, name).c_str()), 0);
            const CliRun run = RunCli(arguments);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(Lines(run.out), "Imported lz\n");
            EXPECT_TRUE(ReadFile(outside) ==
                        (dangling ? std::nullopt : std::optional<std::string>("precious")))
                << "the file outside the map folder was written";
            for (const auto& [name, bytes] : kLz) EXPECT_TRUE(ReadFile(m_maps + "/" + name) == bytes) << name;
        }
    }
}

// The import replaces alpha and brings beta; killed at the n-th call of each kind that changes the
// folder, it leaves what the next list (or the next import) puts right: alpha old or new, beta
// absent or new, each whole, and nothing else in the folder.
TEST_F(ImportOnDisk, KilledAtAnyCallTheNextListOrImportLeavesEveryMapWhole) {
    if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    SetFolders();
    const Files oldAlpha = {{"alpha.ini", "[Basic]\r\nName=Old Alpha\r\n"}, {"alpha.bin", "old alpha bin"}};
    const Files newAlpha = {{"alpha.ini", "[Basic]\r\nName=New Alpha\r\n"},
                            {"alpha.bin", std::string(50000, 'A')}};
    const Files newBeta = {{"beta.ini", "[Basic]\r\nName=Beta\r\n"}, {"beta.bin", std::string(60000, 'B')}};
    std::vector<ZipEntrySpec> entries;
    for (const Files* files : {&newAlpha, &newBeta}) {
        for (const auto& [name, bytes] : *files) entries.push_back(Entry(name, bytes));
    }
    const std::string archive = m_root / "pack.zip";
    WriteFile(archive, BuildZip(entries));

    // The calls that change the folder or wait for the disk; strace counts each kind on its own.
    const char* const calls[] = {"rename", "renameat2", "unlink", "fsync", "syncfs", "fdatasync"};
    for (const char* repairer : {"list", "import"}) {
        for (const char* call : calls) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string("killed at ") + call + " " + std::to_string(n) + ", repaired by " +
                             repairer);
                ASSERT_LT(n, 50) << "the import never finished";
                EmptyFolder(m_maps);
                Put(oldAlpha, m_maps);
                const int exitCode = RunKilledAt(call, n, {"import", "--replace", archive});
                if (exitCode == 0) break;  // it never made the n-th call
                ASSERT_EQ(exitCode, -SIGKILL);
                const CliRun repair = std::string(repairer) == "list"
                                          ? RunCli({"list"})
                                          : RunCli({"import", "--keep", m_root / "none.zip"});
                const Files left = MapFolder();
                const bool alphaWhole = Contains(left, oldAlpha) || Contains(left, newAlpha);
                const bool betaWhole = !left.count("beta.ini") && !left.count("beta.bin");
                EXPECT_TRUE(alphaWhole) << Names(left);
                EXPECT_TRUE(betaWhole || Contains(left, newBeta)) << Names(left);
                EXPECT_EQ(left.size(), 2u + (betaWhole ? 0u : 2u)) << Names(left);
                if (std::string(repairer) == "list") {
                    EXPECT_EQ(repair.exitCode, 0) << repair.err;
                    EXPECT_NE(Lines(repair.out).find("alpha  :  "), std::string::npos) << repair.out;
                }
            }
        }
    }
}

}  // namespace
