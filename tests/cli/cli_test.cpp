// The command-line program as scripts meet it, natively and under Wine: its output, its exit codes,
// and the slot and settings it leaves.
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "maplib/slot/game_folder_lock.h"
#include "maplib/import/map_importer.h"
#include "maplib/platform/platform.h"
#include "tests/cli/cli_fixture.h"
#include "tests/maplib/zip_builder.h"

namespace {

// Runs the real program on one command line after another and compares its exit code, its text on
// stdout and stderr, and the files it leaves in the slot and the map folder. A test puts maps in
// place, in most cases records the two folders with SetFolders, and then calls RunCli. Each run is
// a process of its own, so what one run saves, such as Current Map, reaches the next through the
// settings, and the order of runs within a test matters. The maps below are shared by the tests
// and chosen so that some of their names and titles collide.
const CliMap kRivers{"RIVERS1", "Twin Rivers"};
// The entry cuts this base at its dot, to desert_v1. The title is also that of Dunes02, which
// makes "Dune Sea" ambiguous wherever both maps are present.
const CliMap kDesert{"desert_v1.0", "Dune Sea"};
// Cut to 15 characters, this base and the next both become verylongmapfile, and the titles are
// equal too, so the two maps list as the same text and just the file name tells them apart.
const CliMap kLong1{"verylongmapfilename1", "Long"};
const CliMap kLong2{"verylongmapfilename2", "Long"};
// A map without a title: JSON gives null for it, and install finds it by its base name.
const CliMap kNoTitle{"notitle", ""};
const CliMap kDune{"Dunes02", "Dune Sea"};

#ifdef _WIN32
const unsigned long kNotAFolder = 267;  // ERROR_DIRECTORY
#else
const unsigned long kNotAFolder = ENOTDIR;
#endif

const char kBusyText[] =
    "Another copy of Pellorin is changing the game folder. Try again when it has finished.";
// Comes first on stderr when a command has to wait; kBusyText follows it if the lock is not let go
// in time.
const char kWaitNotice[] =
    "waiting for another copy of Pellorin, which is changing the game folder (up to 3 seconds)";

// The text is compared byte for byte, so its spelling and the space before Select must stay as the
// program prints them.
std::string InstalledText(const CliMap& map) {
    return map.Entry() + " transfered to scm01ea\n Select 'Green Acres' to play this map.\n";
}

using ListCommand = CliTest;

TEST_F(ListCommand, ShowsTheEntriesInFolderOrderOneALine) {
    const std::vector<CliMap> maps = {kRivers, kDesert, kLong1, kNoTitle};
    AddMaps(maps);
    SetFolders();
    const CliRun run = RunCli({"list"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string expected;
    // The expected order comes from the map folder through InFolderOrder, not from the order in
    // which the maps were added.
    for (const CliMap& map : InFolderOrder(m_maps, maps)) expected += map.Entry() + "\n";
    EXPECT_EQ(Lines(run.out), expected);
    EXPECT_EQ(run.err, "");
}

// Each line begins with the name install takes, so that maps that list alike can be told apart.
TEST_F(ListCommand, FilesBeginsEachLineWithTheFileBaseName) {
    // Includes both long names: their lines end in the same entry, verylongmapfile  :  Long, and
    // differ in the base at the start.
    const std::vector<CliMap> maps = {kRivers, kDesert, kLong1, kLong2, kNoTitle};
    AddMaps(maps);
    SetFolders();
    const CliRun run = RunCli({"list", "--files"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string expected;
    for (const CliMap& map : InFolderOrder(m_maps, maps)) expected += map.base + "    " + map.Entry() + "\n";
    EXPECT_EQ(Lines(run.out), expected);
}

TEST_F(ListCommand, JsonGivesEachEntryFileAndTitleInUtf8) {
    // The byte E9 is the same character in Latin-1, but 80 and 9F are control codes there. A
    // conversion that took the bytes for Latin-1 would pass the first and fail the other two,
    // which must become U+20AC and U+0178.
    const CliMap accented{"cafe001", "Caf\xE9 \x80 \x9F"};  // Windows-1252: e acute, euro, Y diaeresis
    const std::vector<CliMap> maps = {kRivers, kDesert, kNoTitle, accented};
    AddMaps(maps);
    SetFolders();
    const CliRun run = RunCli({"list", "--json"});
    // Must hold before the parse, which throws on text that is not JSON.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json listing = nlohmann::json::parse(run.out);
    const std::vector<CliMap> ordered = InFolderOrder(m_maps, maps);
    // The loop reads listing by position, and reading a const JSON array past its end is
    // undefined, so a wrong size has to stop the test here.
    ASSERT_EQ(listing.size(), ordered.size());
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        SCOPED_TRACE(ordered[i].base);
        const bool isAccented = ordered[i].base == accented.base;
        const std::string title = isAccented ? "Caf\u00E9 \u20AC \u0178" : ordered[i].title;
        EXPECT_EQ(listing[i]["file"], ordered[i].base);
        EXPECT_EQ(listing[i]["entry"], isAccented ? "cafe001  :  " + title : ordered[i].Entry());
        // A map without a title is told by null, which a script can tell apart from an empty
        // string.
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
    // The file holds the single byte E9; here it must come out as the two bytes C3 A9.
    const std::string expected = "cafe001  :  Caf\u00E9\n";  // UTF-8
#endif
    EXPECT_EQ(Lines(run.out), expected);
}

using TextFromFiles = CliTest;

// Every output shows a title in the user's own text (natively UTF-8 converted from Windows-1252;
// redirected on Windows the code page's bytes), and control characters of titles and names shown
// escaped, never sent: list, install's message, status, the candidates of a name, and JSON, which
// escapes as JSON does.
TEST_F(TextFromFiles, ReachesEveryOutputConvertedAndEscaped) {
#ifdef _WIN32
    const std::string cafe = "Caf\xE9 Valley";
#else
    const std::string cafe = "Caf\u00E9 Valley";
#endif
    // Each title is given in two forms, because text output writes a control character as a
    // backslash, an x and two hex digits, while parsed JSON gives the character back. ESC, for
    // example, is four characters in shown and one byte in jsonTitle.
    const struct {
        const char* name;
        CliMap map;
        std::string shown;      // the title as the program writes it
        std::string jsonTitle;  // the title JSON gives back, in UTF-8
    } cases[] = {
        {"an accented title", {"cafe001", "Caf\xE9 Valley"}, cafe, "Caf\u00E9 Valley"},
        {"escape sequences",
         {"owned01", "\x1B]0;OWNED\a\x1B[2Jgone"},
         "\\x1b]0;OWNED\\x07\\x1b[2Jgone",
         "\x1B]0;OWNED\a\x1B[2Jgone"},
        {"a tab, a carriage return and DEL", {"tabbed1", "a\tb\rc\x7F"}, "a\\x09b\\x0dc\\x7f", "a\tb\rc\x7F"},
        {"an unassigned Windows-1252 byte", {"control", "x\x9Dy"}, "x\\x9dy", "x\u009Dy"},
    };
    std::vector<CliMap> maps;
    for (const auto& c : cases) maps.push_back(c.map);
    AddMaps(maps);
    SetFolders();

    std::string listed;
    // The outer loop sets the order and the inner one finds the case that belongs to the map, as
    // the shown form is known to the case alone.
    for (const CliMap& map : InFolderOrder(m_maps, maps)) {
        for (const auto& c : cases)
            if (c.map.base == map.base)
                listed += c.map.Entry().substr(0, c.map.base.size()) + "  :  " + c.shown + "\n";
    }
    const CliRun list = RunCli({"list"});
    EXPECT_EQ(Lines(list.out), listed);
    // Taken once before the loop: installing changes the slot and the settings but not the list of
    // maps.
    const nlohmann::json json = nlohmann::json::parse(RunCli({"list", "--json"}).out);

    for (const auto& [name, map, shown, jsonTitle] : cases) {
        SCOPED_TRACE(name);
        const std::string entry = map.base + "  :  " + shown;
        // Each round installs a different map, so none of these runs can answer that its map is in
        // the slot already.
        const CliRun install = RunCli({"install", map.base});
        EXPECT_EQ(install.exitCode, 0) << install.err;
        EXPECT_EQ(Lines(install.out),
                  entry + " transfered to scm01ea\n Select 'Green Acres' to play this map.\n");
        const CliRun status = RunCli({"status"});
        EXPECT_NE(
            Lines(status.out)
                .find("\nCurrent Map: " + entry + "\nSlot:        " + entry + " (file " + map.base + ")\n"),
            std::string::npos)
            << status.out;
        // The first four characters, such as cafe for cafe001, are no map's full name. Install
        // therefore refuses and prints the maps with names like it, which is the output wanted
        // here.
        const CliRun candidates = RunCli({"install", map.base.substr(0, 4)});
        EXPECT_NE(Lines(candidates.err).find("\n  " + map.base + "    " + entry + "\n"), std::string::npos)
            << candidates.err;
        // Without this flag a listing that lacked the map would pass, since the check in the loop
        // would not run at all.
        bool found = false;
        for (const auto& item : json) {
            if (item["file"] != map.base) continue;
            found = true;
            EXPECT_EQ(item["title"], jsonTitle);
        }
        EXPECT_TRUE(found);
        // Both streams of the four text runs are searched together, so a control character that
        // slips into an error message is caught as well.
        for (const CliRun& run : {list, install, status, candidates})
            EXPECT_EQ(RawControls(run.out + run.err), "") << run.out << run.err;
    }
}

using NoFolders = CliTest;

TEST_F(NoFolders, EveryCommandThatNeedsOneRefusesAndSaysHowToSetIt) {
    // With neither folder set, install asks for the map folder first, while kill and status ask
    // for the game folder. That order is part of what the messages fix.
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
    // The same command as before now gets past the map folder and stops at the second thing it
    // needs.
    const CliRun run = RunCli({"install", "RIVERS1"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(Lines(run.err),
              "pellorin-cli: no game folder is set; set it with: pellorin-cli config --game DIR\n");
    ExpectSlotEmpty();
}

using InstallCommand = CliTest;

// Tries five spellings of one map. Each round starts from a killed slot, as a second install of
// the same map would print another message than InstalledText.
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
        // Asked of a new process, so the name must have been saved by the install and not merely
        // printed.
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
    const std::string typed = "Caf\u00E9";  // UTF-8
#endif
    // The typed title and the stored one can differ in bytes: natively C3 A9 is typed and E9 is in
    // the .ini, so a match needs the conversion.
    const CliRun run = RunCli({"install", typed});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectSlotHolds(accented);
}

// What list shows, install takes: the name part of an entry (a base name cut at its dot or at 15
// characters) when it is unique, and a title in any case.
TEST_F(InstallCommand, TakesTheNamePartOfAnEntryAndATitleInAnyCase) {
    const struct {
        const char* wanted;
        CliMap installed;
    } cases[] = {
        {"desert_v1", kDesert},   {"DESERT_V1", kDesert}, {"twin rivers", kRivers},
        {"TWIN RIVERS", kRivers}, {"notitle", kNoTitle},
    };
    // The two long names are present but not asked for: their shared name part would be ambiguous,
    // while each name in the table leads to one map.
    AddMaps({kRivers, kDesert, kNoTitle, kLong1, kLong2});
    SetFolders();
    for (const auto& [wanted, installed] : cases) {
        SCOPED_TRACE(wanted);
        // Two spellings of one map follow each other without a kill, so the later run finds the
        // map in the slot already. That exits with 0 as well, which is why the text is not
        // compared here.
        const CliRun run = RunCli({"install", wanted});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        ExpectSlotHolds(installed);
    }
}

// Every line that list shows names its map for install: by the whole line, and by the name part
// before its title; where others list alike, install names them all by their files.
TEST_F(InstallCommand, EveryListedEntryInstallsOrNamesItsCandidates) {
    // Six maps with two names each make 12 installs. Either outcome is accepted, but a refusal has
    // to name the map and has to be justified by another entry that begins alike.
    const std::vector<CliMap> maps = {kRivers, kDesert, kDune, kLong1, kLong2, kNoTitle};
    AddMaps(maps);
    SetFolders();
    const std::string listed = Lines(RunCli({"list"}).out);
    for (const CliMap& map : maps) {
        const std::string entry = map.Entry();
        ASSERT_NE(listed.find(entry + "\n"), std::string::npos) << entry;
        // If an entry has no separator, find returns npos and substr keeps the whole entry, so
        // both rounds then ask for the same name.
        for (const std::string& wanted : {entry, entry.substr(0, entry.find("  :  "))}) {
            SCOPED_TRACE(wanted);
            const CliRun run = RunCli({"install", wanted});
            std::size_t alike = 0;
            // Counts the entries that begin with the wanted text, the map's own among them. For
            // verylongmapfile that gives 2, so a refusal is right; for a name that one map has it
            // gives 1, and a refusal fails the check below.
            for (const CliMap& other : maps) alike += other.Entry().rfind(wanted, 0) == 0 ? 1 : 0;
            if (run.exitCode == 0) {
                ExpectSlotHolds(map);
            } else {
                EXPECT_EQ(run.exitCode, 3);
                EXPECT_NE(Lines(run.err).find("\n  " + map.base + "    " + entry), std::string::npos)
                    << run.err;
                EXPECT_GT(alike, 1u) << "refused a name that only this map has";
            }
        }
    }
}

// The base has 20 characters and the entry shows 15 of them, so the digit that tells the two maps
// apart is missing from the list's text and the full file name has to decide.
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
    // Covers three answers: two maps share the name, no map has it but one is similar, and nothing
    // is similar. In the second the one candidate is part of the message, so it is checked in
    // full.
    const struct {
        const char* wanted;
        std::string message;
    } cases[] = {
        {"verylongmapfile  :  Long",
         "pellorin-cli: \"verylongmapfile  :  Long\" names 2 maps; name one by its file:\n"},
        {"verylongmapfile", "pellorin-cli: \"verylongmapfile\" names 2 maps; name one by its file:\n"},
        {"dune sea", "pellorin-cli: \"dune sea\" names 2 maps; name one by its file:\n"},
        {"Dune Sea", "pellorin-cli: \"Dune Sea\" names 2 maps; name one by its file:\n"},
        {"rivers", "pellorin-cli: no map is named \"rivers\"; maps with names like it:\n  RIVERS1    " +
                       kRivers.Entry() + "\n"},
        {"nothing like it",
         "pellorin-cli: no map is named \"nothing like it\"; pellorin-cli list shows them all\n"},
    };
    const std::vector<CliMap> maps = {kRivers, kDesert, kDune, kLong1, kLong2};
    AddMaps(maps);
    SetFolders();
    // Put in place once, before the loop: as no case may install anything, the same files must
    // still be there after each of them.
    PutOldSlot();
    for (const auto& [wanted, message] : cases) {
        SCOPED_TRACE(wanted);
        const CliRun run = RunCli({"install", wanted});
        EXPECT_EQ(run.exitCode, 3);
        const std::string err = Lines(run.err);
        // Just the beginning is compared, because an ambiguous name is followed by its candidates.
        EXPECT_EQ(err.substr(0, message.size()), message);
        EXPECT_EQ(run.out, "");
        ExpectOldSlot();
    }
    // The candidates of an ambiguous name, each by its file and entry.
    const std::string err = Lines(RunCli({"install", "Dune Sea"}).err);
    // Each candidate is looked for separately, which leaves their order open.
    for (const CliMap& map : {kDesert, kDune}) {
        EXPECT_NE(err.find("\n  " + map.base + "    " + map.Entry()), std::string::npos) << err;
    }
}

// A name that is a file's base name is looked up without listing the folder; what the list does
// not show, or a path that leaves the folder, is still no map's name.
TEST_F(InstallCommand, AnExactFileBaseNamesOnlyAMapTheListShows) {
    // Its files are in the map folder like any other map's, but list does not show it, so a lookup
    // by file name alone would wrongly find it.
    const CliMap hidden{"e1l1east", "Hidden"};
    AddMaps({kRivers, hidden});
    MakeFolder(platform::JoinPath(m_root.path(), "elsewhere"));
    // Both files of a real map lie here, so a name taken as a path would have something to
    // install.
    WriteFile(platform::JoinPath(m_root.path(), "elsewhere/AWAY.ini"), IniBytes(kRivers));
    WriteFile(platform::JoinPath(m_root.path(), "elsewhere/AWAY.bin"), BinBytes(kRivers));
    SetFolders();
    PutOldSlot();
    // The paths come with both kinds of slash, as Windows accepts either. The last two names would
    // match RIVERS1 if they reached a file search as wildcards.
    for (const std::string& wanted :
         {hidden.base, std::string("../elsewhere/AWAY"), std::string("..\\elsewhere\\AWAY"),
          std::string("RIVERS?"), std::string("RIV*")}) {
        SCOPED_TRACE(wanted);
        const CliRun run = RunCli({"install", wanted});
        EXPECT_EQ(run.exitCode, 3);
        // The fixed text has 31 characters up to the opening quote, and the closing quote makes
        // 32; for RIV* the first 36 characters are compared. What follows depends on whether
        // similar names exist.
        EXPECT_EQ(Lines(run.err).substr(0, 32 + wanted.size()),
                  "pellorin-cli: no map is named \"" + wanted + "\"");
        ExpectOldSlot();
    }
}

// Another program holds the game folder's lock: install and kill wait a little, then say so with
// their own exit code and change nothing; status, which changes nothing then, still tells.
TEST_F(InstallCommand, ABusyGameFolderIsReportedAndLeftAlone) {
    AddMap(kRivers);
    SetFolders();
    PutOldSlot();
    // Held by the test's own process until the end of the test, so status below also runs while
    // the folder is locked.
    GameFolderLock lock;
    ASSERT_EQ(lock.Acquire(m_game, 0), GameFolderLock::Result::Acquired);
    // Both commands sit out the whole wait, so this test takes several seconds by design.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"install", "RIVERS1"}, {"kill"}}) {
        SCOPED_TRACE(arguments.front());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 4);
        // Comparing all of stderr fixes the order of the two lines: first the notice that it
        // waits, then the text that it gave up.
        EXPECT_EQ(Lines(run.err),
                  std::string("pellorin-cli: ") + kWaitNotice + "\npellorin-cli: " + kBusyText + "\n");
        ExpectOldSlot();
    }
    const CliRun status = RunCli({"status"});
    EXPECT_EQ(status.exitCode, 0) << status.err;
    // The old slot's files are those of no map in the folder, so status reads them without the
    // lock and calls them unknown.
    EXPECT_NE(Lines(status.out).find("\nSlot:        unknown files\n"), std::string::npos) << status.out;
}

// The other copy lets go within the wait: the command says on stderr that it waits, then does its work.
TEST_F(InstallCommand, WaitsForAnotherCopyAndSaysSo) {
    AddMap(kRivers);
    SetFolders();
    // The order matters: the kill in the middle empties the slot, so the quiet install after it
    // has a map to copy again.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"install", "RIVERS1"}, {"kill"}, {"--quiet", "install", "RIVERS1"}}) {
        // The remainder keeps the index in range: kill has one word, 1 % 1 is 0, and the trace
        // reads "kill kill"; the longer commands show their second word.
        SCOPED_TRACE(arguments.front() + " " + arguments[1 % arguments.size()]);
        const bool quiet = arguments.front() == "--quiet";
        // On the heap so that reset can let go of the lock in the middle of the round, while the
        // program is still running.
        auto lock = std::make_unique<GameFolderLock>();
        ASSERT_EQ(lock->Acquire(m_game, 0), GameFolderLock::Result::Acquired);
        // RunCli would return only after the program had ended, with the lock still held;
        // CliProcess lets the test release it in between.
        CliProcess waiting(arguments);
        // Long enough for the program to start and meet the lock, and well below the 3 seconds
        // after which it would give up.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        EXPECT_FALSE(waiting.HasEnded()) << "it did not wait";
        lock.reset();
        const CliRun run = waiting.Wait();
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The notice counts as news and not as an error, so --quiet drops it although the command
        // still waits.
        EXPECT_EQ(Lines(run.err), quiet ? "" : std::string("pellorin-cli: ") + kWaitNotice + "\n");
        if (arguments.front() == "kill") {
            ExpectSlotEmpty();
        } else {
            ExpectSlotHolds(kRivers);
        }
    }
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
    // One search over three lines: Current Map, the slot and its code must be cleared together and
    // stand in this order.
    EXPECT_NE(status.find("\nCurrent Map: (none)\nSlot:        none\nSlot code:   none\n"), std::string::npos)
        << status;
    // Nothing left to delete: nothing to do.
    const CliRun again = RunCli({"kill"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(Lines(again.out), "the slot holds no map\n");
}

using StatusCommand = CliTest;

TEST_F(StatusCommand, TellsWhatTheSlotReallyHolds) {
    AddMaps({kRivers, kDesert, kNoTitle});
    SetFolders();
    const std::string riversSlot = kRivers.Entry() + " (file RIVERS1)";
    // Changes the last byte and keeps the length, so a comparison by size alone would take this
    // file for the map's own.
    std::string changedBin = BinBytes(kRivers);
    changedBin.back() = 'x';
    // The codes worked out by hand from the fixture's bytes; RIVERS1 is Current Map.
    const std::string otherThanCurrent = ", not Current Map's (DAN91-W62WS)";
    // Compares what the files are with what the settings say. Current Map stays RIVERS1
    // throughout, since the cases rewrite the slot by hand, and so the slot line and the code line
    // must come from the files' bytes.
    const struct {
        const char* name;
        std::optional<std::string> ini, bin;  // the slot's files; nothing: missing
        std::string slot, code;
    } cases[] = {
        {"empty", std::nullopt, std::nullopt, "none", "none"},
        {"the recorded map", IniBytes(kRivers), BinBytes(kRivers), riversSlot,
         "DAN91-W62WS, the code of Current Map"},
        {"another map copied by hand", IniBytes(kDesert), BinBytes(kDesert),
         kDesert.Entry() + " (file desert_v1.0)", "RNWHD-1FBGA" + otherThanCurrent},
        {"a map's sizes, other bytes", IniBytes(kRivers), changedBin, "unknown files",
         "62CHW-NJKP9" + otherThanCurrent},
        {"another program's files", "[Scenario]\r\n", "other", "unknown files",
         "KY9XG-WKBT0" + otherThanCurrent},
        {"half a slot", IniBytes(kRivers), std::nullopt, "unknown files",
         "none: " + SlotPath(".bin") + ": " + SystemLine(kFileNotFound)},
    };
    // The one install of this test; it records Current Map, which the later status runs only read.
    ASSERT_EQ(RunCli({"install", "RIVERS1"}).exitCode, 0);
    for (const auto& [name, ini, bin, slot, code] : cases) {
        SCOPED_TRACE(name);
        // Both files go first, so that a case without one does not find the file the case before
        // it left.
        for (const char* extension : {".ini", ".bin"}) platform::DeleteFileAt(SlotPath(extension));
        if (ini) WriteFile(SlotPath(".ini"), *ini);
        if (bin) WriteFile(SlotPath(".bin"), *bin);
        const CliRun run = RunCli({"status"});
        // Unknown, half or missing slot files are an answer and not a failure, so status exits
        // with 0 for all of them.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out), "Map folder:  " + m_maps + "\nGame folder: " + m_game +
                                      "\nCurrent Map: " + kRivers.Entry() + "\nSlot:        " + slot +
                                      "\nSlot code:   " + code + "\n");
    }
}

// Maps of the slot's two sizes: each is told by its bytes, whichever the slot holds and whatever
// Current Map says.
TEST_F(StatusCommand, TellsTheMapAmongMapsOfTheSlotsSizes) {
    // The bases have 7 characters each and the titles 5, which keeps the files of the three maps
    // equal in size, so that size rules out none of them.
    const std::vector<CliMap> maps = {{"SAMEA01", "Alpha"}, {"SAMEB01", "Bravo"}, {"SAMEC01", "Gamma"}};
    AddMaps(maps);
    SetFolders();
    ASSERT_EQ(RunCli({"install", "SAMEA01"}).exitCode, 0);
    // As long as the second map's .bin but with another first byte: the size fits, the contents
    // fit no map.
    std::string none = BinBytes(maps[1]);
    none.front() = 'B';
    const struct {
        const char* name;
        std::string ini, bin, slot;
    } cases[] = {
        {"the recorded map", IniBytes(maps[0]), BinBytes(maps[0]), maps[0].Entry() + " (file SAMEA01)"},
        {"another of its sizes", IniBytes(maps[2]), BinBytes(maps[2]), maps[2].Entry() + " (file SAMEC01)"},
        {"a third", IniBytes(maps[1]), BinBytes(maps[1]), maps[1].Entry() + " (file SAMEB01)"},
        {"one map's .ini, no map's .bin", IniBytes(maps[1]), none, "unknown files"},
        {"one map's .ini, another's .bin", IniBytes(maps[1]), BinBytes(maps[2]), "unknown files"},
    };
    // The last case pairs two files that are each known, but from different maps. Status must
    // match both files to one map before it names it.
    for (const auto& [name, ini, bin, slot] : cases) {
        SCOPED_TRACE(name);
        // No delete is needed here, as each case writes both files over the earlier ones.
        WriteFile(SlotPath(".ini"), ini);
        WriteFile(SlotPath(".bin"), bin);
        const CliRun run = RunCli({"status"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(Lines(run.out).find("\nSlot:        " + slot + "\n"), std::string::npos) << run.out;
    }
}

// A folder that is set but gone is named with the system's text; the slot of a missing game
// folder holds nothing.
TEST_F(StatusCommand, SaysWhenAFolderItIsSetToIsNotThere) {
    AddMap(kRivers);
    SetFolders();
    ASSERT_EQ(RunCli({"install", "RIVERS1"}).exitCode, 0);
    // The folder is renamed for the length of one run and then put back, so the setting stays the
    // same while the folder it names is gone.
    const std::string moved = m_root / "moved";
    const struct {
        const char* name;
        std::string folder;
        std::string expected;
    } cases[] = {
        {"map folder", m_maps,
         "Map folder:  " + m_maps + " (" + SystemLine(kFileNotFound) + ")\nGame folder: " + m_game + "\n"},
        {"game folder", m_game,
         "Map folder:  " + m_maps + "\nGame folder: " + m_game + " (" + SystemLine(kFileNotFound) +
             ")\nCurrent Map: " + kRivers.Entry() + "\nSlot:        none\n"},
    };
    for (const auto& [name, folder, expected] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(platform::MoveFileOver(folder, moved));
        const CliRun run = RunCli({"status"});
        // Comes before the check on the output, so that a wrong text in the first case does not
        // leave the second without its folder.
        ASSERT_TRUE(platform::MoveFileOver(moved, folder));
        // Compares the beginning alone: with the map folder gone the two folder lines count, with
        // the game folder gone also the recorded map and the empty slot.
        EXPECT_EQ(Lines(run.out).substr(0, expected.size()), expected);
    }
}

// A file call that fails is told with the map, the file it was about and the system's text.
TEST_F(InstallCommand, AFailedFileCallNamesTheMapAndTheFile) {
    AddMaps({kRivers, {"nobin", "No Bin"}});
    platform::DeleteFileAt(platform::JoinPath(m_maps, "nobin.bin"));
    SetFolders();
    // Install and kill meet the lock file before any slot file, so with the game folder gone this
    // is the path their messages name.
    const std::string lock = platform::JoinPath(m_game, ".pellorin.lock");
    // Two system errors are told apart: in a folder that exists the .bin is a file not found,
    // while a lock in a folder that is gone is a path not found. Windows has a code for each.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool gameFolderGone;
        std::string message;
    } cases[] = {
        {"the map's .bin is missing",
         {"install", "nobin"},
         false,
         "could not install nobin: " + platform::JoinPath(m_maps, "nobin.bin") + ": " +
             SystemLine(kFileNotFound)},
        {"install, the game folder gone",
         {"install", "RIVERS1"},
         true,
         "could not install RIVERS1: " + lock + ": " + SystemLine(kPathNotFound)},
        {"kill, the game folder gone",
         {"kill"},
         true,
         "could not kill the slot: " + lock + ": " + SystemLine(kPathNotFound)},
    };
    const std::string moved = m_root / "moved";
    for (const auto& [name, arguments, gameFolderGone, message] : cases) {
        SCOPED_TRACE(name);
        if (gameFolderGone) {
            ASSERT_TRUE(platform::MoveFileOver(m_game, moved));
        }
        const CliRun run = RunCli(arguments);
        if (gameFolderGone) {
            ASSERT_TRUE(platform::MoveFileOver(moved, m_game));
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(Lines(run.err), "pellorin-cli: " + message + "\n");
        // The game folder is back by now, so this looks at the real slot and shows that the failed
        // command left nothing in it.
        ExpectSlotEmpty();
    }
}

// Adds a folder of downloads apart from the map folder, so that import has files to copy and a
// test can tell the copied contents from those already there.
class ImportCommand : public CliTest {
protected:
    // The map's files in a folder of downloads, with contents of the given version.
    std::vector<std::string> Download(const CliMap& map, const std::string& version) {
        const std::string downloads = m_root / "downloads";
        MakeFolder(downloads);
        const std::vector<std::string> paths = {platform::JoinPath(downloads, map.base + ".ini"),
                                                platform::JoinPath(downloads, map.base + ".bin")};
        // The version is added at the end, so old and new stay the same map by name and title but
        // differ in contents.
        WriteFile(paths[0], IniBytes(map) + version);
        WriteFile(paths[1], BinBytes(map) + version);
        return paths;
    }
    // Gives nullopt if the map is not in the folder, which fails a comparison with any expected
    // text.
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
    // Two files were named but one line is expected, so the .ini and .bin must be taken as one
    // map.
    EXPECT_EQ(Lines(run.out), "Imported RIVERS1\n");
    EXPECT_EQ(MapIni(kRivers), IniBytes(kRivers) + "v1");
    EXPECT_EQ(Lines(RunCli({"list"}).out), kRivers.Entry() + "\n");
}

// Without a terminal to ask on, the options decide; with neither the map stays, and the exit code says so.
TEST_F(ImportCommand, AMapOfTheSameNameIsReplacedOrKeptAsTheOptionsSay) {
    // The first two cases obey the option without a word on stderr. The third has none and ends
    // like --keep, with the old contents, but exits with 3 and says how to decide.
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
        // Puts the map back for each case, since the --replace round leaves the new contents
        // behind.
        AddMap(kRivers);
        WriteFile(platform::JoinPath(m_maps, kRivers.base + ".ini"), IniBytes(kRivers) + "old");
        std::vector<std::string> arguments = {"import"};
        // An empty string would reach the program as an argument of its own, so the case without
        // an option adds none.
        if (option[0]) arguments.push_back(option);
        // Names the .ini alone; its .bin lies beside it in the downloads folder.
        arguments.push_back(Download(kRivers, "new").front());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, exitCode);
        EXPECT_EQ(Lines(run.out), out);
        EXPECT_EQ(Lines(run.err), err);
        EXPECT_EQ(MapIni(kRivers), IniBytes(kRivers) + version);
    }
    // A missing .ini would exit with 1, so the 2 shows that the clash of the options is found
    // before the file is looked at.
    EXPECT_EQ(RunCli({"import", "--replace", "--keep", "x.ini"}).exitCode, 2);
}

TEST_F(ImportCommand, FilesThatHoldNoMapAreRefusedByName) {
    SetFolders();
    const std::string text = m_root / "readme.txt";
    WriteFile(text, "not a map");
    const CliRun run = RunCli({"import", text});
    EXPECT_EQ(run.exitCode, 3);
    // The expected wording is taken from the importer, so the test fixes which message is given
    // and not how it is phrased.
    EXPECT_EQ(Lines(run.err),
              "pellorin-cli: " + MapImporter::Text(MapImporter::kUnknownKindText, {text}) + "\n");
    EXPECT_EQ(run.out, "");
}

// Names inside an archive reach the terminal escaped, as the refusal names them.
TEST_F(ImportCommand, NamesInAnArchiveAreShownEscaped) {
    SetFolders();
    const std::string zip = m_root / "pack.zip";
    // Sent raw, ESC [2J would clear the terminal. It is also a character that Windows file names
    // may not hold, so the map is refused and the name turns up in the message.
    WriteFile(zip, BuildZip({Entry("\x1B[2Jwiped.ini", "[Basic]\r\nName=x\r\n"),
                             Entry("\x1B[2Jwiped.bin", "bin")}));
    const CliRun run = RunCli({"import", zip});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(Lines(run.err),
              "pellorin-cli: The map \\x1b[2Jwiped was not imported: its name cannot be the name of a "
              "Windows file.\n");
    EXPECT_EQ(RawControls(run.err), "");
}

// A file that cannot be read is a failure (1); what holds no map is refused (3).
TEST_F(ImportCommand, ExitCodesTellAFailedReadFromARefusal) {
    SetFolders();
    WriteFile(m_root / "readme.txt", "not a map");
    WriteFile(m_root / "broken.zip", "not a zip");
    // The split is whether the file could be read: the missing ones give 1 whatever their
    // extension, while readme.txt and broken.zip can be read but hold no map and give 3.
    const struct {
        std::string file;
        int exitCode;
    } cases[] = {
        {m_root / "missing.zip", 1},
        {m_root / "missing.ini", 1},
        {m_root / "readme.txt", 3},
        {m_root / "broken.zip", 3},
    };
    for (const auto& [file, exitCode] : cases) {
        SCOPED_TRACE(file);
        const CliRun run = RunCli({"import", file});
        EXPECT_EQ(run.exitCode, exitCode) << run.err;
        EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    }
}

using ConfigCommand = CliTest;

TEST_F(ConfigCommand, ShowsAndSetsTheFoldersEachOnItsOwn) {
    EXPECT_EQ(Lines(RunCli({"config"}).out), "Map folder:  (not set)\nGame folder: (not set)\n");
    // Sets one folder while the other is still unset; the line from the next command then has to
    // show both.
    ASSERT_EQ(RunCli({"config", "--game", m_game}).exitCode, 0);
    const CliRun run = RunCli({"config", "--maps", m_maps});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string both = "Map folder:  " + m_maps + "\nGame folder: " + m_game + "\n";
    EXPECT_EQ(Lines(run.out), both);
    EXPECT_EQ(Lines(RunCli({"config"}).out), both);
    // An empty path clears the setting and is not refused as a missing folder, and the game folder
    // stays as it was.
    ASSERT_EQ(RunCli({"config", "--maps", ""}).exitCode, 0);
    EXPECT_EQ(Lines(RunCli({"config"}).out), "Map folder:  (not set)\nGame folder: " + m_game + "\n");
}

TEST_F(ConfigCommand, RefusesWhatIsNotAFolderAndKeepsTheSettings) {
    SetFolders();
    WriteFile(m_root / "file", "not a folder");
    // One path names nothing and the other names a file, so each must bring its own system error.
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
    // Gives the other profile the game folder as its map folder, a value unlike the default
    // profile's, so that settings mixed up between the two would show.
    ASSERT_EQ(RunCli({"--profile", kOtherProfile, "config", "--maps", m_game}).exitCode, 0);
    EXPECT_EQ(Lines(RunCli({"--profile", kOtherProfile, "config"}).out),
              "Map folder:  " + m_game + "\nGame folder: (not set)\n");
    EXPECT_EQ(Lines(RunCli({"config"}).out), "Map folder:  " + m_maps + "\nGame folder: " + m_game + "\n");
    // The profile's name becomes part of a settings file's name or a registry key, so an empty
    // name, a separator or a step up is refused as bad usage.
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
    // A command's own help has to name its argument and repeat the exit codes a script may meet.
    const std::string installHelp = Lines(RunCli({"install", "--help"}).out);
    EXPECT_NE(installHelp.find("MAP"), std::string::npos) << installHelp;
    EXPECT_NE(installHelp.find("4  busy"), std::string::npos) << installHelp;
}

TEST_F(Usage, VersionIsTheProjects) {
    const CliRun run = RunCli({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // The number comes from the build, so a new version needs no change here.
    EXPECT_EQ(Lines(run.out), std::string("pellorin-cli ") + PELLORIN_PROJECT_VERSION + "\n");
}

// A typo names the word and the nearest command; a word like no command lists them all.
TEST_F(Usage, AnUnknownCommandIsNamedWithTheNearestOne) {
    // Two cases put options before the command, one of them with a value, so the word reported
    // must be the command itself and not simply the first argument.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"instal", "RIVERS1"}, "unknown command \"instal\"; did you mean \"install\"?"},
        {{"--profile", "OTHER", "lsit"}, "unknown command \"lsit\"; did you mean \"list\"?"},
        {{"-q", "statsu"}, "unknown command \"statsu\"; did you mean \"status\"?"},
        {{"serch", "dunes"}, "unknown command \"serch\"; did you mean \"search\"?"},
        {{"bogus"},
         "unknown command \"bogus\"; the commands are list, install, show, duplicates, kill, status, import, "
         "config, publish, get, sources, search, serve"},
#ifndef _WIN32
        {{"/?"},
         "unknown command \"/?\"; the commands are list, install, show, duplicates, kill, status, import, "
         "config, publish, get, sources, search, serve"},
#endif
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.back());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        const std::string err = Lines(run.err);
        // Compares the first line whole; the hint is searched for apart from it, which leaves room
        // for other lines between the two.
        EXPECT_EQ(err.substr(0, err.find('\n')), "pellorin-cli: " + message);
        EXPECT_NE(err.find("\nRun pellorin-cli --help for more.\n"), std::string::npos) << err;
    }
}

#ifdef _WIN32
// "/?" asks for help as on every Windows program, of the program and of a command.
TEST_F(Usage, SlashQuestionMarkIsHelpOnWindows) {
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"/?"}, {"--help"}},
        {{"install", "/?"}, {"install", "--help"}},
    };
    for (const auto& [asked, help] : cases) {
        SCOPED_TRACE(asked.front());
        const CliRun run = RunCli(asked);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // Compared with what --help prints, so the help text can change without touching this
        // test.
        EXPECT_EQ(run.out, RunCli(help).out);
    }
}
#endif

// --quiet keeps results and errors and drops the news of what was done.
TEST_F(Usage, QuietKeepsResultsAndErrorsOnly) {
    AddMap(kRivers);
    SetFolders();
    // Holds just the paths, so it can be made before the files are written in the lines that
    // follow.
    const std::vector<std::string> download = {"import", "--replace", m_root / "RIVERS1.ini"};
    WriteFile(m_root / "RIVERS1.ini", IniBytes(kRivers));
    WriteFile(m_root / "RIVERS1.bin", BinBytes(kRivers));
    // The cases build on each other: the second install meets the map already in the slot, kill
    // then has files to delete, and list still prints because its lines are the result asked for.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        bool err;  // something on stderr
    } cases[] = {
        {{"install", "RIVERS1"}, 0, "", false},
        {{"install", "RIVERS1"}, 0, "", false},  // in the slot already
        {{"kill"}, 0, "", false},
        {download, 0, "", false},
        {{"list"}, 0, kRivers.Entry() + "\n", false},
        {{"install", "nothing"}, 3, "", true},
    };
    for (const auto& [arguments, exitCode, out, err] : cases) {
        SCOPED_TRACE(arguments.front());
        // The option belongs to the program and not to a command, so it goes in front of the
        // command word.
        std::vector<std::string> quiet = {"--quiet"};
        quiet.insert(quiet.end(), arguments.begin(), arguments.end());
        const CliRun run = RunCli(quiet);
        EXPECT_EQ(run.exitCode, exitCode) << run.err;
        EXPECT_EQ(Lines(run.out), out);
        // Asks only whether stderr holds something, as the texts themselves are checked by other
        // tests.
        EXPECT_EQ(!run.err.empty(), err) << run.err;
    }
}

TEST_F(Usage, BadUsageHasItsOwnExitCodeAndChangesNothing) {
    // Covers no command at all, an unknown one, a missing argument, an unknown option, an option
    // without its value and an argument too many.
    const std::vector<std::string> cases[] = {
        {}, {"unknown"}, {"install"}, {"list", "--bogus"}, {"config", "--maps"}, {"kill", "extra"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.empty() ? "(nothing)" : arguments.back());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 2);
        // Usage errors leave stdout empty, so a script that reads it does not take the hint for a
        // result.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("pellorin-cli --help"), std::string::npos) << run.err;
    }
}

}  // namespace
