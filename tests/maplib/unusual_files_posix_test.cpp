// Files that are not what their names promise: FIFOs and devices where a map's or the settings'
// file belongs, a settings file too large to be one, and links to nowhere at the names an
// install stages its files under. None of them may hang, crash or block the program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "maplib/map_catalog.h"
#include "maplib/slot/slot_journal.h"
#include "tests/maplib/installer_fixture.h"

namespace {

// Frees whoever waits in a FIFO's open or read for longer than a few seconds, by opening it for
// writing and closing it again, and tells afterwards whether it had to: the test then fails
// instead of hanging.
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::vector<std::string> fifos) : m_fifos(std::move(fifos)) {
        m_thread = std::thread([this] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!m_stop) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    for (const std::string& fifo : m_fifos) {
                        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                        if (fd >= 0) {
                            close(fd);
                            m_freed = true;
                        }
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~FifoWatchdog() { Stop(); }
    // Whether someone had to be freed.
    bool Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        return m_freed;
    }

private:
    std::vector<std::string> m_fifos;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_freed{false};
    std::thread m_thread;
};

void MakeFifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; }

std::string SettingsFile() {
    const std::string folder = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Taldrin";
    MakeFolder(folder);
    return folder + "/" + kTestProgramName + ".ini";
}

bool IsLink(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

using UnusualFiles = InstallerTest;

// A FIFO named like a map's .ini lists by its file name alone, without waiting for a writer;
// the other maps list with their titles.
TEST_F(UnusualFiles, AFifoAsAMapsIniListsWithoutWaiting) {
    MakeMap("alpha01", "Alpha");
    MakeFifo(m_maps / "fifo001.ini");
    WriteFile(m_maps / "fifo001.bin", "bin");
    FifoWatchdog watchdog({m_maps / "fifo001.ini"});
    MapScan scan = MapCatalog::Scan(MapDir());
    EXPECT_FALSE(watchdog.Stop()) << "the scan waited for a writer of the FIFO";
    std::sort(scan.m_entries.begin(), scan.m_entries.end());
    EXPECT_EQ(scan.m_entries, (std::vector<std::string>{"alpha01  :  Alpha", "fifo001"}));
}

// A FIFO or a device where a map file belongs refuses the install at once, naming the file; the
// slot stays as it was and the other maps still install.
TEST_F(UnusualFiles, AFifoOrADeviceAsAMapFileRefusesTheInstallByName) {
    MakeMap("alpha01", "Alpha");
    const struct {
        const char* name;
        const char* base;
        const char* extension;
        bool fifo;  // else a link to a device
    } cases[] = {
        {"a FIFO .bin", "fifobin", ".bin", true},
        {"a FIFO .ini", "fifoini", ".ini", true},
        {"a device .bin", "nullbin", ".bin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeOldSlot();
        m_store.SaveCurrentMap(kPreviousMap);
        m_store.SaveCurrentMapFile("");
        const std::string odd = m_maps / (std::string(c.base) + c.extension);
        const std::string other = m_maps / (std::string(c.base) + (c.extension[1] == 'b' ? ".ini" : ".bin"));
        WriteFile(other, "[Basic]\nName=Odd\n");
        if (c.fifo) {
            MakeFifo(odd);
        } else {
            ASSERT_EQ(symlink("/dev/null", odd.c_str()), 0);
        }
        FifoWatchdog watchdog({odd});
        const InstallOutcome outcome = Install(c.base);
        EXPECT_FALSE(watchdog.Stop()) << "the install waited for a writer of the FIFO";
        EXPECT_EQ(outcome.kind, InstallOutcome::CopyFailed);
        EXPECT_NE(outcome.message.find(odd), std::string::npos) << outcome.message;
        ExpectSlotUnchanged(true);
        EXPECT_EQ(Install("alpha01  :  Alpha").kind, InstallOutcome::Installed);
        ExpectSlotHolds("alpha01.ini", "alpha01.bin");
    }
}

// The settings file a FIFO, a device or larger than any settings file: reported, never waited
// for, and never written over.
TEST_F(UnusualFiles, SettingsFileThatIsNoneIsReportedAndKept) {
    const std::string file = SettingsFile();
    for (const OddSettingsFile& odd : kOddSettingsFiles) {
        SCOPED_TRACE(odd.name);
        std::remove(file.c_str());
        MakeOddSettingsFile(file, odd.kind, "/dev/null");
        FifoWatchdog watchdog({file});
        const auto problem = m_store.ReadProblem();
        EXPECT_FALSE(m_store.SaveMapDir("/elsewhere"));
        EXPECT_EQ(m_store.LoadFolders().mapDir, "");
        EXPECT_FALSE(watchdog.Stop()) << "the settings were read from a FIFO";
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->rfind(file, 0), 0u) << *problem;
        EXPECT_TRUE(OddSettingsFileKept(file, odd.kind)) << "the settings file was written over";
    }
    std::remove(file.c_str());
}

// A link to nowhere at a name the install stages under is a leftover like a file: removed as a
// link (its target never made), and the install goes on.
TEST_F(UnusualFiles, ALinkToNowhereAtAStagingNameIsRemovedAndTheInstallGoesOn) {
    MakeMap("alpha01", "Alpha");
    const std::string names[] = {slot_files::StagedName(0), slot_files::StagedName(1),
                                 std::string(slot_files::kJournal) + ".new"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ResetFolders();
        MakeMap("alpha01", "Alpha");
        MakeOldSlot();
        const std::string target = m_maps / "nowhere";
        ASSERT_EQ(symlink(target.c_str(), (m_game / name).c_str()), 0);
        EXPECT_EQ(Install("alpha01  :  Alpha").kind, InstallOutcome::Installed);
        ExpectSlotHolds("alpha01.ini", "alpha01.bin");
        EXPECT_FALSE(IsLink(m_game / name));
        EXPECT_FALSE(ReadFile(target));
    }
}

}  // namespace
