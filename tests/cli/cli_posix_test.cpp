// The native program's own cases: its settings file when it cannot be read or is being saved by
// another program, file modes as an ordinary user, and progress on a terminal.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/cli/cli_fixture.h"

namespace {

using SettingsFile = CliTest;
using InstallNames = CliTest;

// Names that more than one file can carry natively: the extension in other letter cases, and a
// name in UTF-8 beside the same letters in Windows-1252. Each lists as a map of its own, so the
// exact base name names both; one of them alone installs.
TEST_F(InstallNames, ThatSeveralFilesCarryNameThemAll) {
    const struct {
        const char* what;
        CliMap first, second;
        const char* secondIni;  // the second map's .ini file name
        std::string wanted;
    } cases[] = {
        {"the extension's letter case", {"TWIN01", "One"}, {"TWIN01", "Two"}, "TWIN01.INI", "TWIN01"},
        {"UTF-8 and Windows-1252", {"caf\xC3\xA9", "One"}, {"caf\xE9", "Two"}, "caf\xE9.ini", "caf\xC3\xA9"},
        {"both in one name",
         {"\xC3\xA9\xC3\xA9", "One"},
         {"\xC3\xA9\xE9", "Two"},
         "\xC3\xA9\xE9.ini",
         "\xC3\xA9\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder(m_maps);
        AddMap(c.first);
        SetFolders();
        PutOldSlot();
        const CliRun one = RunCli({"install", c.wanted});
        EXPECT_EQ(one.exitCode, 0) << one.err;
        ExpectSlotHolds(c.first);
        WriteFile(m_maps + "/" + c.secondIni, IniBytes(c.second));
        PutOldSlot();
        const CliRun two = RunCli({"install", c.wanted});
        EXPECT_EQ(two.exitCode, 3);
        EXPECT_EQ(Lines(two.err).substr(0, 14 + c.wanted.size() + 15),
                  "pellorin-cli: \"" + c.wanted + "\" names 2 maps");
        ExpectOldSlot();
    }
}

TEST_F(SettingsFile, ThatCannotBeReadIsReportedAndNeverWrittenOver) {
    const std::string file = CliSettingsFile();
    MakeFolder(file.substr(0, file.rfind('/')));
    const std::string garbled = "[TaldrinMap]\nMapDir=" + m_maps + "\n" + std::string("\0\1", 2);
    const struct {
        const char* name;
        bool folder;  // a folder where the file should be: it opens, and its first read fails
        std::string problem;
    } cases[] = {
        {"a NUL byte", false, file + ": line 3 holds a NUL byte"},
        {"an input error", true, file + ": " + SystemLine(EISDIR)},
    };
    for (const auto& [name, folder, problem] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(file);
        if (folder) {
            MakeFolder(file);
        } else {
            WriteFile(file, garbled);
        }
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"list"}, {"config"}, {"status"}, {"install", "x"}}) {
            const CliRun run = RunCli(arguments);
            EXPECT_EQ(run.exitCode, 1) << arguments.front();
            EXPECT_EQ(run.err, "pellorin-cli: cannot read the settings: " + problem + "\n")
                << arguments.front();
        }
        const CliRun run = RunCli({"config", "--game", m_game});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "pellorin-cli: cannot read the settings: " + problem + "\n");
        if (!folder) {
            EXPECT_EQ(ReadFile(file), garbled);
        }
    }
}

// A writer holds the settings' lock (as another program's save does while it reads, changes and
// replaces the file): the program waits for it and then keeps that writer's change.
TEST_F(SettingsFile, TwoWritersKeepEachOthersChange) {
    SetFolders();
    const std::string file = CliSettingsFile();
    const int lockFd = open((file + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lockFd, 0);
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(lockFd, F_OFD_SETLK, &range), 0);

    CliProcess writer({"config", "--maps", m_game});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(writer.HasEnded()) << "the program wrote while another writer held the lock";
    // The other writer's change, made under its lock.
    const auto before = ReadFile(file);
    ASSERT_TRUE(before);
    WriteFile(file, *before + "Current Map=the other writer's\n");
    close(lockFd);

    const CliRun run = writer.Wait();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFile(file),
              "[TaldrinMap]\nMapDir=" + m_game + "\nExeDir=" + m_game + "\nCurrent Map=the other writer's\n");
}

// Gives the fixture's folders and settings to the user nobody, whom file modes bind (root's runs
// ignore them).
void GiveToOrdinaryUser(const std::string& root) {
    if (geteuid() != 0) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
    }
    ASSERT_EQ(chmod(root.c_str(), 0755), 0);
}

// A read-only slot file of unknown origin: the install refuses with the system's text and leaves
// the slot as it was.
TEST_F(SettingsFile, ReadOnlySlotRefusesAsAnOrdinaryUser) {
    AddMap({"RIVERS1", "Twin Rivers"});
    SetFolders();
    PutOldSlot();
    for (const char* extension : {".ini", ".bin"}) ASSERT_EQ(chmod(SlotPath(extension).c_str(), 0444), 0);
    GiveToOrdinaryUser(m_root.path());
    CliOptions options;
    options.asOrdinaryUser = true;
    const CliRun run = RunCli({"install", "RIVERS1"}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "pellorin-cli: could not install RIVERS1: " + SlotPath(".ini") + ": " +
                           SystemLine(EACCES) + "\n");
    ExpectOldSlot();
}

using GameFolder = CliTest;

// A link planted where the install writes a file of its own (its lock, its staged copies, its
// journal) or keeps the earlier slot file: those are made new, opened without following a link or
// moved by name, so nothing lands outside the game folder through the link. A link at a staging
// name is a leftover like a file: removed as a link, and the install goes on.
TEST_F(GameFolder, APlantedLinkCannotRedirectTheInstall) {
    const CliMap rivers{"RIVERS1", "Twin Rivers"};
    AddMap(rivers);
    SetFolders();
    const struct {
        const char* name;
        int exitCode;  // 1: refused with the system's text for the error
        int error;
    } cases[] = {
        {".pellorin.lock", 1, ELOOP},       {"SCM01EA.ini.pellorin-new", 0, 0},
        {"SCM01EA.bin.pellorin-new", 0, 0}, {".pellorin-journal.new", 0, 0},
        {"SCM01EA.ini.pellorin-old", 0, 0},
    };
    const std::string outside = m_root / "outside";
    for (const auto& [name, exitCode, error] : cases) {
        SCOPED_TRACE(name);
        PutOldSlot();
        const std::string link = m_game + "/" + name;
        ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
        const CliRun run = RunCli({"install", "RIVERS1"});
        EXPECT_EQ(run.exitCode, exitCode) << run.err;
        EXPECT_FALSE(ReadFile(outside)) << "the install wrote through the link";
        if (exitCode == 0) {
            ExpectSlotHolds(rivers);
            struct stat status;
            EXPECT_NE(lstat(link.c_str(), &status), 0) << "the link stays";
            ASSERT_EQ(RunCli({"kill"}).exitCode, 0);
        } else {
            EXPECT_EQ(run.err,
                      "pellorin-cli: could not install RIVERS1: " + link + ": " + SystemLine(error) + "\n");
            ExpectOldSlot();
        }
        unlink(link.c_str());
    }
}

// Wine's drive letters are links: a game folder reached through one works as any other.
TEST_F(GameFolder, ReachedThroughALinkWorks) {
    const CliMap rivers{"RIVERS1", "Twin Rivers"};
    AddMap(rivers);
    const std::string drive = m_root / "drive_z";
    ASSERT_EQ(symlink(m_root.path().c_str(), drive.c_str()), 0);
    ASSERT_EQ(RunCli({"config", "--maps", drive + "/maps", "--game", drive + "/game"}).exitCode, 0);
    const CliRun run = RunCli({"install", "RIVERS1"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectSlotHolds(rivers);
    EXPECT_NE(RunCli({"status"}).out.find("\nSlot:        " + rivers.Entry() + " (file RIVERS1)\n"),
              std::string::npos);
}

using FileNames = CliTest;

// A file name holding a line feed or an escape sequence stays on its own line, escaped, in every output.
TEST_F(FileNames, WithControlCharactersStayOnTheirLineEscaped) {
    const CliMap broken{"two\nlines", "Split"};
    const CliMap steering{"\x1B[31mred", "Red"};
    AddMaps({broken, steering});
    SetFolders();
    const CliRun list = RunCli({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    std::vector<std::string> lines;
    for (const CliMap& map : InFolderOrder(m_maps, {broken, steering})) {
        lines.push_back(map.base == broken.base ? "two\\x0alines  :  Split" : "\\x1b[31mred  :  Red");
    }
    EXPECT_EQ(list.out, lines[0] + "\n" + lines[1] + "\n");
    const CliRun install = RunCli({"install", broken.base});
    EXPECT_EQ(install.exitCode, 0) << install.err;
    ExpectSlotHolds(broken);
    EXPECT_NE(RunCli({"status"}).out.find("\nSlot:        two\\x0alines  :  Split (file two\\x0alines)\n"),
              std::string::npos);
    const CliRun candidates = RunCli({"install", "31m"});
    EXPECT_EQ(candidates.err,
              "pellorin-cli: no map is named \"31m\"; maps with names like it:\n  \\x1b[31mred    "
              "\\x1b[31mred  :  Red\n");
}

using ConfigPaths = CliTest;

// A folder named from the working folder is stored as an absolute path, links kept.
TEST_F(ConfigPaths, RelativeFoldersAreStoredAbsolute) {
    ASSERT_EQ(symlink(m_maps.c_str(), (m_root / "linked").c_str()), 0);
    const std::string saved = std::filesystem::current_path().string();
    std::filesystem::current_path(m_root.path());
    const CliRun run = RunCli({"config", "--maps", "./linked/", "--game", "game/../game"});
    std::filesystem::current_path(saved);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "Map folder:  " + m_root.path() + "/linked\nGame folder: " + m_root.path() + "/game/../game\n");
}

using ImportQuestion = CliTest;

// On a terminal the replace question is asked there, and the answer decides.
TEST_F(ImportQuestion, IsAskedOnATerminal) {
    const CliMap rivers{"RIVERS1", "Twin Rivers"};
    SetFolders();
    MakeFolder(m_root / "downloads");
    const std::string download = m_root / "downloads/RIVERS1.ini";
    const struct {
        const char* answer;
        const char* holds;
    } cases[] = {{"y\n", "new"}, {"n\n", "old"}, {"\n", "old"}};
    for (const auto& [answer, holds] : cases) {
        SCOPED_TRACE(answer);
        AddMap(rivers);
        WriteFile(m_maps + "/RIVERS1.ini", IniBytes(rivers) + "old");
        WriteFile(download, IniBytes(rivers) + "new");
        WriteFile(m_root / "downloads/RIVERS1.bin", BinBytes(rivers));
        CliOptions options;
        options.stdinOnTerminal = true;
        options.terminalInput = answer;
        const CliRun run = RunCli({"import", download}, options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(
            run.err.find("A map named RIVERS1 is already in your map folder, with other contents.\nReplace "
                         "it?\n[y/N] "),
            std::string::npos)
            << run.err;
        EXPECT_EQ(ReadFile(m_maps + "/RIVERS1.ini"), IniBytes(rivers) + holds);
    }
}

// Settings that can be read but not saved (here: a lock file the user may not open): the install
// still puts the map in the slot, and says that it could not be stored, with the system's reason.
TEST_F(SettingsFile, ThatCannotBeSavedIsReportedAfterTheInstall) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make the lock file another user's";
    const CliMap rivers{"RIVERS1", "Twin Rivers"};
    AddMap(rivers);
    SetFolders();
    const std::string file = CliSettingsFile();
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    ASSERT_EQ(chmod(file.substr(0, file.rfind('/')).c_str(), 0755), 0);  // the lock file stays root's, 0600
    const auto before = ReadFile(file);
    for (const std::string& path : {m_root.path(), m_maps, m_game})
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    CliOptions options;
    options.asOrdinaryUser = true;
    const CliRun run = RunCli({"install", "RIVERS1"}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "pellorin-cli: " + rivers.Entry() +
                  " transfered to scm01ea\n Select 'Green Acres' to play this map.\n\nThe map is in the "
                  "slot, but it could not be stored as the current map: " +
                  file + ".lock: " + SystemLine(EACCES) + "\n");
    ExpectSlotHolds(rivers);
    EXPECT_EQ(ReadFile(file), before);
}

using Progress = CliTest;

TEST_F(Progress, ShowsOnATerminalAndNeverWhenPiped) {
    for (int i = 0; i < 50; ++i) AddMap({"MAP" + std::to_string(1000 + i), "Map " + std::to_string(i)});
    SetFolders();
    for (const auto& [name, options, shows] : ProgressPlaces()) {
        SCOPED_TRACE(name);
        const CliRun run = RunCli({"list"}, options);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 50);
        EXPECT_EQ(run.err.find("Listing maps: ") != std::string::npos, shows) << run.err;
        if (!shows) {
            EXPECT_EQ(run.err, "");
        }
    }
}

}  // namespace
