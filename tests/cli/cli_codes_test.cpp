// Map codes on the command line: listed beside the entries and in JSON, a map shown or installed
// by its code, and the groups of maps that hold the same files.
#include <nlohmann/json.hpp>

#include "maplib/platform/platform.h"
#include "tests/cli/cli_fixture.h"

namespace {

// The fixture's maps and the codes worked out by hand from their bytes (CliTest::IniBytes, BinBytes).
const CliMap kRivers{"RIVERS1", "Twin Rivers"};
// A code is eleven characters: five symbols, a dash and five more. These depend on the exact bytes
// of IniBytes and BinBytes, so a change to either function needs new codes here.
const char kRiversCode[] = "DAN91-W62WS";
const CliMap kDesert{"desert_v1.0", "Dune Sea"};
const char kDesertCode[] = "RNWHD-1FBGA";
// Shares its title with kDesert on purpose. The base name goes into both files' bytes, so the two
// maps still have different codes, and a mix-up by title would show.
const CliMap kDunes{"Dunes02", "Dune Sea"};
const char kDunesCode[] = "NEDTB-Z5BFM";

// Adds to the fixture a way to store one map's bytes under a second name, which is what gives two
// maps a common code.
class CodesCommands : public CliTest {
protected:
    // A map holding the same two files as another under its own name.
    void AddCopy(const std::string& base, const CliMap& of) {
        // IniBytes and BinBytes take the original map, so the Author line still carries the
        // original's base name. Writing the new name there would change the bytes and with them
        // the code.
        WriteFile(platform::JoinPath(m_maps, base + ".ini"), IniBytes(of));
        WriteFile(platform::JoinPath(m_maps, base + ".bin"), BinBytes(of));
    }
    std::string MapsFile(const std::string& name) const { return platform::JoinPath(m_maps, name); }
};

TEST_F(CodesCommands, ListShowsEachMapsCodeBesideItsEntry) {
    AddMaps({kRivers, kDesert});
    SetFolders();
    const CliRun run = RunCli({"list", "--codes"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string out = Lines(run.out);
    // The whole line is "DAN91-W62WS  rivers1  :  Twin Rivers": Entry() puts the name in lower
    // case.
    EXPECT_NE(out.find(std::string(kRiversCode) + "  " + kRivers.Entry() + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(kDesertCode) + "  " + kDesert.Entry() + "\n"), std::string::npos) << out;
    // Two line ends for two maps: nothing else may be printed, such as a heading.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    // With --files the file base name comes between the code and the entry.
    const std::string withFiles = Lines(RunCli({"list", "--codes", "--files"}).out);
    // The base name appears as the file has it, "desert_v1.0", while the entry after it is cut at
    // the dot: "desert_v1  :  Dune Sea".
    EXPECT_NE(withFiles.find(std::string(kDesertCode) + "  desert_v1.0    " + kDesert.Entry() + "\n"),
              std::string::npos)
        << withFiles;
}

// Titles reach the codes' outputs as every output's: their control characters shown escaped,
// never sent. --quiet keeps each result and the refusal, and drops the word that no maps are alike.
TEST_F(CodesCommands, TitlesReachEveryOutputEscapedAndQuietKeepsTheResults) {
    // On a terminal ESC ]0; up to BEL sets the window title and ESC [2J clears the screen, so a
    // title sent raw would act on the player's terminal.
    const CliMap owned{"owned01", "\x1B]0;OWNED\a\x1B[2Jgone"};
    // Each control byte becomes a backslash, an x and two lower-case hex digits: byte 27 is shown
    // as \x1b and byte 7 as \x07. The printable rest stays as it is.
    const std::string shownTitle = "\\x1b]0;OWNED\\x07\\x1b[2Jgone";
    AddMaps({owned, kRivers});
    SetFolders();
    // Fills the slot for the status case below. It has to come before AddCopy, and it goes by
    // name, as the code will soon belong to two maps.
    ASSERT_EQ(RunCli({"install", owned.base}).exitCode, 0);
    std::string code;
    for (const auto& map : nlohmann::json::parse(RunCli({"list", "--codes", "--json"}).out))
        if (map["file"] == owned.base) code = map["code"];
    // An empty code would make the searches below look for less than they should, so the test
    // stops here without one.
    ASSERT_EQ(code.size(), 11u);
    // Must run before AddCopy, while no two maps are alike. Afterwards the same command lists a
    // group.
    const CliRun none = RunCli({"duplicates"});
    EXPECT_EQ(Lines(none.err), "No two maps hold the same files.\n");
    EXPECT_EQ(RunCli({"--quiet", "duplicates"}).err, "");
    AddCopy("owncopy", owned);

    // Built by hand from the escaped title, because owned.Entry() would hold the raw control
    // bytes.
    const std::string entry = "owned01  :  " + shownTitle, copy = "owncopy  :  " + shownTitle;
    // The last case is refused with 3 since the code now fits both owned01 and owncopy. The
    // refusal has to name them both, again with escaped titles.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> shown;  // found in its output
    } cases[] = {
        {{"list", "--codes"}, 0, {code + "  " + entry + "\n", code + "  " + copy + "\n"}},
        {{"show", owned.base}, 0, {"Entry:   " + entry + "\nTitle:   " + shownTitle + "\n"}},
        {{"duplicates"}, 0, {code + "  " + entry + "\n", code + "  " + copy + "\n"}},
        {{"status"},
         0,
         {"Slot:        " + entry + " (file owned01)\nSlot code:   " + code + ", the code of Current Map\n"}},
        {{"install", code}, 3, {"\n  owned01    " + entry + "\n", "\n  owncopy    " + copy + "\n"}},
    };
    for (const auto& [arguments, exitCode, shown] : cases) {
        SCOPED_TRACE(arguments.front());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, exitCode) << run.err;
        // Results go to standard output and a refusal to standard error, so the exit code decides
        // where to look.
        const std::string output = Lines(exitCode == 0 ? run.out : run.err);
        for (const std::string& text : shown) EXPECT_NE(output.find(text), std::string::npos) << output;
        // Both streams are checked together, whichever of them the case expects its text in.
        EXPECT_EQ(RawControls(run.out + run.err), "") << run.out << run.err;
        // --quiet is an option of the program, so it goes before the command. Running each case a
        // second time is possible because none of them changes the maps or the slot.
        std::vector<std::string> quietArguments = {"--quiet"};
        quietArguments.insert(quietArguments.end(), arguments.begin(), arguments.end());
        const CliRun quiet = RunCli(quietArguments);
        EXPECT_EQ(quiet.exitCode, exitCode);
        EXPECT_EQ(quiet.out, run.out);
        // Standard error must match too: for the refused install this is where the list of maps
        // stands, and --quiet may not drop it.
        EXPECT_EQ(quiet.err, run.err);
    }
}

TEST_F(CodesCommands, JsonGainsTheCodeAndTheWholeFingerprintOnlyWithCodes) {
    AddMaps({kRivers, kDesert});
    AddCopy("rivcopy", kRivers);
    WriteFile(MapsFile("halfmap.ini"), "Name=Half\r\n");  // its .bin is missing
    SetFolders();
    const CliRun run = RunCli({"list", "--codes", "--json"});
    EXPECT_EQ(run.exitCode, 1) << "a map without a code is a file that could not be read";
    // The one unreadable map is reported with the path of the file at fault and the system's own
    // text, while the list still comes out complete.
    EXPECT_EQ(Lines(run.err), "pellorin-cli: no code for halfmap: " + MapsFile("halfmap.bin") + ": " +
                                  SystemLine(kFileNotFound) + "\n");
    // Keyed by file name, so the order of the list does not matter. Two entries of one name would
    // fall together and fail the count of four.
    std::map<std::string, nlohmann::json> byFile;
    for (const auto& map : nlohmann::json::parse(run.out)) byFile[map["file"]] = map;
    ASSERT_EQ(byFile.size(), 4u);
    EXPECT_EQ(byFile["RIVERS1"]["code"], kRiversCode);
    EXPECT_EQ(byFile["desert_v1.0"]["code"], kDesertCode);
    EXPECT_EQ(byFile["rivcopy"]["code"], kRiversCode) << "the same bytes under two names give one code";
    EXPECT_EQ(byFile["rivcopy"]["sha256"], byFile["RIVERS1"]["sha256"]);
    EXPECT_NE(byFile["desert_v1.0"]["sha256"], byFile["RIVERS1"]["sha256"]);
    const std::string sha256 = byFile["RIVERS1"]["sha256"];
    // SHA-256 gives 32 bytes, two hex digits each. The code is the short form, this the whole
    // fingerprint.
    EXPECT_EQ(sha256.size(), 64u);
    EXPECT_EQ(sha256.find_first_not_of("0123456789abcdef"), std::string::npos) << sha256;
    EXPECT_TRUE(byFile["halfmap"]["code"].is_null());
    EXPECT_TRUE(byFile["halfmap"]["sha256"].is_null());

    for (const auto& map : nlohmann::json::parse(RunCli({"list", "--json"}).out))
        EXPECT_FALSE(map.contains("code") || map.contains("sha256")) << map.dump();
}

TEST_F(CodesCommands, ShowTellsTheMapsFilesTitleAndCodeByNameOrByCode) {
    AddMaps({kRivers, kDesert});
    SetFolders();
    std::string sha256;
    // The fingerprint comes from the list command, so the comparison below also shows that list
    // and show agree.
    for (const auto& map : nlohmann::json::parse(RunCli({"list", "--codes", "--json"}).out))
        if (map["file"] == kRivers.base) sha256 = map["sha256"];
    // The sizes follow from the fixture's bytes: 9 + 16 + 18 = 43 for the .ini with its three
    // lines, and 7 + 7 + 7 = 21 for the .bin.
    const std::string expected = "Entry:   " + kRivers.Entry() +
                                 "\nTitle:   Twin Rivers\nFiles:   RIVERS1.ini (" +
                                 std::to_string(IniBytes(kRivers).size()) + " bytes), RIVERS1.bin (" +
                                 std::to_string(BinBytes(kRivers).size()) +
                                 " bytes)\nCode:    " + kRiversCode + "\nSHA-256: " + sha256 + "\n";
    // Four ways to the same map: its name in another case, its code, the code in lower case with
    // an i typed for the 1, and the code with an L for the 1.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"show", "rivers1"},
                                               {"show", kRiversCode},
                                               {"show", "dan9i-w62ws"},
                                               {"show", "--code", "DAN9L-W62WS"}}) {
        SCOPED_TRACE(arguments.back());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out), expected);
    }
}

TEST_F(CodesCommands, ACodeIsTriedAfterTheNamesAndOnlyInItsForm) {
    AddMaps({kRivers, kDesert});
    AddCopy(kDesertCode, kRivers);  // a map whose name is another map's code
    SetFolders();
    // Without --code a name wins, so the first case shows the rivers files and the second, with
    // the same text, the desert map. Ten symbols without the dash are only tried as a name. Exit
    // code 2 stands for text that is no code at all, 3 for a map that is not there.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out, err;
    } cases[] = {
        {{"show", kDesertCode}, 0, "Entry:   rnwhd-1fbga  :  Twin Rivers\n", ""},
        {{"show", "--code", kDesertCode}, 0, "Entry:   " + kDesert.Entry() + "\n", ""},
        {{"show", "RNWHD1FBGA"},
         3,
         "",
         "pellorin-cli: no map is named \"RNWHD1FBGA\"; pellorin-cli list shows them all\n"},
        {{"show", "--code", "desert_v1.0"},
         2,
         "",
         "pellorin-cli: \"desert_v1.0\" is no map code: ten letters and digits with a dash after the fifth, "
         "such as "
         "F2P6V-6M95G\n"},
        {{"show", kDunesCode},
         3,
         "",
         std::string("pellorin-cli: no map has the code ") + kDunesCode +
             "; pellorin-cli list --codes shows the codes of all\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // Only the start is compared: the entry line is enough to tell which of the two maps was
        // shown.
        EXPECT_EQ(Lines(run.out).substr(0, c.out.size()), c.out);
        EXPECT_EQ(Lines(run.err), c.err);
    }
}

TEST_F(CodesCommands, InstallByCodePutsThatMapInTheSlot) {
    AddMaps({kRivers, kDesert, kDunes});
    SetFolders();
    // Both maps are titled "Dune Sea", so only the code can pick the right one. The second install
    // also has to replace what the first one left in the slot.
    for (const auto& [arguments, map] : std::vector<std::pair<std::vector<std::string>, CliMap>>{
             {{"install", "rnwhd-1fbga"}, kDesert}, {{"install", "--code", kDunesCode}, kDunes}}) {
        SCOPED_TRACE(arguments.back());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        ExpectSlotHolds(map);
        // The status works from the slot's files, and the code it shows must be the one the
        // install was given or its upper-case form.
        EXPECT_NE(
            Lines(RunCli({"status"}).out)
                .find(std::string("\nSlot code:   ") + (map.base == kDunes.base ? kDunesCode : kDesertCode) +
                      ", the code of Current Map\n"),
            std::string::npos);
    }
}

TEST_F(CodesCommands, ACodeOfTwoMapsNamesNeitherAndChangesNothing) {
    AddMaps({kRivers, kDesert});
    AddCopy("rivcopy", kRivers);
    SetFolders();
    // Known contents in the slot before the refused install, so that ExpectOldSlot can tell that
    // neither file was touched.
    PutOldSlot();
    const CliRun run = RunCli({"install", kRiversCode});
    EXPECT_EQ(run.exitCode, 3);
    const std::string err = Lines(run.err);
    // rfind with position 0 matches at the start only, which makes this a test of how the message
    // begins.
    EXPECT_EQ(err.rfind(std::string("pellorin-cli: the code ") + kRiversCode +
                            " is that of 2 maps (the same files under other names); name one by its file:\n",
                        0),
              0u)
        << err;
    // Each map's line has two spaces, the file's base name, four spaces and the entry. The order
    // of the two lines is left open.
    EXPECT_NE(err.find("\n  RIVERS1    " + kRivers.Entry() + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("\n  rivcopy    rivcopy  :  Twin Rivers\n"), std::string::npos) << err;
    ExpectOldSlot();
}

TEST_F(CodesCommands, DuplicatesGroupsTheMapsThatHoldTheSameFiles) {
    AddMaps({kRivers, kDesert, kDunes});
    SetFolders();
    const CliRun none = RunCli({"duplicates"});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    // The word that there are none goes to standard error, so a script reading standard output
    // gets nothing.
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(Lines(none.err), "No two maps hold the same files.\n");

    AddCopy("rivcopy", kRivers);
    AddCopy("descopy", kDesert);
    const CliRun run = RunCli({"duplicates"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string out = Lines(run.out);
    const std::string rivers = std::string(kRiversCode) + "  " + kRivers.Entry() + "\n";
    const std::string rivcopy = std::string(kRiversCode) + "  rivcopy  :  Twin Rivers\n";
    const std::string desert = std::string(kDesertCode) + "  " + kDesert.Entry() + "\n";
    const std::string descopy = std::string(kDesertCode) + "  descopy  :  Dune Sea\n";
    // Two groups in either order, each map of a group once, a blank line between them.
    EXPECT_EQ(out.size(), rivers.size() + rivcopy.size() + desert.size() + descopy.size() + 1) << out;
    // With the size checked above these four lines and one line break fill the output: 37 + 37 +
    // 36 + 34 + 1 = 145 characters. That leaves no room for a repeated line or a heading.
    for (const std::string& line : {rivers, rivcopy, desert, descopy})
        EXPECT_NE(out.find(line), std::string::npos) << out;
    // Dunes02 has the desert map's title but other bytes, so a grouping by title would list it
    // here.
    EXPECT_EQ(out.find(kDunesCode), std::string::npos) << "a map of its own is no duplicate";
    EXPECT_NE(out.find("\n\n"), std::string::npos) << out;
}

TEST_F(CodesCommands, AMapReplacedGetsItsNewCodeAndTheCacheStaysInTheMapFolder) {
    AddMaps({kRivers});
    SetFolders();
    EXPECT_EQ(Lines(RunCli({"list", "--codes"}).out),
              std::string(kRiversCode) + "  " + kRivers.Entry() + "\n");
    // The .ini shrinks from 43 to 40 bytes, as "Dune Sea" is three characters shorter than "Twin
    // Rivers". The .bin stays at 21 bytes with other contents. The first list has run by now, so
    // an answer kept from it would show the old code.
    AddCopy(kRivers.base, kDunes);  // other bytes of another size under the same name
    EXPECT_EQ(Lines(RunCli({"list", "--codes"}).out), std::string(kDunesCode) + "  rivers1  :  Dune Sea\n");
    // The cache's name is only known by its beginning, so the folder is searched for that prefix.
    const std::vector<std::string> names = FolderNames(m_maps);
    EXPECT_NE(std::find_if(names.begin(), names.end(),
                           [](const std::string& name) { return name.rfind(".pellorin-codes-", 0) == 0; }),
              names.end())
        << "no code cache in the map folder";
}

}  // namespace
