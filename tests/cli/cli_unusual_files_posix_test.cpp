// The native program among files that are not what their names promise (FIFOs, devices, a
// settings file too large to be one) and with a settings save that fails at one of its renames.
// Each run has a time and a memory limit, so that a run that would hang or eat all memory fails
// instead.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "maplib/import/map_importer.h"
#include "tests/cli/cli_fixture.h"

namespace {

const CliMap kRivers{"RIVERS1", "Twin Rivers"};
const CliMap kDesert{"desert_v1.0", "Dune Sea"};
const unsigned kSecondsLimit = 10;
const rlim_t kMemoryLimit = rlim_t{1} << 30;

// Runs the command with stdout and stderr in files; exitCode -1 when it did not end by itself
// within the time limit or was ended by a signal (an exception nobody caught).
CliRun RunLimited(const std::vector<std::string>& command, const std::string& scratch) {
    const std::string outPath = scratch + "/out", errPath = scratch + "/err";
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || dup2(in, 0) < 0)
            _exit(127);
        const rlimit memory = {kMemoryLimit, kMemoryLimit};
        setrlimit(RLIMIT_AS, &memory);
        alarm(kSecondsLimit);  // survives the exec: a hung run ends by SIGALRM
        std::vector<char*> argv;
        for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    CliRun run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = ReadFile(outPath).value_or("");
    run.err = ReadFile(errPath).value_or("");
    return run;
}

class UnusualFiles : public CliTest {
protected:
    CliRun Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {CliPath()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunLimited(command, m_scratch.path());
    }
    // The program run under strace, which counts its renames (into the trace file) or makes the
    // one with the number given fail with EIO.
    CliRun RunUnderStrace(const std::vector<std::string>& arguments, const std::string& renames) {
        std::vector<std::string> command = {
            "strace", "-f",    "-qq",    "-o", m_scratch / "trace", "-e", "trace=rename,renameat,renameat2",
            "-e",     renames, CliPath()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunLimited(command, m_scratch.path());
    }
    // The number of the rename that replaces the settings file in the run, counted from 1; 0
    // when it has none.
    std::size_t SettingsRenameNumber(const std::vector<std::string>& arguments) {
        const CliRun run = RunUnderStrace(arguments, "trace=rename,renameat,renameat2");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string trace = ReadFile(m_scratch / "trace").value_or("");
        std::size_t number = 0;
        for (std::size_t start = 0; start < trace.size();) {
            const std::size_t end = std::min(trace.find('\n', start), trace.size());
            ++number;
            if (trace.substr(start, end - start).find("\"" + CliSettingsFile() + "\")") != std::string::npos)
                return number;
            start = end + 1;
        }
        return 0;
    }
    static void MakeFifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; }
    std::string InstalledText(const CliMap& map) const {
        return map.Entry() + " transfered to scm01ea\n Select 'Green Acres' to play this map.\n";
    }

    TempDir m_scratch;
};

// A FIFO where a map's .ini belongs lists by its name without waiting for a writer; one where a
// .bin belongs refuses its install by name while the game folder's lock is free again at once;
// the other maps list and install.
TEST_F(UnusualFiles, FifosAmongTheMapsNeitherHangNorHideTheOthers) {
    AddMap(kRivers);
    MakeFifo(m_maps + "/fifo001.ini");
    WriteFile(m_maps + "/fifo001.bin", "bin");
    WriteFile(m_maps + "/fifobin.ini", "[Basic]\nName=Fifo Bin\n");
    MakeFifo(m_maps + "/fifobin.bin");
    SetFolders();
    PutOldSlot();

    const CliRun list = Run({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    for (const std::string entry : {"fifo001\n", "rivers1  :  Twin Rivers\n", "fifobin  :  Fifo Bin\n"})
        EXPECT_NE(list.out.find(entry), std::string::npos) << list.out;

    const CliRun fifo = Run({"install", "fifobin"});
    EXPECT_EQ(fifo.exitCode, 1);
    EXPECT_NE(fifo.err.find(m_maps + "/fifobin.bin"), std::string::npos) << fifo.err;
    ExpectOldSlot();

    const CliRun rivers = Run({"install", "RIVERS1"});
    EXPECT_EQ(rivers.exitCode, 0) << rivers.err;
    ExpectSlotHolds(kRivers);
}

// A FIFO given to import is refused by name, and nothing is written.
TEST_F(UnusualFiles, AFifoToImportIsRefusedByName) {
    SetFolders();
    const std::string zip = m_root / "pack.zip";
    MakeFifo(zip);
    const CliRun run = Run({"import", "--keep", zip});
    EXPECT_NE(run.exitCode, -1) << "the import waited for a writer of the FIFO";
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(zip), std::string::npos) << run.err;
    // Only the import's lock, which stays once made.
    EXPECT_EQ(FolderNames(m_maps), std::vector<std::string>{MapImporter::kLockFileName});
}

// The settings file a FIFO, a link to an endless device (/dev/zero), or larger than any settings
// file: every command says it cannot read it, and none writes over it.
TEST_F(UnusualFiles, ASettingsFileThatIsNoneIsReportedAndKept) {
    SetFolders();
    const std::string file = CliSettingsFile();
    for (const OddSettingsFile& odd : kOddSettingsFiles) {
        SCOPED_TRACE(odd.name);
        std::remove(file.c_str());
        MakeOddSettingsFile(file, odd.kind, "/dev/zero");
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"status"}, {"list"}, {"config", "--game", m_maps}}) {
            const CliRun run = Run(arguments);
            EXPECT_EQ(run.exitCode, 1) << arguments.front();
            EXPECT_EQ(run.err.rfind("pellorin-cli: cannot read the settings: " + file + ": ", 0), 0u)
                << arguments.front() << ": " << run.err;
        }
        EXPECT_TRUE(OddSettingsFileKept(file, odd.kind)) << "the settings file was written over";
    }
}

// The settings save after an install fails at its rename: the map is in the slot and the run says
// it could not be stored. The next status names the map the slot holds, and the earlier map is
// not "in the slot already".
TEST_F(UnusualFiles, ASettingsSaveThatFailsIsMadeGoodByTheNextRun) {
    AddMaps({kRivers, kDesert});
    SetFolders();
    ASSERT_EQ(Run({"install", "RIVERS1"}).exitCode, 0);
    const std::size_t rename = SettingsRenameNumber({"install", "desert_v1.0"});
    ASSERT_NE(rename, 0u) << "the install saved no settings";
    for (const bool statusFirst : {true, false}) {
        SCOPED_TRACE(statusFirst ? "status, then the earlier map" : "the earlier map at once");
        ASSERT_EQ(Run({"install", "RIVERS1"}).exitCode, 0);
        const CliRun failed =
            RunUnderStrace({"install", "desert_v1.0"},
                           "inject=rename,renameat,renameat2:error=EIO:when=" + std::to_string(rename));
        EXPECT_EQ(failed.exitCode, 1) << failed.err;
        EXPECT_NE(failed.err.find("could not be stored as the current map"), std::string::npos) << failed.err;
        ExpectSlotHolds(kDesert);
        if (statusFirst) {
            const CliRun status = Run({"status"});
            EXPECT_EQ(status.exitCode, 0) << status.err;
            EXPECT_NE(status.out.find("\nCurrent Map: " + kDesert.Entry() + "\n"), std::string::npos)
                << status.out;
        }
        const CliRun again = Run({"install", "RIVERS1"});
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(Lines(again.out), InstalledText(kRivers));
        ExpectSlotHolds(kRivers);
    }
}

}  // namespace
