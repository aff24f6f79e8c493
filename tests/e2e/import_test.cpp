// Bringing downloaded maps in: archives and loose pairs named on the command line (as "Open
// with" starts the program) or dropped on the window. The maps land in the map folder, the list
// shows them with the first one selected so that OK installs it; refusals come in one box.
#include <algorithm>

#include "maplib/import/map_importer.h"
#include "tests/e2e/harness/shell_drop.h"
#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/harness/zip_writer.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

// Runs the real program against map folders and downloads made on the spot, and checks the list,
// the selection, the boxes and the files that result. Paths reach it on the command line through
// Launch or as a posted drop through DropFilesOn. The fixture's m_maps is the expected content of
// the list, which the tests and ExpectImportedAndSelected keep in step with what the program
// should have done. Except where the lack of a map folder is the point, maps and settings are in
// place before Launch.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string ReplaceQuestion(const std::string& name) {
    return "A map named " + name + " is already in your map folder, with other contents.\r\nReplace it?";
}

// The members of an archive that holds the map in a subfolder, beside a readme and a picture.
std::vector<ZipMember> PackOf(const MapFiles& map, const std::string& folder) {
    // The pair is split by the picture and has upper-case extensions, so finding it may depend
    // neither on neighbouring members nor on case.
    return {{folder + "/README.TXT", "Unpack into your map folder.\r\n"},
            {folder + "/" + map.base + ".INI", map.iniBytes},
            {folder + "/Preview.bmp", "BM not really a picture"},
            {folder + "/" + map.base + ".BIN", map.binBytes}};
}

// GoogleTest builds a new fixture for each test, so downloads and expectations are not carried
// from one test to the next.
class ImportTest : public PellorinTest {
protected:
    // The space in the folder's name makes every download path need its quotes on a command line.
    ImportTest() : m_downloads(m_root.MakeSubfolder("My Downloads")) {}

    // A failed write is recorded as a test failure, but the path is still returned: an ASSERT
    // cannot be used in a function that returns a value.
    std::string Download(const std::string& name, const std::string& bytes) {
        const std::string path = m_downloads + "\\" + name;
        EXPECT_TRUE(WriteFileBytes(path, bytes)) << path;
        return path;
    }
    // The .ini comes first and the .bin second; callers index the result by that order.
    std::vector<std::string> DownloadPair(const MapFiles& map) {
        return {Download(map.base + ".ini", map.iniBytes), Download(map.base + ".bin", map.binBytes)};
    }

    // The names in the map folder but the lock of imports (which stays), lower-cased and sorted.
    std::vector<std::string> MapFolderNames() const {
        std::vector<std::string> names;
        for (std::string name : ListFolder(m_mapDir, "*")) {
            // Subfolders stay in the result, so a folder unpacked from an archive would show up in
            // the comparisons.
            if (name == "." || name == ".." || name == MapImporter::kLockFileName) continue;
            CharLowerBuffA(name.data(), static_cast<DWORD>(name.size()));
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The counterpart of MapFolderNames, lower-cased and sorted the same way so that the two
    // compare with ==. CANYON9 gives canyon9.bin and canyon9.ini.
    std::vector<std::string> NamesOfPairs(const std::vector<MapFiles>& maps) const {
        std::vector<std::string> names;
        for (const MapFiles& map : maps) {
            std::string base = map.base;
            CharLowerBuffA(base.data(), static_cast<DWORD>(base.size()));
            names.push_back(base + ".bin");
            names.push_back(base + ".ini");
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The map's two files are in the map folder with its bytes.
    void ExpectInMapFolder(const MapFiles& map) const {
        EXPECT_EQ(ReadFileBytes(m_mapDir + "\\" + map.base + ".ini"), map.iniBytes) << map.base;
        EXPECT_EQ(ReadFileBytes(m_mapDir + "\\" + map.base + ".bin"), map.binBytes) << map.base;
    }

    // The imported map is listed, selected and shown in the label, as after a click on it.
    void ExpectImportedAndSelected(const MapFiles& map) {
        // Adds the map to the expectations itself, so the caller must not have added it; any other
        // map imported along with it must be in m_maps already.
        m_maps.push_back(map);
        std::vector<std::string> entries;
        const int rows = static_cast<int>(m_maps.size());
        // The list may change between counting and reading, so both must agree with the expected
        // number; the entries of that last reading are used below.
        if (!WaitUntil(
                [&] { return ListCount() == rows && (entries = ListedEntries()).size() == m_maps.size(); })) {
            // An open box often tells why the map did not arrive, so its text goes into the
            // failure.
            const std::optional<MessageBoxView> box = FindMessageBox(m_app->Id(), kAppName);
            // FAIL leaves only this helper; the test that called it goes on.
            FAIL() << "the list does not show the imported map"
                   << (box ? "; the program says: " + box->text : "");
        }
        // For a missing entry the row is entries.size(), one past the last: with 4 entries it is
        // 4, while rows run from 0 to 3, so the wait below fails.
        const int row =
            static_cast<int>(std::find(entries.begin(), entries.end(), map.Entry()) - entries.begin());
        EXPECT_TRUE(WaitUntil([&] { return ListSelection() == row; }, 5000))
            << map.Entry() << " is not selected";
        ExpectLabelShows(kSelectedLabel, map.Entry());
        ExpectInMapFolder(map);
    }

    // One exclamation box whose text names each of the files or maps.
    void ExpectRefusalNaming(const std::vector<std::string>& names) {
        // The assertion ends the helper when no box came, before box is dereferenced.
        const std::optional<MessageBoxView> box = WaitForMessageBox(m_app->Id(), kAppName, 10000);
        ASSERT_TRUE(box.has_value()) << "no refusal came up";
        for (const std::string& name : names)
            EXPECT_NE(box->text.find(name), std::string::npos)
                << "the refusal does not name " << name << ":\n"
                << box->text;
        EXPECT_STREQ(IconName(box->icon), IconName(BoxIcon::Exclamation));
        EXPECT_EQ(box->buttons, std::vector<std::string>{"OK"});
        // Closes the box so that it is not still open during the caller's next checks.
        Answer(*box, "OK");
    }

    // Kept apart from the map folder, so that a download never counts among MapFolderNames.
    std::string m_downloads;
};

using Import = ImportTest;

TEST_F(Import, AnArchiveNamedOnTheCommandLineIsListedSelectedAndInstalledByOk) {
    AddStandardMaps(3);
    StoreFolders();
    const MapFiles canyon = MakeMap("CANYON9", "Deep Canyon");
    const std::string zip = Download("canyon pack.zip", StoredZip(PackOf(canyon, "Canyon Pack")));
    // Copied now because ExpectImportedAndSelected adds the imported map to m_maps.
    const std::vector<MapFiles> before = m_maps;
    Launch(Quoted(zip));
    ExpectImportedAndSelected(canyon);
    std::vector<MapFiles> after = before;
    after.push_back(canyon);
    // The whole folder is compared: three maps and the new one make 8 names, and a readme, a
    // picture or a subfolder would be a ninth.
    EXPECT_EQ(MapFolderNames(), NamesOfPairs(after)) << "the pair only, flat, with no readme or picture";

    // No row is clicked first, so the installation shows that the import's own selection is what
    // OK acts on.
    ClickControl(kOkButton);
    ExpectInstalled(canyon);
    EXPECT_TRUE(WaitUntilClosed());
}

TEST_F(Import, ALoosePairNamedOnTheCommandLineIsCopied) {
    AddStandardMaps(2);
    StoreFolders();
    const MapFiles forest = MakeMap("Forest8", "Deep Wood");
    const std::vector<std::string> pair = DownloadPair(forest);
    Launch(Quoted(pair[0]) + " " + Quoted(pair[1]));
    ExpectImportedAndSelected(forest);
    // Both files must still be there with their bytes: the import copies and does not move.
    EXPECT_EQ(ReadFileBytes(pair[0]), forest.iniBytes) << "the download stays where it was";
    EXPECT_EQ(ReadFileBytes(pair[1]), forest.binBytes);
}

TEST_F(Import, ABrokenArchiveIsRefusedByNameAndWritesNothing) {
    AddStandardMaps(2);
    StoreFolders();
    const std::string whole = StoredZip(PackOf(MakeMap("BROKEN1", "Never"), "pack"));
    std::string changed = whole;
    // The 7 skips "Source=" and reaches the B, which becomes b. Lengths and offsets stay as they
    // were, so only the checksum can give the change away. The map's .ini must contain this text
    // for find to succeed.
    changed[changed.find("Source=BROKEN1") + 7] ^= 0x20;  // the member's data no longer fits its CRC-32
    // The half file lacks the end record, which StoredZip writes last; the changed one has all its
    // records but a wrong checksum; the third has a member's signature and no member.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut in half.zip", whole.substr(0, whole.size() / 2)},
        {"wrong crc.zip", changed},
        {"not a zip.zip", "PK\x03\x04 but nothing after it"},
    };
    // Taken once before all cases, so something left behind by one case also fails those after it.
    const std::vector<std::string> folderBefore = MapFolderNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets go of the previous case's program before the next one starts.
        m_app.reset();
        Launch(Quoted(Download(c.name, c.bytes)));
        ExpectRefusalNaming({c.name});
        EXPECT_EQ(MapFolderNames(), folderBefore);
        // The two standard maps and nothing more.
        EXPECT_EQ(ListCount(), 2);
        ExpectLabelShows(kSelectedLabel, "");
        EXPECT_TRUE(m_app->IsRunning());
    }
}

TEST_F(Import, NamesThatClimbOutOfTheArchiveNeverLeaveTheMapFolder) {
    // The map folder two levels down, so that ..\..\ is still inside the test's own folder.
    m_mapDir = m_root.MakeSubfolder("deep") + "\\maps";
    ASSERT_TRUE(CreateDirectoryA(m_mapDir.c_str(), nullptr));
    AddStandardMaps(2);
    StoreFolders();
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::vector<std::string> outside = {m_root.Path() + "\\deep", m_root.Path(), temp, "C:\\"};
    const std::vector<std::string> climbs = {"..\\..\\", "../../../", "C:\\", "\\"};
    std::vector<ZipMember> members;
    std::vector<std::string> evilNames;
    for (size_t i = 0; i < climbs.size(); ++i) {
        // Each way of climbing has its own map, evil1 to evil4, so a file found outside tells
        // which name got through.
        const MapFiles evil = MakeMap("evil" + std::to_string(i + 1), "Escape");
        members.push_back({climbs[i] + evil.base + ".ini", evil.iniBytes});
        members.push_back({climbs[i] + evil.base + ".bin", evil.binBytes});
        evilNames.push_back(evil.base);
        for (const std::string& folder : outside)
            for (const char* extension : {".ini", ".bin"})
                DeleteFileA((folder + "\\" + evil.base + extension).c_str());
    }
    const MapFiles good = MakeMap("Rivers9", "Still Waters");
    // The sound pair stands after the climbing ones, so refusing those must not end the import.
    for (const ZipMember& member : PackOf(good, "good")) members.push_back(member);

    Launch(Quoted(Download("escape.zip", StoredZip(members))));
    std::vector<std::string> named = evilNames;
    named.push_back("escape.zip");
    // Comes before the list is checked because it also answers the box.
    ExpectRefusalNaming(named);
    for (const std::string& folder : outside)
        for (const std::string& base : evilNames)
            for (const char* extension : {".ini", ".bin"})
                EXPECT_FALSE(FileExists(folder + "\\" + base + extension))
                    << base << extension << " written into " << folder;
    // The archive's sound pair still comes in; nothing else does.
    ExpectImportedAndSelected(good);
    // By now m_maps holds the two standard maps and the good one, so a climbing map stored flat in
    // the map folder fails here too.
    EXPECT_EQ(MapFolderNames(), NamesOfPairs(m_maps));
}

// An import stopped while it replaced a map: the earlier files wait aside, the new ones under
// their staged names, and the record names them. The next start puts the earlier map back before
// the list is filled, and removes the rest.
TEST_F(Import, AnImportCutShortIsPutRightAtTheNextStart) {
    const MapFiles old = MakeMap("MARSH01", "Fen of Sorrows");
    AddMaps({old});
    AddStandardMaps(2);
    StoreFolders();
    const std::string record = m_mapDir + "\\.pellorin-import-record";
    std::string text = "Pellorin import record 1\nplacing\n";
    for (const char* extension : {".ini", ".bin"}) {
        const std::string target = old.base + extension;
        const std::string aside = target + ".5eed5eed5eed5eed.pellorin-kept";
        const std::string staged = target + ".0123456789abcdef.pellorin-import";
        // With both files renamed, no file of the map has its own name any more; unless the start
        // repairs this, only the two standard maps can be listed.
        ASSERT_TRUE(MoveFileA((m_mapDir + "\\" + target).c_str(), (m_mapDir + "\\" + aside).c_str()));
        ASSERT_TRUE(WriteFileBytes(m_mapDir + "\\" + staged, "new bytes"));
        // One tab-separated line for each file, with its final, staged and kept names; they must
        // match the files made above.
        text += target + "\t" + staged + "\t" + aside + "\t9\t1\n";
    }
    ASSERT_TRUE(WriteFileBytes(record, text));
    Launch();
    EXPECT_TRUE(WaitUntil([&] { return ListCount() == 3; })) << "the map set aside is not listed";
    ExpectInMapFolder(old);
    // The comparison also fails if the record, a staged file or a kept file is still there; only
    // the lock file is passed over.
    EXPECT_EQ(MapFolderNames(), NamesOfPairs(m_maps)) << "something of the import stayed";
}

TEST_F(Import, AMapOfTheSameNameIsReplacedOnlyWhenThePlayerSaysYes) {
    const MapFiles old = MakeMap("MARSH01", "Fen of Sorrows");
    const MapFiles fresh = MakeMap("MARSH01", "Fen Reborn");
    // The references bind to old and fresh, which outlive the table.
    const struct {
        const char* name;
        const MapFiles& inArchive;
        const char* answer;  // empty: no question comes
        const MapFiles& expected;
    } cases[] = {
        {"Yes replaces it", fresh, "Yes", fresh},
        {"No keeps the old one", fresh, "No", old},
        {"the same bytes: left alone without a question", old, "", old},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.reset();
        m_maps.clear();
        // Writes the old map again, as the first case has replaced it. It goes in first, which the
        // erase below relies on.
        AddMaps({old});
        AddStandardMaps(2);
        StoreFolders();
        Launch(Quoted(Download("marsh.zip", StoredZip(PackOf(c.inArchive, "Marsh")))));
        // The case without an answer goes straight on to the list.
        if (*c.answer != '\0')
            ExpectMessage(ReplaceQuestion("MARSH01"), BoxIcon::Question, {"Yes", "No"}, c.answer);
        if (std::string(c.answer) == "No") {
            ExpectLabelShows(kSelectedLabel, "");
            // A click is handled once the import has returned: nothing was refused, nothing changed.
            const std::vector<std::string> entries = ListedEntries();
            ClickRow(0);
            ExpectLabelShows(kSelectedLabel, entries[0]);
            EXPECT_EQ(FindMessageBox(m_app->Id(), kAppName), std::nullopt) << "keeping it is no refusal";
            // The old map and the two standard ones: declining adds no second copy.
            EXPECT_EQ(ListCount(), 3);
            ExpectInMapFolder(old);
        } else {
            // Takes out the old map, which ExpectImportedAndSelected puts back as c.expected;
            // otherwise it would wait for 4 rows where a replacement leaves 3.
            m_maps.erase(m_maps.begin());
            ExpectImportedAndSelected(c.expected);
        }
    }
}

using Drop = ImportTest;

TEST_F(Drop, FilesDroppedOnTheWindowAreImportedAndTheFirstSelected) {
    AddStandardMaps(2);
    StoreFolders();
    Launch();
    // The drop below is posted by the test's own library, which does not depend on this style,
    // while the shell offers files only to windows that have it; so it is checked by itself.
    EXPECT_NE(GetWindowLongA(m_hDialog, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0)
        << "the window does not take files from the shell";
    const MapFiles canyon = MakeMap("Canyon9", "Deep Canyon");
    const MapFiles forest = MakeMap("Forest8", "Deep Wood");
    // The archive is first of the three paths, so its map is the one that must end up selected.
    std::vector<std::string> dropped = {Download("canyon.zip", StoredZip(PackOf(canyon, "c")))};
    for (const std::string& path : DownloadPair(forest)) dropped.push_back(path);
    std::string error;
    ASSERT_TRUE(DropFilesOn(WindowsPath(PELLORIN_DROP_HOOK_DLL), m_hDialog, {60, 120}, dropped, &error))
        << error;
    // Added beforehand because the next call waits for the full count: two standard maps, the
    // forest and the canyon make 4 rows.
    m_maps.push_back(forest);
    ExpectImportedAndSelected(canyon);
    ExpectInMapFolder(forest);
}

TEST_F(Drop, TheRefusalsOfOneDropComeInOneBox) {
    AddStandardMaps(2);
    StoreFolders();
    Launch();
    // Only the .ini of this map is dropped, so the pair is incomplete.
    const MapFiles lone = MakeMap("Lonely1", "Half a Map");
    const std::vector<std::string> dropped = {Download("broken.zip", "PK\x05\x06 cut"),
                                              Download(lone.base + ".ini", lone.iniBytes)};
    const std::vector<std::string> folderBefore = MapFolderNames();
    std::string error;
    ASSERT_TRUE(DropFilesOn(WindowsPath(PELLORIN_DROP_HOOK_DLL), m_hDialog, {60, 120}, dropped, &error))
        << error;
    // Both names are looked for in the text of a single box, so a separate box for each refusal
    // would fail.
    ExpectRefusalNaming({"broken.zip", "Lonely1"});
    EXPECT_EQ(MapFolderNames(), folderBefore);
    EXPECT_EQ(ListCount(), 2);
}

TEST_F(Drop, WithoutAMapFolderTheDropAsksForTheSettings) {
    // No folders are stored before this start, so the program has no map folder to import into.
    Launch();
    const MapFiles forest = MakeMap("Forest8", "Deep Wood");
    std::string error;
    ASSERT_TRUE(
        DropFilesOn(WindowsPath(PELLORIN_DROP_HOOK_DLL), m_hDialog, {60, 120}, DownloadPair(forest), &error))
        << error;
    ExpectMessage(kNoMapsText, BoxIcon::Exclamation);
    // The drop ends with the message alone; the program must stay open.
    EXPECT_TRUE(m_app->IsRunning());
}

}  // namespace
}  // namespace e2e
