// get as a player runs it against an index that nginx serves on loopback: by name and by code,
// with --install, and the refusals of an unknown, an ambiguous or a badly named map.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

#include "maplib/codes/map_code.h"
#include "maplib/import/map_importer.h"
#include "maplib/index/index_writer.h"
#include "maplib/platform/platform.h"
#include "tests/cli/cli_fixture.h"
#include "tests/fetch/nginx_server.h"

namespace {

// The constructor plays the publisher and the tests play the player. m_codes maps each published
// name, spelled as in the index, to its code, so that no code has to be written out here.
class GetCommand : public CliTest {
protected:
    // The maps published from the map folder into a site that nginx serves, and the map folder
    // emptied again: the player gets them back from the site.
    GetCommand() : m_nginx({{"/maps/", m_root / "site"}}) {
        AddMaps({m_rivers, m_desert});
        // publish is given both folders as arguments, so it can run before SetFolders stores any.
        const CliRun run = RunCli({"publish", m_maps, m_root / "site"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The index and the site have their own copies by now. With the folder empty, a map found
        // there later must have come from the server.
        EmptyFolder(m_maps);
        SetFolders();
        const nlohmann::json index =
            nlohmann::json::parse(ReadFile(m_root / "site/index.json").value_or("null"));
        for (const nlohmann::json& map : index["maps"]) m_codes[map["name"]] = map["code"];
    }

    const CliMap m_rivers{"RIVERS1", "Twin Rivers"}, m_desert{"desert_v1.0", "Dune Sea"};
    NginxServer m_nginx;
    std::map<std::string, std::string> m_codes;
};

TEST_F(GetCommand, GetsAMapByNameThenAnotherByCodeAndInstallsIt) {
    ASSERT_TRUE(m_nginx.running());
    const std::string url = m_nginx.Url("/maps/");
    // The name is typed in lower case, but the output and the saved files carry the index's
    // spelling, RIVERS1.
    const CliRun byName = RunCli({"get", "rivers1", "--from", url});
    EXPECT_EQ(byName.exitCode, 0) << byName.err;
    EXPECT_EQ(byName.out,
              "Got RIVERS1 (" + m_codes["RIVERS1"] + ") from " + url + "index.json\nImported RIVERS1\n");
    EXPECT_EQ(ReadFile(m_maps + "/RIVERS1.bin"), BinBytes(m_rivers));
    // Besides the map's two files only the importer's lock file may remain. A leftover download
    // would be a fourth name.
    EXPECT_EQ(FolderNames(m_maps),
              (std::vector<std::string>{MapImporter::kLockFileName, "rivers1.bin", "rivers1.ini"}));

    // The address may name the index file itself as well as its folder. In both cases the output
    // shows the full address of index.json.
    const CliRun byCode = RunCli({"get", m_codes["desert_v1.0"], "--from", url + "index.json", "--install"});
    EXPECT_EQ(byCode.exitCode, 0) << byCode.err;
    EXPECT_EQ(Lines(byCode.out).rfind("Got desert_v1.0 (" + m_codes["desert_v1.0"] + ")", 0), 0u)
        << byCode.out;
    ExpectSlotHolds(m_desert);

    // The map is already in the folder with the same bytes. Getting it once more is no error and
    // reads the same as the first time.
    const CliRun again = RunCli({"get", "RIVERS1", "--from", url});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out,
              "Got RIVERS1 (" + m_codes["RIVERS1"] + ") from " + url + "index.json\nImported RIVERS1\n");
}

// The download's bytes of the pair's total on a terminal, taken away at the end; never in a pipe.
TEST_F(GetCommand, ShowsTheBytesOnATerminalAndNeverWhenPiped) {
    ASSERT_TRUE(m_nginx.running());
    // For this map 43 + 21 = 64 bytes, so the line must say "B of 64 B".
    const std::size_t total = IniBytes(m_rivers).size() + BinBytes(m_rivers).size();
    ASSERT_LT(total, 1024u);  // shown in bytes
    for (const auto& [name, options, shows] : ProgressPlaces()) {
        SCOPED_TRACE(name);
        // Removes the map of the round before, so that the check of the .bin below speaks for this
        // run.
        EmptyFolder(m_maps);
        const CliRun run = RunCli({"get", "RIVERS1", "--from", m_nginx.Url("/maps/")}, options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFile(m_maps + "/RIVERS1.bin"), BinBytes(m_rivers));
        // Without a terminal even a single stray byte on standard error fails the test.
        if (!shows) {
            EXPECT_EQ(run.err, "");
            continue;
        }
        const std::size_t line = run.err.find("Downloading RIVERS1: ");
        ASSERT_NE(line, std::string::npos) << run.err;
        // The search starts at the place found above, so the total has to follow this map's name.
        EXPECT_NE(run.err.find(" B of " + std::to_string(total) + " B", line), std::string::npos) << run.err;
        // Cleared: the last line is blanks, back at its start.
        const std::size_t last = run.err.find_last_not_of(" \r\n");
        // The last visible character has to lie before the last CR. In "64 B\r    \r" it does; a
        // progress line left standing would end in text after its last CR.
        EXPECT_LT(last, run.err.rfind('\r')) << run.err;
    }
}

// --code: the text is a code, never a name, from an index and from the sources. The index names
// the desert map by the rivers map's code: by name that map is got, by code the rivers map.
TEST_F(GetCommand, ByCodeOnlyWithCode) {
    ASSERT_TRUE(m_nginx.running());
    const std::string url = m_nginx.Url("/maps/");
    const std::string code = m_codes["RIVERS1"];
    // ordered_json keeps the keys in the order of the file, so the index written back differs only
    // in the changed name.
    auto index = nlohmann::ordered_json::parse(ReadFile(m_root / "site/index.json").value_or("null"));
    for (nlohmann::ordered_json& map : index["maps"]) {
        if (map["name"] == "desert_v1.0") map["name"] = code;
    }
    WriteFile(m_root / "site/index.json", index.dump());
    std::string lowerCode = code;
    // tolower is defined only for values of unsigned char and EOF, so a plain char has to be
    // converted first.
    for (char& c : lowerCode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    // The text fits one map's name and another's code. Without --code the name wins, and the code
    // in brackets tells that the desert map came.
    const CliRun byName = RunCli({"get", code, "--from", url});
    EXPECT_EQ(byName.exitCode, 0) << byName.err;
    EXPECT_EQ(Lines(byName.out).rfind("Got " + code + " (" + m_codes["desert_v1.0"] + ")", 0), 0u)
        << byName.out;
    // The name from the index becomes the file name, here the text of a code.
    EXPECT_EQ(ReadFile(m_maps + "/" + code + ".bin"), BinBytes(m_desert));

    EmptyFolder(m_maps);
    // The code is accepted in lower case, and the output gives it back in upper case.
    const CliRun byCode = RunCli({"get", "--code", lowerCode, "--from", url});
    EXPECT_EQ(byCode.exitCode, 0) << byCode.err;
    EXPECT_EQ(byCode.out, "Got RIVERS1 (" + code + ") from " + url + "index.json\nImported RIVERS1\n");
    EXPECT_EQ(ReadFile(m_maps + "/RIVERS1.bin"), BinBytes(m_rivers));

    EmptyFolder(m_maps);
    // "rivers1" would find a map by name, so the refusal shows that --code does not fall back to
    // names. Exit code 2 means the argument itself is wrong; the well-formed but unknown code
    // below gives 3.
    const CliRun noCode = RunCli({"get", "--code", "rivers1", "--from", url});
    EXPECT_EQ(noCode.exitCode, 2);
    EXPECT_EQ(noCode.err,
              "pellorin-cli: \"rivers1\" is no map code: ten letters and digits with a dash after the fifth, "
              "such as F2P6V-6M95G\n");
    const CliRun unknown = RunCli({"get", "--code", "ZZZZZ-ZZZZZ", "--from", url});
    EXPECT_EQ(unknown.exitCode, 3);
    EXPECT_EQ(unknown.err, "pellorin-cli: no map in " + url + "index.json has the code ZZZZZ-ZZZZZ\n");
    // Neither refusal may leave a file behind, not even the importer's lock file.
    EXPECT_EQ(FolderNames(m_maps), std::vector<std::string>{});

    EXPECT_EQ(RunCli({"sources", "add", url}).exitCode, 0);
    // Without --from the same index is reached through the stored sources, and the output says so
    // instead of giving an address.
    const CliRun fromSources = RunCli({"get", "--code", code});
    EXPECT_EQ(fromSources.exitCode, 0) << fromSources.err;
    EXPECT_EQ(fromSources.out, "Got RIVERS1 (" + code + ") from the sources\nImported RIVERS1\n");
    // Here the lower-case text is matched as a name, so the case of a name does not matter with
    // sources either.
    const CliRun nameFromSources = RunCli({"get", lowerCode, "--keep"});
    EXPECT_EQ(Lines(nameFromSources.out).rfind("Got " + code + " (" + m_codes["desert_v1.0"] + ")", 0), 0u)
        << nameFromSources.out;
}

TEST_F(GetCommand, RefusesAnUnknownAnAmbiguousOrABadlyNamedIndex) {
    ASSERT_TRUE(m_nginx.running());
    const std::string url = m_nginx.Url("/maps/");
    const CliRun unknown = RunCli({"get", "nothing", "--from", url});
    EXPECT_EQ(unknown.exitCode, 3);
    // The text was tried both ways, and the message says so. With --code it speaks of the code
    // alone.
    EXPECT_EQ(unknown.err,
              "pellorin-cli: no map in " + url + "index.json is named \"nothing\" or has that code\n");

    // Two entries of one code: the index holds its first map twice, under two names.
    auto index = nlohmann::ordered_json::parse(ReadFile(m_root / "site/index.json").value_or("null"));
    nlohmann::ordered_json twin = index["maps"][0];
    // The names have to differ, so that the code is the only thing the two entries are both found
    // by.
    twin["name"] = twin["name"].get<std::string>() + "x";
    index["maps"].push_back(twin);
    WriteFile(m_root / "site/index.json", index.dump());
    const std::string code = twin["code"];
    const CliRun ambiguous = RunCli({"get", code, "--from", url});
    EXPECT_EQ(ambiguous.exitCode, 3) << ambiguous.err;
    EXPECT_EQ(
        Lines(ambiguous.err).rfind("pellorin-cli: \"" + code + "\" names 2 maps in " + url + "index.json", 0),
        0u)
        << ambiguous.err;
    // An ambiguous code downloads neither map, so the folder is as empty as before.
    EXPECT_EQ(FolderNames(m_maps), std::vector<std::string>{});

    // One address has another scheme and the other has none. Both are refused as wrong arguments,
    // with 2.
    for (const char* bad : {"file:///etc/", "maps"}) {
        const CliRun refused = RunCli({"get", "RIVERS1", "--from", bad});
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_EQ(refused.err, std::string("pellorin-cli: ") + bad + " is not an http or https URL\n");
    }
    // Nothing is expected to listen on this port, so the connection fails. That is exit code 1,
    // apart from the 3 for an index that was read but lacks the map.
    const CliRun closed =
        RunCli({"get", "RIVERS1", "--from", "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/"});
    EXPECT_EQ(closed.exitCode, 1);
    EXPECT_NE(closed.err.find("index.json: "), std::string::npos) << closed.err;
}

TEST_F(GetCommand, SourcesAreSearchedAndGotFromWithoutNamingThem) {
    ASSERT_TRUE(m_nginx.running());
    const std::string url = m_nginx.Url("/maps/");
    // A second source that does not answer. It stays in the list for the rest of the test, so each
    // search and get has to cope with it.
    const std::string closed = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/maps/";
    EXPECT_EQ(RunCli({"sources"}).out, "");
    EXPECT_EQ(RunCli({"search", "twin"}).exitCode, 3);  // no sources yet
    EXPECT_EQ(RunCli({"sources", "add", url}).out, "Added " + url + "\n");
    EXPECT_EQ(RunCli({"sources", "add", url}).out, url + " is already a source\n");
    EXPECT_EQ(RunCli({"sources", "add", closed}).exitCode, 0);
    const CliRun bad = RunCli({"sources", "add", "ftp://host/"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.err, "pellorin-cli: ftp://host/ is not an http or https URL\n");
    // The sources are listed in the order they were added, and the repeated add has left no second
    // line.
    EXPECT_EQ(RunCli({"sources"}).out, url + "\n" + closed + "\n");

    // The text is found inside the title "Twin Rivers" without regard to case. The dead source
    // costs a line on standard error, not the result or the exit code.
    const CliRun byTitle = RunCli({"search", "TWIN"});
    EXPECT_EQ(byTitle.exitCode, 0) << byTitle.err;
    EXPECT_EQ(byTitle.out, m_codes["RIVERS1"] + "  RIVERS1  Twin Rivers\n");
    EXPECT_EQ(Lines(byTitle.err).rfind("pellorin-cli: " + closed + "index.json: ", 0), 0u) << byTitle.err;
    EXPECT_NE(byTitle.err.find("; this source has no copy yet\n"), std::string::npos) << byTitle.err;
    const std::string code = m_codes["desert_v1.0"];
    // Takes characters 3 to 7 of the code, which include the dash: a part of a code is enough for
    // a search.
    const CliRun byCode = RunCli({"search", code.substr(3, 5)});
    EXPECT_NE(byCode.out.find(code + "  desert_v1.0  Dune Sea\n"), std::string::npos) << byCode.out;
    const CliRun none = RunCli({"search", "no such map"});
    EXPECT_EQ(none.exitCode, 3);
    EXPECT_EQ(none.out, "");

    // A get through the sources works as well while one of them is down.
    const CliRun got = RunCli({"get", "desert_v1.0", "--install"});
    EXPECT_EQ(got.exitCode, 0) << got.err;
    EXPECT_EQ(
        Lines(got.out).rfind("Got desert_v1.0 (" + code + ") from the sources\nImported desert_v1.0\n", 0),
        0u)
        << got.out;
    ExpectSlotHolds(m_desert);

    EXPECT_EQ(RunCli({"sources", "remove", url}).out, "Removed " + url + "\n");
    // The source is gone after the first removal, so a second one finds nothing and gives 3.
    EXPECT_EQ(RunCli({"sources", "remove", url}).exitCode, 3);
    EXPECT_EQ(RunCli({"sources"}).out, closed + "\n");
    EXPECT_EQ(FolderNames(m_maps + "/.pellorin-sources"), std::vector<std::string>{});  // its copy went too
}

// Counts line ends, so a last line without one would not be counted.
std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A search answers alike from a new copy, from the copy found unchanged and from the copy that
// answers offline, whether it matches fewer maps than it keeps from the copy's first read or more.
TEST_F(CliTest, SearchAnswersAlikeFromEachKindOfCopy) {
    // The loop below runs up to and including this number, which makes 1200 maps of the pack and
    // one other, the last in the index.
    const std::size_t packSize = 1200;
    std::vector<map_index::Entry> entries;
    for (std::size_t i = 0; i <= packSize; ++i) {
        platform::Sha256Digest digest{};
        // Two bytes of the counter make each digest different: 300 gives 0x2C and 0x01. With the
        // low byte alone the codes would repeat after 256 maps.
        digest[0] = static_cast<std::uint8_t>(i & 0xFF);
        digest[1] = static_cast<std::uint8_t>(i >> 8);
        const std::string n = std::to_string(i);
        // The sizes and hashes describe no real files. A search needs only the index, so the site
        // holds nothing else.
        map_index::Entry entry{codes::CodeOf(digest),
                               codes::HexOf(digest),
                               i == packSize ? "lone" : "pack" + n,
                               i == packSize ? "Lone Peak" : "Pack map " + n,
                               {10, codes::HexOf(digest)},
                               {20, codes::HexOf(digest)}};
        entries.push_back(entry);
    }
    MakeFolder(m_root / "site");
    WriteFile(m_root / "site/index.json", map_index::IndexText(entries, {}));
    // Held by a pointer so that the server can be stopped halfway through the test.
    auto nginx = std::make_unique<NginxServer>(
        std::vector<std::pair<std::string, std::string>>{{"/maps/", m_root / "site"}});
    ASSERT_TRUE(nginx->running());
    SetFolders();
    EXPECT_EQ(RunCli({"sources", "add", nginx->Url("/maps/")}).exitCode, 0);

    struct Search {
        const char* text;
        std::size_t lines;
    };
    // One search finds a single map at the end of the index, the other 1200 of them. Both are
    // typed in a case that differs from the titles.
    const Search searches[] = {{"lone", 1}, {"PACK MAP", packSize}};
    for (const Search& search : searches) {
        SCOPED_TRACE(search.text);
        const CliRun fetched = RunCli({"search", search.text});
        EXPECT_EQ(fetched.exitCode, 0) << fetched.err;
        EXPECT_EQ(LineCount(fetched.out), search.lines);
        // The index has not changed since the search before, so this answer must be the same to
        // the byte.
        const CliRun unchanged = RunCli({"search", search.text});
        EXPECT_EQ(unchanged.exitCode, 0) << unchanged.err;
        EXPECT_EQ(unchanged.out, fetched.out);
    }
    // Kept from the time the server still ran, to compare with the offline answer.
    const CliRun online = RunCli({"search", "PACK MAP"});
    // Destroys the server, so from here on the source can only be answered from its copy.
    nginx.reset();
    for (const Search& search : searches) {
        SCOPED_TRACE(search.text);
        const CliRun offline = RunCli({"search", search.text});
        EXPECT_EQ(offline.exitCode, 0);
        // The player is told on standard error that an older copy answers, while the exit code
        // stays 0.
        EXPECT_NE(offline.err.find("ago answers"), std::string::npos) << offline.err;
        EXPECT_EQ(LineCount(offline.out), search.lines);
        // The long answer is compared in full, so a lost, repeated or reordered map would show.
        // For the single map the count has to do.
        if (search.lines == packSize) {
            EXPECT_EQ(offline.out, online.out);
        }
    }
}

}  // namespace
