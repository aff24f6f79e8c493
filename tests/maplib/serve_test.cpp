// Serving a map folder as an index: the index made again from the folder as it changes, and what
// a request is answered, target by target.
#include <gtest/gtest.h>

#include "maplib/index/index_reader.h"
#include "maplib/serve/folder_index.h"
#include "maplib/serve/request_answer.h"
#include "tests/maplib/test_support.h"

namespace {

using map_index::PublishedMap;
using serve::Answer;

// SHA-256 of "abc" (FIPS 180-2's example).
const std::string kAbcSha = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Needs no output folder, unlike publishing: the index is kept in memory and its file entries
// point at the maps where they lie.
struct Folder {
    TempDir maps;
    // Writes or overwrites the pair and returns its description, with a title that is independent
    // of the ini's text.
    PublishedMap Map(const std::string& name, const std::string& ini, const std::string& bin,
                     const std::string& title = "A title") {
        WriteFile(maps / (name + ".ini"), ini);
        WriteFile(maps / (name + ".bin"), bin);
        return {maps / (name + ".ini"), maps / (name + ".bin"), name, title};
    }
};

// The entries of index.json, as the reader takes them.
std::vector<map_index::Entry> EntriesOf(const std::string& text) {
    std::vector<map_index::Entry> entries;
    // Set once the text has been handed over. The reader asks again until it is told there is no
    // more, so without this flag it would get the same text over and over.
    bool given = false;
    const auto result = map_index::ReadIndex(
        [&](const char*& data, std::size_t& size) {
            if (given) return false;
            given = true;
            data = text.data();
            size = text.size();
            return true;
        },
        [&](const map_index::Entry& entry) { entries.push_back(entry); });
    EXPECT_TRUE(result.ok) << result.problem;
    return entries;
}

// Follows one map through Refresh: its entry in the index text, and a lookup table that leads from
// each file's hash back to the path on disk.
TEST(FolderIndex, ListsTheMapsAndTheirFilesByHash) {
    Folder folder;
    const PublishedMap canyon = folder.Map("canyon", "Name=Canyon\r\n", "abc", "Canyon");
    serve::FolderIndex index;
    const auto made = index.Refresh({canyon});
    EXPECT_TRUE(made.newRefusals.empty());
    const auto entries = EntriesOf(made.index->text);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "canyon");
    EXPECT_EQ(entries[0].title, "Canyon");
    EXPECT_EQ(entries[0].bin.sha256, kAbcSha);
    EXPECT_EQ(entries[0].bin.size, 3u);
    ASSERT_EQ(made.index->files.size(), 2u);
    EXPECT_EQ(made.index->files.at(kAbcSha).path, canyon.binPath);
    EXPECT_EQ(made.index->files.at(entries[0].ini.sha256).path, canyon.iniPath);
    // Two quotes around 64 characters, the length of a SHA-256 in hex. The quotes are part of the
    // stored value, as HTTP wants them in an entity tag.
    EXPECT_EQ(made.index->etag.size(), 66u);
    EXPECT_EQ(made.index->etag.front(), '"');
    EXPECT_EQ(made.index->etag.back(), '"');
}

// One FolderIndex is refreshed again and again, since what it keeps from the previous call is what
// is being tested: same folder, changed bytes, a map added, a map gone.
TEST(FolderIndex, FollowsTheFolderAsItChanges) {
    Folder folder;
    const PublishedMap canyon = folder.Map("canyon", "Name=Canyon\r\n", "abc");
    serve::FolderIndex index;
    const auto first = index.Refresh({canyon});
    const auto again = index.Refresh({canyon});
    EXPECT_EQ(again.index->text, first.index->text);
    EXPECT_EQ(again.index, first.index);  // kept, not made again

    // The length changes along with the bytes, from 3 to 11, and the new size must show up in the
    // entry.
    WriteFile(canyon.binPath, "other bytes");
    const auto changed = index.Refresh({canyon});
    EXPECT_NE(changed.index->etag, first.index->etag);
    // The old hash has to go as well: left in the table, it would lead to a path whose bytes no
    // longer match it.
    EXPECT_EQ(changed.index->files.count(kAbcSha), 0u);
    EXPECT_EQ(EntriesOf(changed.index->text)[0].bin.size, 11u);

    const PublishedMap delta = folder.Map("delta", "Name=Delta\r\n", "delta");
    // The result of Refresh is a temporary that lives to the end of the statement, long enough for
    // EntriesOf to read its text and return entries of its own.
    EXPECT_EQ(EntriesOf(index.Refresh({canyon, delta}).index->text).size(), 2u);
    const auto gone = index.Refresh({delta});
    ASSERT_EQ(EntriesOf(gone.index->text).size(), 1u);
    EXPECT_EQ(gone.index->files.size(), 2u);
    for (const auto& [hash, file] : gone.index->files) {  // nothing of canyon's is served any more
        EXPECT_NE(file.path, canyon.iniPath) << hash;
        EXPECT_NE(file.path, canyon.binPath) << hash;
    }
}

// Gives one good map and three that cannot be listed, each for a different reason, then refreshes
// with the same list to see that known refusals are not repeated.
TEST(FolderIndex, LeavesOutWhatAnIndexCannotListAndSaysItOnce) {
    Folder folder;
    const PublishedMap canyon = folder.Map("canyon", "Name=Canyon\r\n", "abc");
    // Same ini and bin as canyon under another name. It comes later in the list, so it is the one
    // refused.
    const PublishedMap copy = folder.Map("copy", "Name=Canyon\r\n", "abc");
    const PublishedMap control = folder.Map("control", "Name=x\r\n", "x", "a\ttab");
    PublishedMap missing = folder.Map("missing", "Name=x\r\n", "y");
    // The ini exists and only the bin path leads nowhere, so one missing file of the pair is
    // enough to leave the map out.
    missing.binPath = folder.maps / "nothing.bin";
    serve::FolderIndex index;
    const auto made = index.Refresh({canyon, copy, control, missing});
    ASSERT_EQ(EntriesOf(made.index->text).size(), 1u);
    ASSERT_EQ(made.newRefusals.size(), 3u);
    // Looks for a part of a refusal in the whole list, so neither the order nor the rest of the
    // message matters. For the missing map only the name is checked, as a path and a system text
    // may follow.
    const auto said = [&](const std::string& text) {
        for (const std::string& refusal : made.newRefusals) {
            if (refusal.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(said("copy: the same bytes as canyon"));
    EXPECT_TRUE(said("control: its title has control characters"));
    EXPECT_TRUE(said("missing: "));
    // The same index object must be used here: a new one would have nothing to remember and would
    // report the three refusals again.
    EXPECT_TRUE(index.Refresh({canyon, copy, control, missing}).newRefusals.empty());
}

// Builds an index by hand, with no folder behind it. The path names no file the test makes, so an
// answer can only come from the table of hashes, and the short tag keeps the If-None-Match cases
// readable.
serve::ServedIndex OneFileIndex() {
    serve::ServedIndex index;
    index.text = "{}";
    index.etag = "\"e1\"";
    index.files[kAbcSha] = {"/maps/canyon.bin", {}};
    return index;
}

// Runs a table of requests against one index and compares the status, the kind of body, the file
// and the HEAD mark of each answer.
TEST(RequestAnswer, AnswersOnlyTheIndexAndItsListedFiles) {
    const serve::ServedIndex index = OneFileIndex();
    struct Case {
        const char* method;
        std::string target;
        const char* ifNoneMatch;
        unsigned status;
        Answer::Body body;
    };
    // The one listed file. The variants below add a query, a slash or a doubled slash to it, and
    // each must miss, because targets are matched exactly and not tidied up first.
    const std::string file = "/files/" + kAbcSha;
    // For If-None-Match, the current tag gives 304 alone, in its weak W/ form, within a list, or
    // as a star; the bare e1 without quotes is no tag and gives 200. A target that does not begin
    // with a slash gives 400, an unknown one 404. Methods match by case, so "get" is refused with
    // 405 like POST.
    const Case cases[] = {
        {"GET", "/index.json", "", 200, Answer::Body::Index},
        {"HEAD", "/index.json", "", 200, Answer::Body::Index},
        {"GET", "/index.json", "\"e1\"", 304, Answer::Body::None},
        {"GET", "/index.json", "W/\"e1\"", 304, Answer::Body::None},
        {"GET", "/index.json", "\"old\", \"e1\"", 304, Answer::Body::None},
        {"GET", "/index.json", "*", 304, Answer::Body::None},
        {"GET", "/index.json", "\"e2\"", 200, Answer::Body::Index},
        {"GET", "/index.json", "e1", 200, Answer::Body::Index},
        {"GET", file, "", 200, Answer::Body::File},
        {"HEAD", file, "", 200, Answer::Body::File},
        {"GET", "/files/" + std::string(64, '0'), "", 404, Answer::Body::Message},
        {"GET", file + "?x", "", 404, Answer::Body::Message},
        {"GET", file + "/", "", 404, Answer::Body::Message},
        {"GET", "/files//" + kAbcSha, "", 404, Answer::Body::Message},
        {"GET", "/files/../index.json", "", 404, Answer::Body::Message},
        {"GET", "/", "", 404, Answer::Body::Message},
        {"HEAD", "/files/" + std::string(64, '1'), "", 404, Answer::Body::Message},
        {"HEAD", "files", "", 400, Answer::Body::Message},
        {"GET", "/index.json?", "", 404, Answer::Body::Message},
        {"GET", "index.json", "", 400, Answer::Body::Message},
        {"GET", "", "", 400, Answer::Body::Message},
        {"get", "/index.json", "", 405, Answer::Body::Message},
        {"POST", file, "", 405, Answer::Body::Message},
        {"PUT", "/index.json", "", 405, Answer::Body::Message},
    };
    for (const Case& c : cases) {
        const serve::Request request{c.method, c.target, c.ifNoneMatch};
        const Answer answer = serve::AnswerRequest(request, index);
        const std::string name = std::string(c.method) + " " + c.target + " [" + c.ifNoneMatch + "]";
        EXPECT_EQ(answer.status, c.status) << name;
        EXPECT_EQ(answer.body, c.body) << name;
        // Holds for errors too: a HEAD that ends in 404 or 400 still has to be marked, so that its
        // message is not sent as a body.
        EXPECT_EQ(answer.headOnly, std::string(c.method) == "HEAD") << name;
        // The file is set exactly when the body is a file; a caller may not count on it for other
        // answers.
        EXPECT_EQ(answer.file.has_value(), c.body == Answer::Body::File) << name;
        if (answer.file) {
            EXPECT_EQ(answer.file->path, "/maps/canyon.bin") << name;
        }
        // Takes the request alone, without an index. It must agree with the answer: true for 200
        // and 304 on the index, false for a PUT or a lower-case get of the same target.
        EXPECT_EQ(serve::AsksForIndex(request), c.body == Answer::Body::Index || c.body == Answer::Body::None)
            << name;
    }
}

}  // namespace
