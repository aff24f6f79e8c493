// publish as a script runs it, natively and under Wine: the index and the files it writes, and a
// second run over the changed folder.
#include <nlohmann/json.hpp>

#include "maplib/codes/fingerprint.h"
#include "maplib/codes/map_code.h"
#include "maplib/platform/platform.h"
#include "tests/cli/cli_fixture.h"

namespace {

using PublishCommand = CliTest;

// Hashes the fixture's bytes in the test itself, so that the index entry and the stored file's
// name are each checked against a value the run did not supply.
std::string Sha256Of(const std::string& bytes) {
    platform::Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return codes::HexOf(hash.Finish());
}

// The file of the published folder named by this hash.
std::string Stored(const std::string& out, const std::string& sha256) {
    return platform::JoinPath(platform::JoinPath(out, "files"), sha256);
}

// Counts files as well as maps: two whole maps give 2 x 2 = 4 added files, and lonely, with its
// .bin deleted, gives none. In the second run one changed .bin brings one file in and sends one
// out.
TEST_F(PublishCommand, WritesTheIndexAndTheFilesAndUpdatesThemOnASecondRun) {
    const CliMap rivers{"RIVERS1", "Twin Rivers"}, cafe{"cafe001", "Caf\xE9"}, lonely{"lonely", "Alone"};
    AddMaps({rivers, cafe, lonely});
    platform::DeleteFileAt(platform::JoinPath(m_maps, "lonely.bin"));
    const std::string out = m_root / "site";
    const CliRun run = RunCli({"publish", m_maps, out, "--mirror", "https://mirror.example/maps/"});
    EXPECT_EQ(run.exitCode, 3) << run.err;  // lonely was left out
    EXPECT_EQ(Lines(run.out), "Published 2 maps in " + platform::JoinPath(out, "index.json") +
                                  " (4 files added, 0 removed)\n");
    // rfind with position 0 finds the text at the very start or not at all; what follows the path
    // is the system's own wording and is left unchecked.
    EXPECT_EQ(
        Lines(run.err).rfind("pellorin-cli: lonely: " + platform::JoinPath(m_maps, "lonely.bin") + ": ", 0),
        0u)
        << run.err;

    const nlohmann::json index =
        nlohmann::json::parse(ReadFile(platform::JoinPath(out, "index.json")).value_or("null"));
    EXPECT_EQ(index["schema"], 1);
    EXPECT_EQ(index["mirrors"], nlohmann::json::array({"https://mirror.example/maps/"}));
    ASSERT_EQ(index["maps"].size(), 2u);
    for (const nlohmann::json& map : index["maps"]) {
        const CliMap& listed = map["name"] == rivers.base ? rivers : cafe;
        SCOPED_TRACE(listed.base);
        EXPECT_EQ(map["title"], listed.base == cafe.base ? "Caf\u00E9" : rivers.title);
        // Worked out from the files in the map folder, not from the published copies; code and
        // fingerprint are two spellings of this one digest.
        const codes::MapFingerprint fingerprint =
            codes::FingerprintOfFiles(platform::JoinPath(m_maps, listed.base + ".ini"),
                                      platform::JoinPath(m_maps, listed.base + ".bin"));
        EXPECT_EQ(map["code"], codes::CodeOf(fingerprint.digest));
        EXPECT_EQ(map["fingerprint"], codes::HexOf(fingerprint.digest));
        for (const auto& [member, bytes] :
             {std::pair{"ini", IniBytes(listed)}, std::pair{"bin", BinBytes(listed)}}) {
            EXPECT_EQ(map[member]["size"], bytes.size());
            EXPECT_EQ(map[member]["sha256"], Sha256Of(bytes));
            // A file missing from the output reads as nullopt, which differs from any bytes, so
            // this covers both presence and contents.
            EXPECT_EQ(ReadFile(Stored(out, Sha256Of(bytes))), bytes);
        }
    }

    // Changing a single .bin leaves three of the four stored files as they were. Deleting lonely's
    // last file takes it out of the folder altogether, which is why this run exits with 0 and not
    // 3.
    WriteFile(platform::JoinPath(m_maps, "cafe001.bin"), "another bin");
    platform::DeleteFileAt(platform::JoinPath(m_maps, "lonely.ini"));
    const CliRun again = RunCli({"publish", m_maps, out});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(Lines(again.out), "Published 2 maps in " + platform::JoinPath(out, "index.json") +
                                    " (1 files added, 1 removed)\n");
    EXPECT_EQ(ReadFile(Stored(out, Sha256Of(BinBytes(cafe)))), std::nullopt);
    EXPECT_EQ(ReadFile(Stored(out, Sha256Of("another bin"))), "another bin");
    // This run names no mirror, and the one from the first run must not linger in the index.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(platform::JoinPath(out, "index.json")).value_or("null"))
                  .count("mirrors"),
              0u);
}

TEST_F(PublishCommand, RefusesAMissingMapFolderAndABadMirror) {
    const CliRun missing = RunCli({"publish", m_root / "nothing", m_root / "site"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(Lines(missing.err).rfind("pellorin-cli: " + (m_root / "nothing") + ": ", 0), 0u) << missing.err;
    const CliRun badMirror = RunCli({"publish", m_maps, m_root / "site", "--mirror", "ftp://host/"});
    EXPECT_EQ(badMirror.exitCode, 1);
    EXPECT_EQ(Lines(badMirror.err),
              "pellorin-cli: ftp://host/ is not an http or https base URL ending in a slash\n");
    // Both runs were given this output folder, so one check at the end covers the two refusals.
    EXPECT_FALSE(platform::FileExists(m_root / "site"));
}

}  // namespace
