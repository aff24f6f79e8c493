// Publishing a map folder as an index: what it writes, what it leaves out, and a second run over
// the changed folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "maplib/codes/fingerprint.h"
#include "maplib/codes/map_code.h"
#include "maplib/index/index_reader.h"
#include "maplib/index/publisher.h"
#include "maplib/platform/platform.h"
#include "tests/maplib/test_support.h"

namespace {

using map_index::Entry;
using map_index::PublishedMap;
using map_index::PublishResult;

// SHA-256 of "abc" (FIPS 180-2's example), and of the empty text.
const std::string kAbcSha = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kEmptySha = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Holds the source folder and the output folder of one test. Map fills the first, the test
// publishes into the second, and Index and File read back what was published.
struct Folder {
    TempDir maps, out;
    // Writes the pair of files and describes them; nothing is published yet. The title is handed
    // over as given, not read from the ini, so an ini of just "abc" can still carry one. A second
    // call with the same name writes over the files, which the second-run test uses to change a
    // map.
    PublishedMap Map(const std::string& name, const std::string& ini, const std::string& bin,
                     const std::string& title = "A title") {
        WriteFile(maps / (name + ".ini"), ini);
        WriteFile(maps / (name + ".bin"), bin);
        return {maps / (name + ".ini"), maps / (name + ".bin"), name, title};
    }
    // Reads index.json back through the real reader, so a text the reader rejects fails the test
    // here. Passing mirrors also gives the list of mirrors found in the index.
    std::vector<Entry> Index(std::vector<std::string>* mirrors = nullptr) {
        const auto text = ReadFile(out / "index.json");
        EXPECT_TRUE(text);
        std::vector<Entry> entries;
        bool given = false;
        const auto result = map_index::ReadIndex(
            [&](const char*& data, std::size_t& size) {
                // The whole text goes out as one block on the first call, and the next call ends
                // the input. With no index.json the first call already ends it, so the empty
                // optional is not dereferenced.
                if (given || !text) return false;
                given = true;
                data = text->data();
                size = text->size();
                return true;
            },
            [&](const Entry& entry) { entries.push_back(entry); });
        EXPECT_TRUE(result.ok) << result.problem;
        if (mirrors) *mirrors = result.mirrors;
        return entries;
    }
    // A missing file gives "<missing>" rather than an empty text, because an empty file is itself
    // a published file in these tests.
    std::string File(const std::string& sha) {
        return ReadFile(out / ("files/" + sha)).value_or("<missing>");
    }
};

// Works out the expected code from the source files as they are on disk at the time of the call,
// so it must be called before those files are written over.
std::string CodeOf(const PublishedMap& map) {
    return codes::CodeOf(codes::FingerprintOfFiles(map.iniPath, map.binPath).digest);
}

// Six maps go in and two come out: twin, bad, control and latin1 are each refused for a reason of
// their own, and a refusal does not make the run fail.
TEST(Publisher, WritesTheIndexAndEachFileOnceUnderItsHash) {
    Folder f;
    const PublishedMap canyon = f.Map("canyon", "abc", "", "Canyon \xC3\xA9");
    const PublishedMap twin = f.Map("twin", "abc", "");  // the same bytes under another name
    const PublishedMap delta = f.Map("delta", "[Basic]\r\nName=Delta\r\n", std::string(300000, '\x5A'));
    const PublishedMap bad = f.Map("bad:name", "x", "y");
    // The files are sound; only the title is changed afterwards, so the tab in it is the sole
    // ground for refusal.
    PublishedMap control = f.Map("tabbed", "t", "u");
    control.title = "a\ttab";
    // The files on disk keep the plain name latin1 and only the listed name gets the byte E9. That
    // byte opens a three-byte sequence in UTF-8, so at the end of a name it is not valid.
    PublishedMap latin1 = f.Map("latin1", "l", "m");
    latin1.name = "caf\xE9";
    const PublishResult result = map_index::Publish({canyon, twin, delta, bad, control, latin1}, f.out.path(),
                                                    {"https://mirror.example/m/"});
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(result.mapCount, 2u);
    EXPECT_EQ(result.filesAdded, 4u);  // "abc" and the empty file once each, and delta's two files
    // Refusals come in the order the maps were given. Twin is the one refused, not canyon, because
    // canyon came first with the same bytes.
    EXPECT_EQ(result.refusals,
              (std::vector<std::string>{"twin: the same bytes as canyon",
                                        "bad:name: the name cannot be listed in an index",
                                        "tabbed: its title has control characters or is not UTF-8",
                                        "caf\xE9: the name cannot be listed in an index"}));

    std::vector<std::string> mirrors;
    const std::vector<Entry> entries = f.Index(&mirrors);
    EXPECT_EQ(mirrors, (std::vector<std::string>{"https://mirror.example/m/"}));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "canyon");
    EXPECT_EQ(entries[0].title, "Canyon \xC3\xA9");
    EXPECT_EQ(entries[0].code, CodeOf(canyon));
    EXPECT_EQ(entries[0].ini.size, 3u);
    EXPECT_EQ(entries[0].ini.sha256, kAbcSha);
    EXPECT_EQ(entries[0].bin.size, 0u);
    EXPECT_EQ(entries[0].bin.sha256, kEmptySha);
    EXPECT_EQ(entries[1].name, "delta");
    EXPECT_EQ(entries[1].code, CodeOf(delta));
    EXPECT_EQ(f.File(kAbcSha), "abc");
    EXPECT_EQ(f.File(kEmptySha), "");
    EXPECT_EQ(f.File(entries[1].bin.sha256), std::string(300000, '\x5A'));
    // Counts the folder itself as well as the reported number, so a leftover beside the four files
    // would show.
    EXPECT_EQ(FolderNames(f.out / "files").size(), 4u);
}

// Publishes twice into one output folder. The second run has to keep what is still listed, add
// what is new, and remove published files that no map uses any more, without touching a stranger's
// file.
TEST(Publisher, SecondRunOverAChangedFolderUpdatesTheIndexAndTheFiles) {
    Folder f;
    const PublishedMap canyon = f.Map("canyon", "abc", "first bin");
    const PublishedMap delta = f.Map("delta", "delta ini", "delta bin");
    ASSERT_TRUE(map_index::Publish({canyon, delta}, f.out.path(), {}).ok);
    // Kept from the first run, because the second run replaces index.json and the old code is
    // compared further down.
    const std::vector<Entry> before = f.Index();
    WriteFile(f.out / "files/README.txt", "not ours");  // something else in the folder
    // A hash-like name of 64 digits with .partial after it counts as an unfinished copy and is
    // removed, while README.txt stays.
    WriteFile(f.out / ("files/" + std::string(64, '0') + ".partial"), "cut short");

    // The returned description is not needed: canyon holds the same paths, and only the bytes
    // behind them change.
    f.Map("canyon", "abc", "second bin");  // delta gone, echo new
    const PublishedMap echo = f.Map("echo", "echo ini", "echo bin");
    const PublishResult result = map_index::Publish({canyon, echo}, f.out.path(), {});
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(result.filesAdded, 3u);    // canyon's new bin, echo's two files
    EXPECT_EQ(result.filesRemoved, 4u);  // canyon's old bin, delta's two files, the cut-short copy
    const std::vector<Entry> after = f.Index();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].ini.sha256, kAbcSha);
    // The ini kept its hash, so the changed bin alone must be enough to give the map another code.
    EXPECT_NE(after[0].code, before[0].code);
    EXPECT_EQ(f.File(after[0].bin.sha256), "second bin");
    EXPECT_EQ(after[1].name, "echo");
    // README.txt is expected here in lower case, the form in which FolderNames lists it.
    std::vector<std::string> expected = {"readme.txt", kAbcSha, after[0].bin.sha256, after[1].ini.sha256,
                                         after[1].bin.sha256};
    // The order of the hashes is not known beforehand, so the expected names are sorted to match
    // the listing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(f.out / "files"), expected);
}

// Separates what stops a whole run, a bad mirror or an unusable output folder, from a map whose
// files are missing, which is only left out.
TEST(Publisher, RefusesABadMirrorOrAnOutputFolderThatCannotBeMade) {
    Folder f;
    const PublishedMap canyon = f.Map("canyon", "abc", "bin");
    const PublishResult badMirror = map_index::Publish({canyon}, f.out.path(), {"file:///srv/maps/"});
    EXPECT_FALSE(badMirror.ok);
    EXPECT_EQ(badMirror.problem, "file:///srv/maps/ is not an http or https base URL ending in a slash");

    // An ordinary file has the name the output folder would need, so the folder cannot be made,
    // and the file must survive the attempt.
    WriteFile(f.out / "taken", "a file where the folder should be");
    const PublishResult taken = map_index::Publish({canyon}, f.out / "taken", {});
    EXPECT_FALSE(taken.ok);
    // rfind from position 0 tests for a prefix only, because the text after the colon is the
    // system's own and differs between platforms.
    EXPECT_EQ(taken.problem.rfind("could not make the folder " + (f.out / "taken") + ": ", 0), 0u)
        << taken.problem;
    EXPECT_EQ(ReadFile(f.out / "taken"), "a file where the folder should be");

    // Neither path was ever written. The map stands first in the list to show that the run goes on
    // to canyon after refusing it.
    const PublishedMap gone = {f.maps / "gone.ini", f.maps / "gone.bin", "gone", ""};
    const PublishResult missing = map_index::Publish({gone, canyon}, f.out.path(), {});
    ASSERT_TRUE(missing.ok) << missing.problem;
    EXPECT_EQ(missing.mapCount, 1u);
    ASSERT_EQ(missing.refusals.size(), 1u);
    EXPECT_EQ(missing.refusals[0], "gone: " + (f.maps / "gone.ini") + ": " + SystemText(kFileNotFound));
}

}  // namespace
