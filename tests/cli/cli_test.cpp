// The command-line program as scripts meet it, natively and under Wine: its output, its exit codes,
// and the slot and settings it leaves.
#include <nlohmann/json.hpp>

#include <cerrno>

#include "maplib/slot/game_folder_lock.h"
#include "maplib/import/map_importer.h"
#include "maplib/platform/platform.h"
#include "tests/cli/cli_fixture.h"

namespace {

const CliMap kRivers{"RIVERS1", "Twin Rivers"};
const CliMap kDesert{"desert_v1.0", "Dune Sea"};
const CliMap kLong1{"verylongmapfilename1", "Long"};
const CliMap kLong2{"verylongmapfilename2", "Long"};
const CliMap kNoTitle{"notitle", ""};
const CliMap kDune{"Dunes02", "Dune Sea"};

#ifdef _WIN32
const unsigned long kNotAFolder = 267;  // ERROR_DIRECTORY
#else
const unsigned long kNotAFolder = ENOTDIR;
#endif

const char kBusyText[] =
    "Another copy of Pellorin is changing the game folder. Try again when it has finished.";

std::string InstalledText(const CliMap& map) {
    return map.Entry() + " transfered to scm01ea\n Select 'Green Acres' to play this map.\n";
}

// The maps in the order the folder lists their .ini files.
std::vector<CliMap> InFolderOrder(const std::string& folder, const std::vector<CliMap>& maps) {
    std::vector<CliMap> ordered;
    for (const std::string& name : FolderNamesInSystemOrder(folder)) {
        for (const CliMap& map : maps)
            if (name == map.base + ".ini") ordered.push_back(map);
    }
    return ordered;
}

using ListCommand = CliTest;

TEST_F(ListCommand, ShowsTheEntriesInFolderOrderOneALine) {
    const std::vector<CliMap> maps = {kRivers, kDesert, kLong1, kNoTitle};
    AddMaps(maps);
    SetFolders();
    const CliRun run = RunCli({"list"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string expected;
    for (const CliMap& map : InFolderOrder(m_maps, maps)) expected += map.Entry() + "\n";
    EXPECT_EQ(Lines(run.out), expected);
    EXPECT_EQ(run.err, "");
}

TEST_F(ListCommand, JsonGivesEachEntryFileAndTitleInUtf8) {
    const CliMap accented{"cafe001", "Caf\xE9 \x80 \x9F"};  // Windows-1252: e acute, euro, Y diaeresis
    const std::vector<CliMap> maps = {kRivers, kDesert, kNoTitle, accented};
    AddMaps(maps);
    SetFolders();
    const CliRun run = RunCli({"list", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json listing = nlohmann::json::parse(run.out);
    const std::vector<CliMap> ordered = InFolderOrder(m_maps, maps);
    ASSERT_EQ(listing.size(), ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        SCOPED_TRACE(ordered[i].base);
        const bool isAccented = ordered[i].base == accented.base;
        const std::string title = isAccented ? "Caf\u00E9 \u20AC \u0178" : ordered[i].title;
        EXPECT_EQ(listing[i]["file"], ordered[i].base);
        EXPECT_EQ(listing[i]["entry"], isAccented ? "cafe001  :  " + title : ordered[i].Entry());
        if (title.empty()) {
            EXPECT_TRUE(listing[i]["title"].is_null());
        } else {
            EXPECT_EQ(listing[i]["title"], title);
        }
    }
}

TEST_F(ListCommand, TitlesReachTheTerminalInItsOwnText) {
    AddMap({"cafe001", "Caf\xE9"});
    SetFolders();
    const CliRun run = RunCli({"list"});
#ifdef _WIN32
    const std::string expected = "cafe001  :  Caf\xE9\n";  // redirected: the ANSI code page's bytes
#else
    const std::string expected = "cafe001  :  Caf\u00E9\n";  // UTF-8
#endif
    EXPECT_EQ(Lines(run.out), expected);
}

using NoFolders = CliTest;

TEST_F(NoFolders, EveryCommandThatNeedsOneRefusesAndSaysHowToSetIt) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"list"}, "pellorin-cli: no map folder is set; set it with: pellorin-cli config --maps DIR\n"},
        {{"install", "RIVERS1"},
         "pellorin-cli: no map folder is set; set it with: pellorin-cli config --maps DIR\n"},
        {{"kill"}, "pellorin-cli: no game folder is set; set it with: pellorin-cli config --game DIR\n"},
        {{"status"}, "pellorin-cli: no game folder is set; set it with: pellorin-cli config --game DIR\n"},
    };
    AddMap(kRivers);
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.front());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(Lines(run.err), message);
    }
    // With the map folder only, install still needs the game's.
    ASSERT_EQ(RunCli({"config", "--maps", m_maps}).exitCode, 0);
    const CliRun run = RunCli({"install", "RIVERS1"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(Lines(run.err),
              "pellorin-cli: no game folder is set; set it with: pellorin-cli config --game DIR\n");
    ExpectSlotEmpty();
}

using InstallCommand = CliTest;

TEST_F(InstallCommand, TakesTheFileBaseInAnyCaseTheEntryTextOrAUniqueTitle) {
    const std::string names[] = {"RIVERS1", "rivers1", "RiVeRs1", "rivers1  :  Twin Rivers", "Twin Rivers"};
    AddMaps({kRivers, kDesert, kNoTitle});
    SetFolders();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        PutOldSlot();
        ASSERT_EQ(RunCli({"kill"}).exitCode, 0);  // nothing installed: each install copies again
        const CliRun run = RunCli({"install", name});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out), InstalledText(kRivers));
        ExpectSlotHolds(kRivers);
        EXPECT_NE(Lines(RunCli({"status"}).out).find("\nCurrent Map: " + kRivers.Entry() + "\n"),
                  std::string::npos);
    }
}

// A title is named as the player types it: in the terminal's own text, converted from the map's code page.
TEST_F(InstallCommand, TakesATitleInTheUsersOwnText) {
    const CliMap accented{"cafe001", "Caf\xE9"};
    AddMaps({accented, kRivers});
    SetFolders();
#ifdef _WIN32
    const std::string typed = "Caf\xE9";  // the ANSI code page, as the console's narrow arguments
#else
    const std::string typed = "Caf\u00E9";                   // UTF-8
#endif
    const CliRun run = RunCli({"install", typed});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectSlotHolds(accented);
}

TEST_F(InstallCommand, InstallsTheNamedFileAmongMapsThatListAlike) {
    AddMaps({kLong1, kLong2});
    SetFolders();
    const CliRun run = RunCli({"install", kLong2.base});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectSlotHolds(kLong2);
    // The same map again: nothing to do, and it says so.
    const CliRun again = RunCli({"install", kLong2.base});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(Lines(again.out), kLong2.Entry() + " is in the slot already.\n");
}

TEST_F(InstallCommand, AnAmbiguousOrUnknownMapListsTheCandidatesAndInstallsNothing) {
    const struct {
        const char* wanted;
        std::string message;
    } cases[] = {
        {"verylongmapfile  :  Long",
         "pellorin-cli: \"verylongmapfile  :  Long\" names 2 maps; name one by its file:\n"},
        {"Dune Sea", "pellorin-cli: \"Dune Sea\" names 2 maps; name one by its file:\n"},
        {"rivers", "pellorin-cli: no map is named \"rivers\"; maps with names like it:\n  RIVERS1    " +
                       kRivers.Entry() + "\n"},
        {"nothing like it",
         "pellorin-cli: no map is named \"nothing like it\"; pellorin-cli list shows them all\n"},
    };
    const std::vector<CliMap> maps = {kRivers, kDesert, kDune, kLong1, kLong2};
    AddMaps(maps);
    SetFolders();
    PutOldSlot();
    for (const auto& [wanted, message] : cases) {
        SCOPED_TRACE(wanted);
        const CliRun run = RunCli({"install", wanted});
        EXPECT_EQ(run.exitCode, 3);
        const std::string err = Lines(run.err);
        EXPECT_EQ(err.substr(0, message.size()), message);
        EXPECT_EQ(run.out, "");
        ExpectOldSlot();
    }
    // The candidates of an ambiguous name, each by its file and entry.
    const std::string err = Lines(RunCli({"install", "Dune Sea"}).err);
    for (const CliMap& map : {kDesert, kDune}) {
        EXPECT_NE(err.find("\n  " + map.base + "    " + map.Entry()), std::string::npos) << err;
    }
}

// Another program holds the game folder's lock: install and kill wait a little, then say so with
// their own exit code and change nothing; status, which changes nothing then, still tells.
TEST_F(InstallCommand, ABusyGameFolderIsReportedAndLeftAlone) {
    AddMap(kRivers);
    SetFolders();
    PutOldSlot();
    GameFolderLock lock;
    ASSERT_EQ(lock.Acquire(m_game, 0), GameFolderLock::Result::Acquired);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"install", "RIVERS1"}, {"kill"}}) {
        SCOPED_TRACE(arguments.front());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 4);
        EXPECT_EQ(Lines(run.err), std::string("pellorin-cli: ") + kBusyText + "\n");
        ExpectOldSlot();
    }
    const CliRun status = RunCli({"status"});
    EXPECT_EQ(status.exitCode, 0) << status.err;
    EXPECT_NE(Lines(status.out).find("\nSlot:        unknown files\n"), std::string::npos) << status.out;
}

using KillCommand = CliTest;

TEST_F(KillCommand, DeletesBothSlotFilesAndForgetsTheMap) {
    AddMap(kRivers);
    SetFolders();
    ASSERT_EQ(RunCli({"install", "RIVERS1"}).exitCode, 0);
    const CliRun run = RunCli({"kill"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.out), "SCM01EA Files deleted, you may now play Green Acres.\n");
    ExpectSlotEmpty();
    const std::string status = Lines(RunCli({"status"}).out);
    EXPECT_NE(status.find("\nCurrent Map: (none)\nSlot:        none\n"), std::string::npos) << status;
    // Nothing left to delete: the system's text.
    const CliRun again = RunCli({"kill"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(Lines(again.err), "pellorin-cli: " + SystemLine(kFileNotFound) + "\n");
}

using StatusCommand = CliTest;

TEST_F(StatusCommand, TellsWhatTheSlotReallyHolds) {
    AddMaps({kRivers, kDesert, kNoTitle});
    SetFolders();
    const std::string riversSlot = kRivers.Entry() + " (file RIVERS1)";
    std::string changedBin = BinBytes(kRivers);
    changedBin.back() = 'x';
    const struct {
        const char* name;
        std::optional<std::string> ini, bin;  // the slot's files; nothing: missing
        std::string slot;
    } cases[] = {
        {"empty", std::nullopt, std::nullopt, "none"},
        {"the recorded map", IniBytes(kRivers), BinBytes(kRivers), riversSlot},
        {"another map copied by hand", IniBytes(kDesert), BinBytes(kDesert),
         kDesert.Entry() + " (file desert_v1.0)"},
        {"a map's sizes, other bytes", IniBytes(kRivers), changedBin, "unknown files"},
        {"another program's files", "[Scenario]\r\n", "other", "unknown files"},
        {"half a slot", IniBytes(kRivers), std::nullopt, "unknown files"},
    };
    ASSERT_EQ(RunCli({"install", "RIVERS1"}).exitCode, 0);
    for (const auto& [name, ini, bin, slot] : cases) {
        SCOPED_TRACE(name);
        for (const char* extension : {".ini", ".bin"}) platform::DeleteFileAt(SlotPath(extension));
        if (ini) WriteFile(SlotPath(".ini"), *ini);
        if (bin) WriteFile(SlotPath(".bin"), *bin);
        const CliRun run = RunCli({"status"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out), "Map folder:  " + m_maps + "\nGame folder: " + m_game +
                                      "\nCurrent Map: " + kRivers.Entry() + "\nSlot:        " + slot + "\n");
    }
}

class ImportCommand : public CliTest {
protected:
    // The map's files in a folder of downloads, with contents of the given version.
    std::vector<std::string> Download(const CliMap& map, const std::string& version) {
        const std::string downloads = m_root / "downloads";
        MakeFolder(downloads);
        const std::vector<std::string> paths = {platform::JoinPath(downloads, map.base + ".ini"),
                                                platform::JoinPath(downloads, map.base + ".bin")};
        WriteFile(paths[0], IniBytes(map) + version);
        WriteFile(paths[1], BinBytes(map) + version);
        return paths;
    }
    std::optional<std::string> MapIni(const CliMap& map) const {
        return ReadFile(platform::JoinPath(m_maps, map.base + ".ini"));
    }
};

TEST_F(ImportCommand, CopiesLooseMapFilesIntoTheMapFolder) {
    SetFolders();
    std::vector<std::string> arguments = {"import"};
    for (const std::string& path : Download(kRivers, "v1")) arguments.push_back(path);
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Lines(run.out), "Imported RIVERS1\n");
    EXPECT_EQ(MapIni(kRivers), IniBytes(kRivers) + "v1");
    EXPECT_EQ(Lines(RunCli({"list"}).out), kRivers.Entry() + "\n");
}

// Without a terminal to ask on, the options decide; with neither the map stays, and the exit code says so.
TEST_F(ImportCommand, AMapOfTheSameNameIsReplacedOrKeptAsTheOptionsSay) {
    const struct {
        const char* option;  // empty: none
        int exitCode;
        const char* version;  // what the map folder then holds
        const char* out;
        const char* err;
    } cases[] = {
        {"--replace", 0, "new", "Imported RIVERS1\n", ""},
        {"--keep", 0, "old", "Kept RIVERS1, the map already in the folder\n", ""},
        {"", 3, "old", "Kept RIVERS1, the map already in the folder\n",
         "pellorin-cli: a map named RIVERS1 is already in the map folder, with other contents; it was kept: "
         "add "
         "--replace to replace it, or --keep to keep it without this message\n"},
    };
    SetFolders();
    for (const auto& [option, exitCode, version, out, err] : cases) {
        SCOPED_TRACE(option);
        AddMap(kRivers);
        WriteFile(platform::JoinPath(m_maps, kRivers.base + ".ini"), IniBytes(kRivers) + "old");
        std::vector<std::string> arguments = {"import"};
        if (option[0]) arguments.push_back(option);
        arguments.push_back(Download(kRivers, "new").front());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, exitCode);
        EXPECT_EQ(Lines(run.out), out);
        EXPECT_EQ(Lines(run.err), err);
        EXPECT_EQ(MapIni(kRivers), IniBytes(kRivers) + version);
    }
    EXPECT_EQ(RunCli({"import", "--replace", "--keep", "x.ini"}).exitCode, 2);
}

TEST_F(ImportCommand, FilesThatHoldNoMapAreRefusedByName) {
    SetFolders();
    const std::string text = m_root / "readme.txt";
    WriteFile(text, "not a map");
    const CliRun run = RunCli({"import", text});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(Lines(run.err),
              "pellorin-cli: " + MapImporter::Text(MapImporter::kUnknownKindText, {text}) + "\n");
    EXPECT_EQ(run.out, "");
}

using ConfigCommand = CliTest;

TEST_F(ConfigCommand, ShowsAndSetsTheFoldersEachOnItsOwn) {
    EXPECT_EQ(Lines(RunCli({"config"}).out), "Map folder:  (not set)\nGame folder: (not set)\n");
    ASSERT_EQ(RunCli({"config", "--game", m_game}).exitCode, 0);
    const CliRun run = RunCli({"config", "--maps", m_maps});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string both = "Map folder:  " + m_maps + "\nGame folder: " + m_game + "\n";
    EXPECT_EQ(Lines(run.out), both);
    EXPECT_EQ(Lines(RunCli({"config"}).out), both);
    ASSERT_EQ(RunCli({"config", "--maps", ""}).exitCode, 0);
    EXPECT_EQ(Lines(RunCli({"config"}).out), "Map folder:  (not set)\nGame folder: " + m_game + "\n");
}

TEST_F(ConfigCommand, RefusesWhatIsNotAFolderAndKeepsTheSettings) {
    SetFolders();
    WriteFile(m_root / "file", "not a folder");
    const struct {
        std::string path;
        unsigned long error;
    } cases[] = {{m_root / "missing", kFileNotFound}, {m_root / "file", kNotAFolder}};
    for (const auto& [path, error] : cases) {
        SCOPED_TRACE(path);
        const CliRun run = RunCli({"config", "--maps", path});
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(Lines(run.err), "pellorin-cli: " + path + ": " + SystemLine(error) + "\n");
        EXPECT_EQ(Lines(RunCli({"config"}).out),
                  "Map folder:  " + m_maps + "\nGame folder: " + m_game + "\n");
    }
}

TEST_F(ConfigCommand, AnotherProfileKeepsSettingsOfItsOwn) {
    SetFolders();
    ASSERT_EQ(RunCli({"--profile", kOtherProfile, "config", "--maps", m_game}).exitCode, 0);
    EXPECT_EQ(Lines(RunCli({"--profile", kOtherProfile, "config"}).out),
              "Map folder:  " + m_game + "\nGame folder: (not set)\n");
    EXPECT_EQ(Lines(RunCli({"config"}).out), "Map folder:  " + m_maps + "\nGame folder: " + m_game + "\n");
    for (const char* bad : {"", "a/b", "a\\b", ".."}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RunCli({"--profile", bad, "config"}).exitCode, 2);
    }
}

using Usage = CliTest;

TEST_F(Usage, HelpListsTheCommandsAndExitCodes) {
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string help = Lines(run.out);
    for (const char* text : {"list", "install", "kill", "status", "config", "--profile", "--version",
                             "0  done", "1  failed", "2  bad usage", "3  refused", "4  busy"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    const std::string installHelp = Lines(RunCli({"install", "--help"}).out);
    EXPECT_NE(installHelp.find("MAP"), std::string::npos) << installHelp;
    EXPECT_NE(installHelp.find("4  busy"), std::string::npos) << installHelp;
}

TEST_F(Usage, VersionIsTheProjects) {
    const CliRun run = RunCli({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Lines(run.out), std::string("pellorin-cli ") + PELLORIN_PROJECT_VERSION + "\n");
}

TEST_F(Usage, BadUsageHasItsOwnExitCodeAndChangesNothing) {
    const std::vector<std::string> cases[] = {
        {}, {"unknown"}, {"install"}, {"list", "--bogus"}, {"config", "--maps"}, {"kill", "extra"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.empty() ? "(nothing)" : arguments.back());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("pellorin-cli --help"), std::string::npos) << run.err;
    }
}

}  // namespace
