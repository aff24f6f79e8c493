// The sources' cached copies: made from an index that nginx serves, kept while it is unchanged,
// made again when it changes, answering when the server is gone, and never trusted when damaged.
#include <gtest/gtest.h>

#include <memory>

#include "maplib/fetch/source_cache.h"
#include "maplib/index/index_writer.h"
#include "maplib/index/publisher.h"
#include "maplib/index/search_file.h"
#include "tests/fetch/nginx_server.h"

namespace {

using fetch::Refresh;
using map_index::Entry;

// Collects the maps the reader hands over one by one. A refused file fails the test without
// stopping it: the maps handed over so far are returned, and mirrors keeps its earlier value.
std::vector<Entry> CopiedMaps(const std::string& path, std::vector<std::string>* mirrors = nullptr) {
    std::vector<Entry> maps;
    const auto header = map_index::ReadSearchFile(path, [&](const Entry& entry) { maps.push_back(entry); });
    EXPECT_TRUE(header) << path;
    if (header && mirrors) *mirrors = header->mirrors;
    return maps;
}

// Each test gets its own nginx serving site, with an index of one map, canyon, published before
// the test body runs.
class SourceCacheTest : public testing::Test {
protected:
    SourceCacheTest()
        : nginx(std::make_unique<NginxServer>(
              std::vector<std::pair<std::string, std::string>>{{"/maps/", site.path()}})) {
        WriteFile(maps / "canyon.ini", "Name=Canyon\n");
        WriteFile(maps / "canyon.bin", "canyon");
        Publish({"https://mirror.example/maps/"});
        url = nginx->Url("/maps/");
    }
    // Writes the index into site from the maps whose .ini exists, so delta joins canyon only once
    // a test has written its files. The ASSERT leaves only this function, which must therefore
    // return void.
    void Publish(const std::vector<std::string>& mirrors) {
        std::vector<map_index::PublishedMap> published;
        for (const std::string name : {"canyon", "delta"}) {
            if (ReadFile(maps / (name + std::string(".ini")))) {
                published.push_back({maps / (name + std::string(".ini")), maps / (name + std::string(".bin")),
                                     name, "T " + std::string(name)});
            }
        }
        ASSERT_TRUE(map_index::Publish(published, site.path(), mirrors).ok);
    }

    // The folders are declared before nginx: its initializer needs site.path(), and members are
    // destroyed in reverse order, so the server goes before the folder it serves.
    TempDir maps, site, player;
    std::unique_ptr<NginxServer> nginx;
    // A copy of the text, still usable after nginx is reset.
    std::string url;
};

TEST_F(SourceCacheTest, KeepsTheCopyWhileTheIndexIsUnchangedAndAnswersOffline) {
    ASSERT_TRUE(nginx->running());
    // The last argument acts as the clock: 1000 comes back later as the copy's fetchedAt.
    const Refresh first = fetch::RefreshSource(player.path(), url, 1000);
    ASSERT_EQ(first.kind, Refresh::Fetched) << first.problem;
    EXPECT_EQ(first.path, fetch::SearchFilePath(player.path(), url));
    std::vector<std::string> mirrors;
    std::vector<Entry> copied = CopiedMaps(first.path, &mirrors);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].name, "canyon");
    EXPECT_EQ(copied[0].title, "T canyon");
    EXPECT_EQ(mirrors, (std::vector<std::string>{"https://mirror.example/maps/"}));
    EXPECT_EQ(FolderNames(player / ".pellorin-sources").size(), 1u);  // no download left beside it

    const Refresh unchanged = fetch::RefreshSource(player.path(), url, 2000);
    EXPECT_EQ(unchanged.kind, Refresh::Unchanged) << unchanged.problem;
    // Still 1000, not 2000: finding the index unchanged does not renew the copy's age.
    EXPECT_EQ(unchanged.fetchedAt, 1000);

    WriteFile(maps / "delta.ini", "Name=Delta\n");
    WriteFile(maps / "delta.bin", "delta");
    // Publishing without mirrors also shows that the new copy drops the old one.
    Publish({});
    const Refresh changed = fetch::RefreshSource(player.path(), url, 3000);
    ASSERT_EQ(changed.kind, Refresh::Fetched) << changed.problem;
    EXPECT_EQ(changed.fetchedAt, 3000);
    copied = CopiedMaps(changed.path, &mirrors);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1].name, "delta");
    EXPECT_TRUE(mirrors.empty());

    nginx.reset();  // the server is gone: the copy answers, with its age
    const Refresh offline = fetch::RefreshSource(player.path(), url, 4000);
    EXPECT_EQ(offline.kind, Refresh::Offline);
    EXPECT_EQ(offline.fetchedAt, 3000);
    // rfind with position 0 matches only at the start, so the problem must begin with the index's
    // URL.
    EXPECT_EQ(offline.problem.rfind(url + "index.json: ", 0), 0u) << offline.problem;
    EXPECT_EQ(CopiedMaps(offline.path).size(), 2u);

    // With no earlier copy for this URL there is nothing to fall back on, hence Failed and an
    // empty path.
    const Refresh never = fetch::RefreshSource(player.path(), url + "other/", 4000);
    EXPECT_EQ(never.kind, Refresh::Failed);
    EXPECT_EQ(never.path, "");
}

TEST_F(SourceCacheTest, NeverTrustsADamagedOrPlantedCopy) {
    ASSERT_TRUE(nginx->running());
    const Refresh first = fetch::RefreshSource(player.path(), url, 1000);
    ASSERT_EQ(first.kind, Refresh::Fetched) << first.problem;
    const std::string good = ReadFile(first.path).value_or("");
    // Everything after the line ending in 1000, up to the end of the file.
    const std::string line = good.substr(good.find("\n", good.find("1000\n")) + 1);
    struct Damage {
        const char* what;
        std::string text;
    };
    std::string badHash = good;
    // The third character after the first tab becomes G, which is no hexadecimal digit.
    badHash[badHash.find('\t') + 3] = 'G';
    std::string otherCode = good;  // a code of the right form, of no map's fingerprint here
    // "1000\n" is five characters long, so +5 is the first character of the next line. Swapping Z
    // for Y, and anything else for Z, guarantees a change.
    char& symbol = otherCode[otherCode.find("1000\n") + 5];
    symbol = symbol == 'Z' ? 'Y' : 'Z';
    std::string otherUrl = good;
    otherUrl.replace(otherUrl.find(url), url.size(), "http://127.0.0.1:1/x/");
    const Damage damages[] = {
        {"cut short: no end line", good.substr(0, good.rfind("end\t"))},
        {"cut inside a line", good.substr(0, good.size() - 3)},
        {"a field changed", badHash},
        {"a code not of its fingerprint", otherCode},
        {"a line after the end", good + line},
        {"another source's copy", otherUrl},
        {"not ours", "pellorin-search 2\n"},
        {"empty", ""},
    };
    // Each round overwrites the same path with a text derived from the first copy, so rounds do
    // not build on each other.
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        WriteFile(first.path, d.text);
        std::size_t handedOut = 0;
        const auto header = map_index::ReadSearchFile(first.path, [&](const Entry&) { ++handedOut; });
        // That copy is altered only in its URL, so the reader alone is not required to refuse it;
        // the refresh below must still replace it.
        if (std::string(d.what) != "another source's copy") {
            EXPECT_FALSE(header);
        }
        // Refreshed without a condition: made again whole.
        const Refresh again = fetch::RefreshSource(player.path(), url, 5000);
        // The served index has not changed since the first fetch, so Unchanged here would mean the
        // damaged copy was relied on.
        EXPECT_EQ(again.kind, Refresh::Fetched) << again.problem;
        // The same bytes as the first copy, with only the time 1000 replaced by 5000.
        EXPECT_EQ(ReadFile(first.path),
                  good.substr(0, good.find("1000\n")) + "5000\n" + good.substr(good.find("1000\n") + 5));
    }
}

}  // namespace
