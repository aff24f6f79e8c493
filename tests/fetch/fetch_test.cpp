// Getting a map from an index on loopback: nginx serving a published folder and a mirror of it,
// and the fault server in front for every way a place can fail. The map folder gets the checked
// pair through the importer, or nothing at all.
#include <gtest/gtest.h>

#include "maplib/codes/map_code.h"
#include "maplib/fetch/index_lookup.h"
#include "maplib/fetch/map_fetcher.h"
#include "maplib/fetch/source_find.h"
#include "maplib/import/map_importer.h"
#include "maplib/index/index_writer.h"
#include "maplib/index/publisher.h"
#include "maplib/platform/http.h"
#include "maplib/platform/platform.h"
#include "tests/fetch/fault_server.h"
#include "tests/fetch/nginx_server.h"

namespace {

using map_index::Entry;
using Fault = FaultServer::Fault;

// Both texts are compared whole after a fetch, so the CRLF line ends must survive too. The length
// is 26 bytes, which the cancel test uses to tell when the .ini is complete.
const std::string kIni = "[Basic]\r\nName=Canyon Run\r\n";
const std::string kBin = [] {
    std::string bin;
    // The cast keeps the low 8 bits. i * 31 alone would repeat every 256 bytes; the XOR with i >>
    // 9 changes the pattern every 512, so byte 0 is 0 and byte 512 is 1. Blocks that are swapped
    // or repeated therefore show. The length, 200000, is spelled out in the fault texts below.
    for (int i = 0; i < 200000; ++i) bin += static_cast<char>((i * 31) ^ (i >> 9));
    return bin;
}();

// A map folder published into a site, with a mirror holding a copy, both served by nginx.
class FetchTest : public testing::Test {
protected:
    // The folders and nginx have to exist before this body runs: the index published here lists
    // the mirror's URL, which contains the port that nginx got at its start.
    FetchTest() : nginx({{"/pub/", site.path()}, {"/mirror/", mirror.path()}}) {
        WriteFile(maps / "canyon.ini", kIni);
        WriteFile(maps / "canyon.bin", kBin);
        WriteFile(maps / "delta.ini", "Name=Delta\n");
        WriteFile(maps / "delta.bin", "delta");
        const auto published =
            map_index::Publish({{maps / "canyon.ini", maps / "canyon.bin", "canyon", "Canyon Run"},
                                {maps / "delta.ini", maps / "delta.bin", "delta", "Delta"}},
                               site.path(), {nginx.Url("/mirror/")});
        EXPECT_TRUE(published.ok) << published.problem;
        MakeFolder(mirror / "files");
        // Only files/ is copied, so the mirror has no index of its own and serves just the files
        // that the published index names.
        for (const std::string& name : FolderNames(site / "files")) {
            WriteFile(mirror / ("files/" + name), ReadFile(site / ("files/" + name)).value_or(""));
        }
        // This also fills places, so each test starts with the published folder and its mirror as
        // the places to try.
        canyon = LookUpOne(nginx.Url("/pub/"), "canyon");
    }

    // Expects exactly one match and replaces places with those of this lookup. The URL must be one
    // LocateIndex accepts, since its result is dereferenced unchecked. The checks are EXPECT, as
    // ASSERT cannot be used in a function that returns a value; with no match an empty Entry comes
    // back instead of a front() of nothing.
    Entry LookUpOne(const std::string& url, const std::string& wanted) {
        const fetch::IndexLookup lookup = fetch::LookUp(*fetch::LocateIndex(url), wanted);
        EXPECT_TRUE(lookup.ok) << lookup.problem;
        EXPECT_EQ(lookup.matchCount, 1u);
        places = lookup.places;
        return lookup.maps.empty() ? Entry() : lookup.maps.front();
    }

    // Reads places at the time of the call, so a test can put its own list there first. The stall
    // limit of one second keeps the stall case short, and its number appears in the expected text
    // "no data came for 1 seconds".
    fetch::FetchResult Fetch(const Entry& map) {
        fetch::FetchOptions options;
        options.stallSeconds = 1;
        return fetch::FetchMap(
            map, places, target.path(), [](const std::string&) { return false; }, options);
    }

    // The listing is compared as a whole, so a leftover partial or temporary file fails the test
    // as surely as wrong bytes do. The importer's lock file stays in the folder and is part of the
    // expected result.
    void ExpectFetched() {
        EXPECT_EQ(ReadFile(target / "canyon.ini"), kIni);
        EXPECT_EQ(ReadFile(target / "canyon.bin"), kBin);
        EXPECT_EQ(FolderNames(target.path()),
                  (std::vector<std::string>{MapImporter::kLockFileName, "canyon.bin", "canyon.ini"}));
    }

    // The order matters: members are built from top to bottom, and nginx is given the paths of
    // site and mirror. On the way out nginx is stopped first, before the folders it serves are
    // destroyed.
    TempDir maps, site, mirror, target;
    NginxServer nginx;
    Entry canyon;
    // Base URLs in the order they are tried; a file is asked for as files/ and its SHA-256 under
    // each.
    std::vector<std::string> places;
};

TEST_F(FetchTest, GetsAMapByNameOrByCodeIntoTheMapFolder) {
    ASSERT_TRUE(nginx.running());
    // The folder the index came from is first, and the mirrors it lists follow.
    EXPECT_EQ(places, (std::vector<std::string>{nginx.Url("/pub/"), nginx.Url("/mirror/")}));
    const fetch::FetchResult byName = Fetch(canyon);
    ASSERT_TRUE(byName.ok) << byName.problem;
    // tried holds one line for each place that was given up, so it is empty when the first place
    // delivered.
    EXPECT_TRUE(byName.tried.empty());
    EXPECT_EQ(byName.import.importedBases, (std::vector<std::string>{"canyon"}));
    ExpectFetched();

    // Without this the pair from the first fetch would satisfy the second ExpectFetched.
    EmptyFolder(target.path());
    std::string typed = canyon.code;  // as a player types it: lower case, O for 0, L for 1
    // A code part "A01" becomes "aOl": the lookup has to undo both the case and the look-alike
    // letters.
    for (char& c : typed) c = c == '0' ? 'O' : c == '1' ? 'l' : static_cast<char>(std::tolower(c));
    const Entry byCode = LookUpOne(nginx.Url("/pub/index.json"), typed);
    EXPECT_EQ(byCode.name, "canyon");
    const fetch::FetchResult again = Fetch(byCode);
    ASSERT_TRUE(again.ok) << again.problem;
    ExpectFetched();

    // A code that the index does not list is a successful lookup with no match; only an index that
    // could not be read makes ok false.
    const fetch::IndexLookup unknown = fetch::LookUp(*fetch::LocateIndex(nginx.Url("/pub/")), "ZZZZZ-ZZZZZ");
    EXPECT_TRUE(unknown.ok);
    EXPECT_EQ(unknown.matchCount, 0u);
    const fetch::IndexLookup noIndex = fetch::LookUp(*fetch::LocateIndex(nginx.Url("/nothing/")), "canyon");
    EXPECT_FALSE(noIndex.ok);
    EXPECT_EQ(noIndex.problem, nginx.Url("/nothing/index.json") + ": the server answered 404");
}

// One way for the first place to fail while it delivers the .bin. Faults that send no file bytes,
// such as the redirects, ignore the body.
struct PlaceFault {
    const char* what;
    Fault fault;
    std::string body;     // what the fault server sends of the file
    const char* problem;  // why the first place was given up
};

TEST_F(FetchTest, GoesOnToTheMirrorOnEveryFaultOfThePlaceBefore) {
    ASSERT_TRUE(nginx.running());
    std::string otherBytes = kBin;
    // Flips one bit and keeps the length, so only the hash can tell these bytes from the right
    // ones.
    otherBytes[1000] ^= 1;
    // Each problem is the start of the expected text, not all of it. substr(1) drops one byte,
    // hence 199999; adding "more" gives 200004. The longer body appears twice because a declared
    // length can be refused from the headers, while an undeclared one is noticed only as the bytes
    // come in.
    const PlaceFault faults[] = {
        {"an HTTP error", Fault::Status404, kBin, "the server answered 404"},
        {"an HTML page with status 200", Fault::Html, kBin, "an HTML page instead of the file"},
        {"other bytes", Fault::Serve, otherBytes, "other bytes than the index's SHA-256"},
        {"fewer bytes, declared", Fault::Serve, kBin.substr(1), "199999 bytes instead of 200000"},
        {"a short body", Fault::Short, kBin, "the connection closed before the whole body came"},
        {"a stall", Fault::Stall, kBin, "no data came for 1 seconds"},
        {"a reset", Fault::Reset, kBin, "Recv failure"},
        {"a longer body, undeclared", Fault::Undeclared, kBin + "more",
         "the body is longer than 200000 bytes"},
        {"a longer body, declared", Fault::Serve, kBin + "more", "the server declares a body longer"},
        {"a redirect loop", Fault::RedirectLoop, kBin, "more than 3 redirects"},
        {"a redirect to file:", Fault::RedirectFile, kBin, "a URL or a redirect to a scheme other than http"},
    };
    for (const PlaceFault& f : faults) {
        SCOPED_TRACE(f.what);
        EmptyFolder(target.path());
        // A new server for each row, so that no answer of the row before remains and its
        // destructor ends a stall.
        FaultServer server;
        const std::string path = "/files/" + canyon.bin.sha256;
        server.Set(path, f.fault, f.body);
        // The .ini is right at the first place, so the .bin alone is the reason for giving that
        // place up.
        server.Set("/files/" + canyon.ini.sha256, Fault::Serve, kIni);
        places = {server.Url("/"), nginx.Url("/mirror/")};
        const fetch::FetchResult result = Fetch(canyon);
        ASSERT_TRUE(result.ok) << result.problem;
        ASSERT_EQ(result.tried.size(), 1u);
        // rfind with position 0 matches only at the start, so this reads as "begins with". A line
        // in tried is the file's URL, a colon and the problem.
        EXPECT_EQ(result.tried[0].rfind(server.Url(path) + ": " + f.problem, 0), 0u) << result.tried[0];
        ExpectFetched();
    }
}

TEST_F(FetchTest, WritesNothingWhenNoPlaceGivesTheRightBytes) {
    ASSERT_TRUE(nginx.running());
    FaultServer server;
    // The .ini can be had, but the .bin fails at all three places: a 404 at the first, an HTML
    // page under /a/, and 100 of 200000 bytes under /b/. A pair that is half right must not reach
    // the map folder.
    server.Set("/files/" + canyon.ini.sha256, Fault::Serve, kIni);
    server.Set("/a/files/" + canyon.bin.sha256, Fault::Html);
    server.Set("/b/files/" + canyon.bin.sha256, Fault::Serve, kBin.substr(0, 100));
    places = {server.Url("/"), server.Url("/a/"), server.Url("/b/")};
    const fetch::FetchResult result = Fetch(canyon);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.problem, "no place gave canyon.bin with the size and SHA-256 of the index");
    EXPECT_EQ(result.tried.size(), 3u);  // the first place has no .bin: 404
    // Not even the lock file is there, unlike after a successful fetch.
    EXPECT_EQ(FolderNames(target.path()), std::vector<std::string>{});
}

TEST_F(FetchTest, RefusesAMapWhoseBytesAreNotOfTheCodeAskedFor) {
    ASSERT_TRUE(nginx.running());
    // An index that gives canyon's code and fingerprint with delta's files, whose hashes it knows.
    const Entry delta = LookUpOne(nginx.Url("/pub/"), "delta");
    // Both files really are on the server and match the hashes listed for them, so the size and
    // hash checks pass. Only working out the map's code from the bytes themselves shows that they
    // are delta's.
    Entry lying = canyon;
    lying.ini = delta.ini;
    lying.bin = delta.bin;
    WriteFile(site / "index.json", map_index::IndexText({lying}, {}));
    // Looks the map up again so that the entry and places come from the index just written, not
    // from the one the constructor read.
    const Entry listed = LookUpOne(nginx.Url("/pub/"), canyon.code);
    const fetch::FetchResult result = Fetch(listed);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.problem, "the files of canyon do not make the map " + canyon.code +
                                  ": the index's hashes are not of that map");
    EXPECT_EQ(FolderNames(target.path()), std::vector<std::string>{});
}

TEST_F(FetchTest, FindsEveryMapOfACodeSoThatTwoAreAmbiguous) {
    ASSERT_TRUE(nginx.running());
    // The twin differs from canyon in its name alone, so a lookup by the shared code finds both.
    Entry twin = canyon;
    twin.name = "canyon_copy";
    WriteFile(site / "index.json", map_index::IndexText({canyon, twin}, {}));
    // Calls LookUp directly because LookUpOne expects a single match.
    const fetch::IndexLookup lookup = fetch::LookUp(*fetch::LocateIndex(nginx.Url("/pub/")), canyon.code);
    ASSERT_TRUE(lookup.ok) << lookup.problem;
    EXPECT_EQ(lookup.matchCount, 2u);
    // The name is stored as canyon_copy, so this also shows that case does not matter in a name.
    const fetch::IndexLookup byName = fetch::LookUp(*fetch::LocateIndex(nginx.Url("/pub/")), "CANYON_copy");
    EXPECT_EQ(byName.matchCount, 1u);  // a name is tried first, and names one
}

TEST_F(FetchTest, ACancelledGetTriesNoOtherPlaceAndLeavesNothing) {
    ASSERT_TRUE(nginx.running());
    FaultServer server;
    server.Set("/files/" + canyon.ini.sha256, Fault::Serve, kIni);
    server.Set("/files/" + canyon.bin.sha256, Fault::Stall, kBin);
    // The mirror could serve the whole pair; if the cancelled fetch went on to it, the map would
    // arrive and the checks below would fail.
    places = {server.Url("/"), nginx.Url("/mirror/")};
    std::atomic<bool> cancel{false};
    fetch::FetchOptions options;
    options.stallSeconds = 300;  // only the flag can end the stall within the test
    options.cancel = &cancel;
    options.progress = [&](std::uint64_t done, std::uint64_t) {
        // done counts over both files, the .ini first. At 26 the .ini is complete, and at 27 or
        // more bytes of the .bin have come.
        if (done > kIni.size()) cancel = true;  // the .bin has begun
    };
    const fetch::FetchResult result = fetch::FetchMap(
        canyon, places, target.path(), [](const std::string&) { return false; }, options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.problem, platform::kCancelledText);
    // A place that was being read when the flag was set is not listed as failed. The message is
    // evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(result.tried.empty()) << result.tried.front();
    EXPECT_EQ(FolderNames(target.path()), std::vector<std::string>{});
}

TEST_F(FetchTest, FindsACodeInTheSourcesAndNamesEachSourceThatFailed) {
    ASSERT_TRUE(nginx.running());
    // The first source answers 404 for its index, so the search must note it and go on to the
    // second.
    const std::vector<std::string> sources = {nginx.Url("/nothing/"), nginx.Url("/pub/")};
    const fetch::SourceFind found = fetch::FindInSources(target.path(), sources, canyon.code, 1000, nullptr);
    ASSERT_TRUE(found.ok) << found.problem;
    EXPECT_EQ(found.map.name, "canyon");
    EXPECT_EQ(found.places, (std::vector<std::string>{nginx.Url("/pub/"), nginx.Url("/mirror/")}));
    EXPECT_EQ(found.tried,
              std::vector<std::string>{nginx.Url("/nothing/index.json") + ": the server answered 404"});

    const fetch::SourceFind unknown =
        fetch::FindInSources(target.path(), sources, "ZZZZZ-ZZZZZ", 1000, nullptr);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.problem, "no source lists the map ZZZZZ-ZZZZZ");
    // The two kinds of failure read differently: an index that could not be fetched is named by
    // its own URL, a source without the map by its folder's.
    EXPECT_EQ(unknown.tried,
              (std::vector<std::string>{nginx.Url("/nothing/index.json") + ": the server answered 404",
                                        nginx.Url("/pub/") + ": lists no map of that code"}));

    // A base name that spells the code is not the map of that code.
    Entry named = canyon;
    // The entry keeps canyon's code; only its name looks like the code searched for. LookUp would
    // accept the name, but FindInSources goes by the code alone.
    named.name = "ZZZZZ-ZZZZZ";
    WriteFile(site / "index.json", map_index::IndexText({named}, {}));
    const fetch::SourceFind byName =
        fetch::FindInSources(target.path(), sources, "ZZZZZ-ZZZZZ", 2000, nullptr);
    EXPECT_FALSE(byName.ok);
    EXPECT_EQ(byName.problem, "no source lists the map ZZZZZ-ZZZZZ");
    // Nor does it hide the map that has the code.
    Entry spelling = canyon;
    platform::Sha256Digest other{};
    other[0] = 7;
    // Fingerprint and code are made from the same digest, so the entry is consistent in itself and
    // differs from canyon's in both.
    spelling.fingerprint = codes::HexOf(other);
    spelling.code = codes::CodeOf(other);
    spelling.name = canyon.code;
    // The misleading entry is listed first, so a search that stopped at a matching name would
    // return it instead of canyon.
    WriteFile(site / "index.json", map_index::IndexText({spelling, canyon}, {}));
    const fetch::SourceFind beside = fetch::FindInSources(target.path(), sources, canyon.code, 2500, nullptr);
    ASSERT_TRUE(beside.ok) << beside.problem;
    EXPECT_EQ(beside.map.name, "canyon");

    // The flag is set before the call, so the search has to end as cancelled although the second
    // source has the map.
    std::atomic<bool> cancel{true};
    const fetch::SourceFind cancelled =
        fetch::FindInSources(target.path(), sources, canyon.code, 3000, &cancel);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.ok);
}

TEST(IndexLocation, TakesAFolderOrAnIndexFileOfHttpOrHttps) {
    // A URL that ends in a slash is a folder: index.json is appended to it for the index, and the
    // files are found under the folder itself.
    const auto folder = fetch::LocateIndex("https://maps.example/taldrin/");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->indexUrl, "https://maps.example/taldrin/index.json");
    EXPECT_EQ(folder->baseUrl, "https://maps.example/taldrin/");
    const auto file = fetch::LocateIndex("http://127.0.0.1:8080/a/maps.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->indexUrl, "http://127.0.0.1:8080/a/maps.json");
    // For an index file the base is everything up to the last slash, so maps.json is dropped.
    EXPECT_EQ(file->baseUrl, "http://127.0.0.1:8080/a/");
    // Refused are other schemes, a missing scheme, a missing host, a host with no path after it,
    // and a space in the URL.
    for (const char* url :
         {"file:///srv/maps/", "ftp://host/", "http://", "https://host", "maps", "http://h/a b"}) {
        EXPECT_FALSE(fetch::LocateIndex(url)) << url;
    }
}

}  // namespace
