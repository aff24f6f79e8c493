// Imports natively against what a file system can hold: links planted where the import writes,
// and the program killed at each of its renames, deletions and flushes (strace's fault injection),
// after which the next list or import leaves every map whole and nothing else.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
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
    static Files Both(const Files& a, const Files& b) {
        Files both = a;
        both.insert(b.begin(), b.end());
        return both;
    }
    // Runs the program under strace with the faults injected; its exit code, or minus the signal
    // that ended it, and its stderr.
    CliRun RunTraced(const std::vector<std::string>& injections, const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"/usr/bin/strace", "-f", "-o", "/dev/null"};
        for (const std::string& injection : injections) {
            command.push_back("-e");
            command.push_back(injection);
        }
        command.push_back(CliPath());
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& part : command) argv.push_back(&part[0]);
        argv.push_back(nullptr);
        const std::string errFile = m_root / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (const int fd : {0, 1}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        CliRun run;
        if (spawned != 0 || waitpid(child, &status, 0) != child) return run;
        // strace ends as its tracee did: killed by the same signal.
        run.exitCode = WIFSIGNALED(status) ? -WTERMSIG(status) : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = ReadFile(errFile).value_or("");
        return run;
    }
    // An archive of the files, at the top of it.
    std::string Archive(const std::string& name, const Files& files) {
        std::vector<ZipEntrySpec> entries;
        for (const auto& [file, bytes] : files) entries.push_back(Entry(file, bytes));
        WriteFile(m_root / name, BuildZip(entries));
        return m_root / name;
    }
    void Put(const Files& files, const std::string& folder) {
        for (const auto& [name, bytes] : files) WriteFile(platform::JoinPath(folder, name), bytes);
    }
};

const CliImportTest::Files kOldAlpha = {{"alpha.ini", "[Basic]\r\nName=Old Alpha\r\n"},
                                        {"alpha.bin", "old alpha bin"}};
const CliImportTest::Files kNewAlpha = {{"alpha.ini", "[Basic]\r\nName=New Alpha\r\n"},
                                        {"alpha.bin", std::string(50000, 'A')}};
const CliImportTest::Files kNewBeta = {{"beta.ini", "[Basic]\r\nName=Beta\r\n"},
                                       {"beta.bin", std::string(60000, 'B')}};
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
    const std::string archive = Archive("lz.zip", kLz);
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } sources[] = {
        {"loose files", {"import", downloads + "/lz.ini"}},
        {"an archive", {"import", archive}},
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
    const std::string archive = Archive("pack.zip", Both(kNewAlpha, kNewBeta));

    // The calls that change the folder or wait for the disk; strace counts each kind on its own.
    const char* const calls[] = {"rename", "renameat2", "unlink", "fsync", "syncfs", "fdatasync"};
    for (const char* repairer : {"list", "import"}) {
        for (const char* call : calls) {
            for (int n = 1;; ++n) {
                SCOPED_TRACE(std::string("killed at ") + call + " " + std::to_string(n) + ", repaired by " +
                             repairer);
                ASSERT_LT(n, 50) << "the import never finished";
                EmptyFolder(m_maps);
                Put(kOldAlpha, m_maps);
                const int exitCode =
                    RunTraced({std::string("inject=") + call + ":signal=KILL:when=" + std::to_string(n)},
                              {"import", "--replace", archive})
                        .exitCode;
                if (exitCode == 0) break;  // it never made the n-th call
                ASSERT_EQ(exitCode, -SIGKILL);
                const CliRun repair = std::string(repairer) == "list"
                                          ? RunCli({"list"})
                                          : RunCli({"import", "--keep", m_root / "none.zip"});
                const Files left = MapFolder();
                const bool alphaWhole = Contains(left, kOldAlpha) || Contains(left, kNewAlpha);
                const bool betaWhole = !left.count("beta.ini") && !left.count("beta.bin");
                EXPECT_TRUE(alphaWhole) << Names(left);
                EXPECT_TRUE(betaWhole || Contains(left, kNewBeta)) << Names(left);
                EXPECT_EQ(left.size(), 2u + (betaWhole ? 0u : 2u)) << Names(left);
                if (std::string(repairer) == "list") {
                    EXPECT_EQ(repair.exitCode, 0) << repair.err;
                    EXPECT_NE(Lines(repair.out).find("alpha  :  "), std::string::npos) << repair.out;
                }
            }
        }
    }
}

// The disk fails the flushes: where syncfs fails, each file is flushed on its own, and a file whose
// flush fails takes its map out of the import with the file's name and the system's text; the
// others land.
TEST_F(ImportOnDisk, AFailedFlushRefusesOnlyTheMapOfTheFileThatFailed) {
    if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    SetFolders();
    const std::string archive = Archive("pack.zip", Both(kNewAlpha, kNewBeta));
    // Each import flushes its record and the folder before the staged files, the .ini first.
    const struct {
        const char* what;
        std::vector<std::string> injections;
        Files left;
        std::string err;
    } cases[] = {
        {"syncfs fails", {"inject=syncfs:error=EIO"}, Both(kNewAlpha, kNewBeta), ""},
        {"syncfs and the flush of alpha's ini fail",
         {"inject=syncfs:error=EIO", "inject=fsync:error=EIO:when=3"},
         kNewBeta,
         "pellorin-cli: " +
             MapImporter::Text(MapImporter::kWriteFailedText, {"alpha", "alpha.ini: " + SystemLine(EIO)}) +
             "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder(m_maps);
        const CliRun run = RunTraced(c.injections, {"import", archive});
        EXPECT_EQ(run.exitCode, c.err.empty() ? 0 : 1) << run.err;  // 1: a file failed
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(MapFolder() == c.left) << Names(MapFolder());
    }
}

// In a read-only map folder list lists what is there and says nothing of the import cut short;
// once the folder can be written again, the next list puts it right.
TEST_F(ImportOnDisk, AReadOnlyMapFolderIsListedAsItIsAndRepairedLater) {
    if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "strace is not installed";
    if (geteuid() != 0 || mount("tmpfs", m_maps.c_str(), "tmpfs", 0, "size=16m") != 0)
        GTEST_SKIP() << "a file system of its own needs root";
    const struct Unmount {
        std::string path;
        ~Unmount() { umount(path.c_str()); }
    } unmount{m_maps};
    SetFolders();
    const Files gamma = {{"gamma.ini", "[Basic]\r\nName=Gamma\r\n"}, {"gamma.bin", "gamma"}};
    Put(Both(kOldAlpha, gamma), m_maps);
    const std::string archive = Archive("alpha.zip", kNewAlpha);
    // Killed once alpha's ini went aside: the folder lists gamma alone.
    EXPECT_EQ(RunTraced({"inject=renameat2:signal=KILL:when=2"}, {"import", "--replace", archive}).exitCode,
              -SIGKILL);
    ASSERT_EQ(mount(nullptr, m_maps.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const CliRun readOnly = RunCli({"list"});
    EXPECT_EQ(readOnly.exitCode, 0);
    EXPECT_EQ(readOnly.err, "");
    EXPECT_EQ(Lines(readOnly.out), "gamma  :  Gamma\n");
    ASSERT_EQ(mount(nullptr, m_maps.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
    const CliRun repaired = RunCli({"list"});
    EXPECT_EQ(repaired.exitCode, 0) << repaired.err;
    EXPECT_TRUE(MapFolder() == Both(kOldAlpha, gamma)) << Names(MapFolder());
}

}  // namespace
