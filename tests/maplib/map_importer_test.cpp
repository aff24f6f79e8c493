// Importing maps from archives and loose files into the map folder: pairs, names, refusals,
// existing maps and the question before a replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "maplib/import/import_record.h"
#include "maplib/import/map_importer.h"
#include "maplib/platform/platform.h"
#include "tests/maplib/test_support.h"
#include "tests/maplib/zip_builder.h"

namespace {

using Files = std::map<std::string, std::string>;  // file name in the map folder: its bytes

std::string Ini(const std::string& title) { return "[Basic]\r\nName=" + title + "\r\n"; }
// The explicit 8 keeps the zero byte, where a plain string literal would end. The carriage return,
// line feed and 0x1A are bytes that Windows text mode alters or stops at, so a file not handled as
// binary would come out different. The seed tells maps apart, and the run of 500 equal bytes gives
// deflate something to shrink.
std::string Bin(const std::string& seed) {
    return std::string("BIN\0\r\n\x1A\xFF", 8) + seed + std::string(500, 'b');
}

// The two members of one map in an archive folder ("" for the top).
std::vector<ZipEntrySpec> Pair(const std::string& folder, const std::string& ini, const std::string& bin) {
    // Each member's contents are seeded with its own file name, without the folder: Pair("v1/",
    // "twin.ini", "twin.bin") holds Ini("twin.ini") and Bin("twin.bin"). The folder is put in
    // front unchanged and has to bring its own separator, which also lets a row pass "../../" or
    // "C:".
    return {Entry(folder + ini, Ini(ini)), Entry(folder + bin, Bin(bin))};
}

// Keeps the order of the parts, which becomes the order of the members handed to the archive and
// so decides the order in which imports and refusals are expected.
std::vector<ZipEntrySpec> Join(std::initializer_list<std::vector<ZipEntrySpec>> parts) {
    std::vector<ZipEntrySpec> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Tests write archives or loose files into m_downloads, import them into m_maps and compare that
// folder as a whole. The two are separate, so a source written to m_downloads cannot show up among
// the results.
class ImporterTest : public testing::Test {
protected:
    std::string MapDir() const { return m_maps.path(); }

    std::string WriteArchive(const std::string& name, const std::vector<ZipEntrySpec>& entries,
                             const ZipLayoutSpec& layout = {}) {
        const std::string path = m_downloads / name;
        WriteFile(path, BuildZip(entries, layout));
        return path;
    }

    // Gives the same answer to every question and records the names asked about. m_questions is
    // emptied first, so after the call it tells of this import alone; the default answer is No.
    MapImporter::Result Import(const std::vector<std::string>& paths, bool answer = false) {
        m_questions.clear();
        return MapImporter::Import(paths, MapDir(), [this, answer](const std::string& name) {
            m_questions.push_back(name);
            return answer;
        });
    }

    // The map folder holds exactly these files (and the lock of imports, which stays), names in
    // their own case and in the ANSI code page
    // (as the system's own listing gives them; the standard library's lists UTF-8 on Windows).
    void ExpectMapFolder(const Files& files) {
        std::vector<std::string> names;
        platform::FolderListing listing(MapDir(), "");
        for (std::string name; listing.Next(name);) {
            if (name != "." && name != ".." && name != MapImporter::kLockFileName) names.push_back(name);
        }
        // The system may list files in any order, so the names are sorted by std::string
        // comparison, the order in which the std::map of expected files is already walked:
        // "MIXED.bin" comes before "Mixed.INI".
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected;
        for (const auto& [name, bytes] : files) expected.push_back(name);
        EXPECT_EQ(names, expected);
        for (const auto& [name, bytes] : files)
            EXPECT_EQ(ReadFile(platform::JoinPath(MapDir(), name)), bytes) << name;
    }

    TempDir m_downloads;
    TempDir m_maps;
    std::vector<std::string> m_questions;
};

// imported and refusals are compared in order, while files is a map and says nothing about order.
// A row with refusals still lists the maps that came through, since one refused map does not stop
// the others.
struct ArchiveCase {
    const char* what;
    std::vector<ZipEntrySpec> entries;
    std::vector<std::string> imported;
    Files files;
    // Expected refusals; "%Z" stands for the archive's path.
    std::vector<std::string> refusals;
    ZipLayoutSpec layout = {};
};

// Each pass searches from the start again, so all places are filled, and the loop ends because an
// archive path without "%Z" adds no new ones. Text without the mark comes back as it is.
std::string WithArchive(const std::string& text, const std::string& archive) {
    std::string filled = text;
    for (std::size_t at; (at = filled.find("%Z")) != std::string::npos;) filled.replace(at, 2, archive);
    return filled;
}

// Each row runs one archive against an emptied map folder, and the result lists, the questions and
// the files on disk are all checked, so a refusal that still left a file behind would fail.
TEST_F(ImporterTest, ImportsThePairsOfAnArchive) {
    // Base names come from the .ini and extensions from each member: Desert.ini with DESERT.Bin
    // gives Desert.ini and Desert.Bin. Flag 0x0800 marks a name as UTF-8; others are read as
    // CP437, where 0x82 is the letter that the ANSI code page keeps at 0xE9. The big row declares
    // 3 GiB and 1.5 GiB, each under the limit but 4.5 GiB together. The edge row claims 1 MiB for
    // a 17-byte .ini, more than deflate can pack into so few bytes, so the sizes alone show the
    // damage.
    const ArchiveCase cases[] = {
        {"a subfolder, a readme and upper-case names",
         Join({Pair("Canyon Pack/", "CANYON.INI", "CANYON.BIN"),
               {Entry("Canyon Pack/readme.txt", "read me"), Entry("preview.png", "png")}}),
         {"CANYON"},
         {{"CANYON.BIN", Bin("CANYON.BIN")}, {"CANYON.INI", Ini("CANYON.INI")}},
         {}},
        {"deep, the folder and the names differing in case; written under the .ini's name",
         {Entry("a/b/C/Desert.ini", Ini("d")), Entry("A/B/c/DESERT.Bin", Bin("d"), 0)},
         {"Desert"},
         {{"Desert.Bin", Bin("d")}, {"Desert.ini", Ini("d")}},
         {}},
        {"several pairs in archive order, backslashes from a Windows tool",
         Join({Pair("maps\\", "river.ini", "river.bin"), Pair("", "hill.ini", "hill.bin")}),
         {"river", "hill"},
         {{"hill.bin", Bin("hill.bin")},
          {"hill.ini", Ini("hill.ini")},
          {"river.bin", Bin("river.bin")},
          {"river.ini", Ini("river.ini")}},
         {}},
        {"streamed zip64 members after a self-extractor",
         {With(Entry("z.ini", Ini("z")), [](ZipEntrySpec& e) { e.zip64 = e.streamed = true; }),
          With(Entry("z.bin", Bin("z")), [](ZipEntrySpec& e) { e.zip64 = e.streamed = true; })},
         {"z"},
         {{"z.bin", Bin("z")}, {"z.ini", Ini("z")}},
         {},
         {"MZ\x90 stub", "comment", true, {}}},
        {"CP437 and UTF-8 names in the ANSI code page",
         {Entry("caf\x82.ini", Ini("c")), Entry("caf\x82.bin", Bin("c")),
          With(Entry("\xC3\xBC"
                     "ber.ini",
                     Ini("u")),
               [](ZipEntrySpec& e) { e.flags = 0x0800; }),
          With(Entry("\xC3\xBC"
                     "ber.bin",
                     Bin("u")),
               [](ZipEntrySpec& e) { e.flags = 0x0800; })},
         {"caf\xE9",
          "\xFC"
          "ber"},
         {{"caf\xE9.bin", Bin("c")},
          {"caf\xE9.ini", Ini("c")},
          {"\xFC"
           "ber.bin",
           Bin("u")},
          {"\xFC"
           "ber.ini",
           Ini("u")}},
         {}},
        {"no pair: the two files in different folders",
         {Entry("a/x.ini", Ini("x")), Entry("b/x.bin", Bin("x")), Entry("readme.txt", "r")},
         {},
         {},
         {"%Z holds no map: no .ini and .bin file of the same name in the same folder."}},
        {"two pairs landing on one name are refused, the others import",
         Join({Pair("v1/", "twin.ini", "twin.bin"), Pair("v2/", "TWIN.ini", "TWIN.bin"),
               Pair("", "solo.ini", "solo.bin")}),
         {"solo"},
         {{"solo.bin", Bin("solo.bin")}, {"solo.ini", Ini("solo.ini")}},
         {"The map twin was not imported from %Z: the archive holds more than one map of that name.",
          "The map TWIN was not imported from %Z: the archive holds more than one map of that name."}},
        {"the same names twice in one folder",
         Join({Pair("", "dup.ini", "dup.bin"), {Entry("DUP.INI", Ini("other"))}}),
         {},
         {},
         {MapImporter::Text(MapImporter::kSameNameText, {"dup", "%Z"})}},
        {"names the list leaves out",
         Join({Pair("", "E1L1maze.ini", "E1L1maze.bin"), Pair("x/", "e1l1.ini", "e1l1.bin"),
               Pair("", "xe1l1.ini", "xe1l1.bin")}),
         {"xe1l1"},
         {{"xe1l1.bin", Bin("xe1l1.bin")}, {"xe1l1.ini", Ini("xe1l1.ini")}},
         {"The map E1L1maze was not imported: the list leaves out maps whose names begin with e1l1.",
          MapImporter::Text(MapImporter::kHiddenNameText, {"e1l1"})}},
        {"names Windows refuses",
         Join({Pair("", "CON.ini", "CON.bin"), Pair("", "com1.x.ini", "com1.x.bin"),
               Pair("", "Lpt9 .ini", "Lpt9 .bin"), Pair("", "dot..ini", "dot..bin"),
               Pair("", "space .ini", "space .bin"), Pair("", "a<b.ini", "a<b.bin"),
               Pair("", "q?.ini", "q?.bin"), Pair("", "tab\t.ini", "tab\t.bin"),
               Pair("", "pipe|.ini", "pipe|.bin"), Pair("", ".ini", ".bin"),
               Pair("", "com10.ini", "com10.bin")}),
         {"com10"},
         {{"com10.bin", Bin("com10.bin")}, {"com10.ini", Ini("com10.ini")}},
         {"The map CON was not imported: its name cannot be the name of a Windows file.",
          MapImporter::Text(MapImporter::kInvalidNameText, {"com1.x"}),
          MapImporter::Text(MapImporter::kInvalidNameText, {"Lpt9 "}),
          MapImporter::Text(MapImporter::kInvalidNameText, {"dot."}),
          MapImporter::Text(MapImporter::kInvalidNameText, {"space "}),
          MapImporter::Text(MapImporter::kInvalidNameText, {"a<b"}),
          MapImporter::Text(MapImporter::kInvalidNameText, {"q?"}),
          MapImporter::Text(MapImporter::kInvalidNameText, {"tab\t"}),
          MapImporter::Text(MapImporter::kInvalidNameText, {"pipe|"}),
          MapImporter::Text(MapImporter::kInvalidNameText, {".ini"})}},
        {"names the ANSI code page cannot hold",
         {With(Entry("\xE6\x97\xA5.ini", Ini("j")), [](ZipEntrySpec& e) { e.flags = 0x0800; }),
          With(Entry("\xE6\x97\xA5.bin", Bin("j")), [](ZipEntrySpec& e) { e.flags = 0x0800; }),
          Entry("\xC9\xCD.ini", Ini("box")), Entry("\xC9\xCD.bin", Bin("box")),
          With(Entry("bad\xFF.ini", Ini("b")), [](ZipEntrySpec& e) { e.flags = 0x0800; }),
          With(Entry("bad\xFF.bin", Bin("b")), [](ZipEntrySpec& e) { e.flags = 0x0800; })},
         {},
         {},
         {"The map ? was not imported: its name has characters that this system's code page cannot hold.",
          MapImporter::Text(MapImporter::kNotAnsiNameText, {"??"}),
          MapImporter::Text(MapImporter::kNotAnsiNameText, {"bad\xFF"})}},
        {"paths that point outside the archive",
         Join({Pair("../../", "evil.ini", "evil.bin"), Pair("/", "abs.ini", "abs.bin"),
               Pair("C:", "drive.ini", "drive.bin"), Pair("\\", "lead.ini", "lead.bin"),
               Pair("ok\\..\\..\\", "up.ini", "up.bin")}),
         {},
         {},
         {"The map evil was not imported from %Z: its path ../../evil.ini points outside the archive.",
          MapImporter::Text(MapImporter::kOutsidePathText, {"abs", "%Z", "/abs.ini"}),
          MapImporter::Text(MapImporter::kOutsidePathText, {"C:drive", "%Z", "C:drive.ini"}),
          MapImporter::Text(MapImporter::kOutsidePathText, {"lead", "%Z", "\\lead.ini"}),
          MapImporter::Text(MapImporter::kOutsidePathText, {"up", "%Z", "ok\\..\\..\\up.ini"})}},
        {"members that cannot be read, beside a good pair",
         {Entry("good.ini", Ini("g")), Entry("good.bin", Bin("g")), Entry("lock.ini", Ini("l")),
          With(Entry("lock.bin", Bin("l")), [](ZipEntrySpec& e) { e.flags = 1; }),
          Entry("lzma.ini", Ini("m"), 14), Entry("lzma.bin", Bin("m")), Entry("link.ini", Ini("k")),
          With(Entry("link.bin", "/etc/passwd", 0),
               [](ZipEntrySpec& e) { e.externalAttributes = 0120777u << 16; }),
          With(Entry("crc.ini", Ini("c")), [](ZipEntrySpec& e) { e.crc = 1; }), Entry("crc.bin", Bin("c")),
          Entry("readme.txt", "any method at all", 12)},
         {"good"},
         {{"good.bin", Bin("g")}, {"good.ini", Ini("g")}},
         {"The map lock was not imported: lock.bin in %Z is encrypted.",
          "The map lzma was not imported: lzma.ini in %Z is compressed with LZMA, and only stored and "
          "deflated files can "
          "be read.",
          "The map link was not imported: link.bin in %Z is a link, not a file.",
          "The map crc was not imported: crc.ini in %Z is damaged (its CRC-32 does not match its data)."}},
        {"a pair declared above 4 GiB is refused before inflating",
         {With(Entry("big.ini", Ini("b")), [](ZipEntrySpec& e) { e.size = std::uint64_t{3} << 30; }),
          With(Entry("big.bin", Bin("b")), [](ZipEntrySpec& e) { e.size = std::uint64_t{3} << 29; })},
         {},
         {},
         {"The map big was not imported from %Z: it would unpack to more than 4 GiB."}},
        {"a pair declared larger than its data can inflate to is found damaged",
         {With(Entry("edge.ini", Ini("e")), [](ZipEntrySpec& e) { e.size = 1u << 20; }),
          With(Entry("edge.bin", Bin("e")), [](ZipEntrySpec& e) { e.size = 1u << 20; })},
         {},
         {},
         {MapImporter::Text(MapImporter::kDamagedMemberText,
                            {"edge", "edge.ini", "%Z", "its sizes disagree"})}},
    };
    for (const ArchiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Maps left by the row before could raise the replace question or appear in the listing.
        EmptyFolder(MapDir());
        const std::string archive = WriteArchive("download.zip", c.entries, c.layout);
        const MapImporter::Result result = Import({archive});
        // Order counts: the row with river before hill expects that order, although the sorted
        // folder listing has them the other way round.
        EXPECT_EQ(result.importedBases, c.imported);
        std::vector<std::string> refusals;
        for (const std::string& text : c.refusals) refusals.push_back(WithArchive(text, archive));
        EXPECT_EQ(result.refusals, refusals);
        // The folder was empty before the import, so no map could be kept and there was nothing to
        // ask about.
        EXPECT_TRUE(result.keptBases.empty());
        EXPECT_TRUE(m_questions.empty());
        ExpectMapFolder(c.files);
    }
}

TEST_F(ImporterTest, NothingLeavesTheMapFolder) {
    const std::string archive = WriteArchive(
        "slip.zip", Join({Pair("..\\..\\", "evil.ini", "evil.bin"), Pair("../", "evil2.ini", "evil2.bin")}));
    Import({archive});
    ExpectMapFolder({});
    // Cuts off the last path component. "../evil2.ini" joined to the map folder as it stands would
    // land in this parent folder.
    const std::string parent = MapDir().substr(0, MapDir().find_last_of("/\\"));
    for (const char* name : {"evil.ini", "evil.bin", "evil2.ini"}) {
        EXPECT_FALSE(platform::FileExists(platform::JoinPath(parent, name))) << name;
    }
}

struct BrokenArchiveCase {
    const char* what;
    std::string bytes;
    std::string refusal;  // "%Z" stands for the archive's path
};

TEST_F(ImporterTest, RefusesArchivesItCannotRead) {
    const std::string good = BuildZip(Pair("", "m.ini", "m.bin"));
    // A zip ends with its end-of-directory record, 22 bytes when there is no comment. Cutting 30
    // bytes takes that record away, so the reader finds no directory even though the member data
    // at the front is whole. An empty archive is readable and is refused only for holding no pair.
    const BrokenArchiveCase cases[] = {
        {"not an archive", "PK but not really",
         "%Z was not imported: it is not a readable zip archive (no zip directory was found)."},
        {"cut short", good.substr(0, good.size() - 30),
         MapImporter::Text(MapImporter::kBrokenArchiveText, {"%Z", "no zip directory was found"})},
        {"empty archive", BuildZip({}), MapImporter::Text(MapImporter::kNoPairText, {"%Z"})},
    };
    for (const BrokenArchiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_downloads / "broken.zip";
        WriteFile(path, c.bytes);
        const MapImporter::Result result = Import({path});
        EXPECT_EQ(result.refusals, std::vector<std::string>{WithArchive(c.refusal, path)});
        EXPECT_TRUE(result.importedBases.empty());
        ExpectMapFolder({});
    }
}

// Naming either file of a pair is enough; the importer looks for the partner in the same folder.
TEST_F(ImporterTest, ImportsLoosePairsFromTheirFolder) {
    MakeFolder(m_downloads / "loose");
    const std::string folder = m_downloads / "loose";
    WriteFile(platform::JoinPath(folder, "Oasis.ini"), Ini("oasis"));
    WriteFile(platform::JoinPath(folder, "Oasis.bin"), Bin("oasis"));
    // Partners match without regard to case, also on a file system that tells cases apart. Each
    // loose file keeps its own name, MIXED.bin beside Mixed.INI, and the reported base follows the
    // .ini.
    WriteFile(platform::JoinPath(folder, "Mixed.INI"), Ini("mixed"));
    WriteFile(platform::JoinPath(folder, "MIXED.bin"), Bin("mixed"));
    WriteFile(platform::JoinPath(folder, "lonely.ini"), Ini("lonely"));
    WriteFile(platform::JoinPath(folder, "orphan.bin"), Bin("orphan"));
    WriteFile(platform::JoinPath(folder, "e1l1x.ini"), Ini("hidden"));
    WriteFile(platform::JoinPath(folder, "e1l1x.bin"), Bin("hidden"));
    WriteFile(platform::JoinPath(folder, "notes.txt"), "notes");
    // Never written, so reading it fails with the system's file-not-found text.
    const std::string missing = platform::JoinPath(folder, "gone.zip");
    // Oasis is named by both of its files but is expected once among the imports. Mixed is named
    // by its .bin alone. The order of this list is the order of the results, so the refusals
    // follow paths[3], [4], [5], [6] and the missing file in turn.
    const std::vector<std::string> paths = {
        platform::JoinPath(folder, "Oasis.bin"),  platform::JoinPath(folder, "Oasis.ini"),
        platform::JoinPath(folder, "MIXED.bin"),  platform::JoinPath(folder, "lonely.ini"),
        platform::JoinPath(folder, "orphan.bin"), platform::JoinPath(folder, "e1l1x.ini"),
        platform::JoinPath(folder, "notes.txt"),  missing,
    };
    std::vector<std::string> progress;
    // Called directly because the fixture's Import() passes no progress callback. The answer No
    // does not matter: the map folder starts empty, so no question is due.
    const MapImporter::Result result = MapImporter::Import(
        paths, MapDir(), [](const std::string&) { return false; },
        [&](std::size_t index, std::size_t count, const std::string& path) {
            progress.push_back(std::to_string(index) + "/" + std::to_string(count) + " " + path);
        });
    EXPECT_EQ(result.importedBases, (std::vector<std::string>{"Oasis", "Mixed"}));
    // A lone .ini lacks its .bin and a lone .bin its .ini; the text names the absent file. The
    // other three fail for their name, their type and a failed read.
    EXPECT_EQ(
        result.refusals,
        (std::vector<std::string>{
            paths[3] + " was not imported: its map has no lonely.bin file beside it.",
            MapImporter::Text(MapImporter::kMissingPartnerText, {paths[4], "orphan.ini"}),
            MapImporter::Text(MapImporter::kHiddenNameText, {"e1l1x"}),
            paths[6] +
                " was not imported: only .zip archives and the .ini and .bin files of maps can be imported.",
            MapImporter::Text(MapImporter::kUnreadableText, {missing, SystemText(kFileNotFound)}),
        }));
    ExpectMapFolder({{"MIXED.bin", Bin("mixed")},
                     {"Mixed.INI", Ini("mixed")},
                     {"Oasis.bin", Bin("oasis")},
                     {"Oasis.ini", Ini("oasis")}});
    // A fatal check, since progress[7] below would read past the end of a shorter list. Every path
    // is announced once, also those that are refused and the second file of Oasis.
    ASSERT_EQ(progress.size(), paths.size());
    EXPECT_EQ(progress[0], "0/8 " + paths[0]);
    EXPECT_EQ(progress[7], "7/8 " + missing);
}

// What happens to a map already in the folder: same bytes stay without a question; other bytes
// are replaced only on Yes; the question names the map.
struct ExistingCase {
    const char* what;
    // before and after are the whole contents of the map folder around one import; the map ends up
    // in imported or in kept, not in both.
    Files before;
    // Used only if a question comes; the row with the same bytes says No to show that the import
    // does not depend on it.
    bool answer;
    std::vector<std::string> questions, imported, kept;
    Files after;
};

TEST_F(ImporterTest, AsksBeforeReplacingAMapWithOtherBytes) {
    // Has to match what Pair() puts into the archive, which seeds contents with the full file
    // names; "older" gives other bytes under the same names.
    const Files same = {{"dune.bin", Bin("dune.bin")}, {"dune.ini", Ini("dune.ini")}};
    const Files other = {{"dune.bin", Bin("older")}, {"dune.ini", Ini("older")}};
    // Half a map counts as an existing one with other contents: Yes replaces the .ini and adds the
    // .bin, No leaves the .ini as it was.
    const Files iniOnly = {{"dune.ini", Ini("older")}};
    const ExistingCase cases[] = {
        {"same bytes", same, false, {}, {"dune"}, {}, same},
        {"other bytes, No", other, false, {"dune"}, {}, {"dune"}, other},
        {"other bytes, Yes", other, true, {"dune"}, {"dune"}, {}, same},
        {"only the .ini there, Yes", iniOnly, true, {"dune"}, {"dune"}, {}, same},
        {"only the .ini there, No", iniOnly, false, {"dune"}, {}, {"dune"}, iniOnly},
    };
    const std::string archive = WriteArchive("dune.zip", Pair("", "dune.ini", "dune.bin"));
    for (const ExistingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolder(MapDir());
        for (const auto& [name, bytes] : c.before) WriteFile(platform::JoinPath(MapDir(), name), bytes);
        const MapImporter::Result result = Import({archive}, c.answer);
        EXPECT_EQ(m_questions, c.questions);
        EXPECT_EQ(result.importedBases, c.imported);
        EXPECT_EQ(result.keptBases, c.kept);
        EXPECT_TRUE(result.refusals.empty());
        ExpectMapFolder(c.after);
    }
    EXPECT_EQ(MapImporter::ReplaceQuestionText("dune"),
              "A map named dune is already in your map folder, with other contents.\r\nReplace it?");
}

// Source and target are the same files, so a copy that emptied the target first would lose the
// map. The bytes are the same too, hence no question, and the map is still reported as imported.
TEST_F(ImporterTest, AMapFromTheMapFolderItselfIsLeftAlone) {
    WriteFile(m_maps / "home.ini", Ini("home"));
    WriteFile(m_maps / "home.bin", Bin("home"));
    const MapImporter::Result result = Import({m_maps / "home.ini"});
    EXPECT_EQ(result.importedBases, std::vector<std::string>{"home"});
    EXPECT_TRUE(m_questions.empty());
    ExpectMapFolder({{"home.bin", Bin("home")}, {"home.ini", Ini("home")}});
}

TEST_F(ImporterTest, WithoutAMapFolderNothingHappens) {
    const std::string archive = WriteArchive("m.zip", Pair("", "m.ini", "m.bin"));
    // The callback is empty, as no question is expected. The refusal speaks for the whole call and
    // names no archive.
    const MapImporter::Result result = MapImporter::Import({archive}, "", {});
    EXPECT_EQ(result.refusals,
              std::vector<std::string>{"Dude! You need to set the directory where your .maps "
                                       "are\r\nClick the Settings button."});
    EXPECT_TRUE(result.importedBases.empty());
}

TEST_F(ImporterTest, AFailedWriteNamesTheMapAndLeavesNothing) {
    const std::string archive = WriteArchive("m.zip", Pair("", "m.ini", "m.bin"));
    // Only named, never created, so the import gets as far as writing and fails there with the
    // system's path-not-found text.
    const std::string missingFolder = m_maps / "not-there";
    const MapImporter::Result result = MapImporter::Import({archive}, missingFolder, {});
    EXPECT_EQ(result.refusals, std::vector<std::string>{MapImporter::Text(MapImporter::kWriteFailedText,
                                                                          {"m", SystemText(kPathNotFound)})});
    EXPECT_TRUE(result.importedBases.empty());
    // Lists the parent of the missing folder: the importer must not have created that folder or
    // left a file beside it.
    ExpectMapFolder({});
}

}  // namespace
