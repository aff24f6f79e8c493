// Archives written by other tools (Python's zipfile, Info-ZIP's zip; the fuzzer's seeds, made by
// tests/fuzz/make_zip_seeds.py), imported as a player would import them.
#include <gtest/gtest.h>

#include "maplib/import/map_importer.h"
#include "maplib/names/map_names.h"
#include "tests/maplib/test_support.h"

namespace {

const std::string kIni = "[Basic]\r\nName=Twin Rivers\r\nPlayers=4\r\n";
const std::size_t kBinSize = 800;

struct ProducerCase {
    const char* archive;
    const char* map;  // the pair's name in the map folder; empty when the archive holds none
};

TEST(ZipProducers, ImportsWhatOtherToolsWrite) {
    const ProducerCase cases[] = {
        {"pair_deflated.zip", "canyon"},  {"pair_stored.zip", "canyon"},    {"folders_readme.zip", "CANYON"},
        {"streamed.zip", "canyon"},       {"zip64.zip", "canyon"},          {"comment.zip", "canyon"},
        {"self_extractor.zip", "canyon"}, {"names.zip", "r\xE9sum\xE9"},    {"cp437.zip", "caf\xE9"},
        {"infozip.zip", "Mesa"},          {"infozip_streamed.zip", "Mesa"}, {"empty.zip", ""},
    };
    for (const ProducerCase& c : cases) {
        SCOPED_TRACE(c.archive);
        TempDir maps;
        const std::string archive = std::string(PELLORIN_ZIP_SEEDS) + "/" + c.archive;
        const MapImporter::Result result = MapImporter::Import({archive}, maps.path(), {});
        if (*c.map == '\0') {
            EXPECT_EQ(result.refusals,
                      std::vector<std::string>{MapImporter::Text(MapImporter::kNoPairText, {archive})});
            continue;
        }
        EXPECT_EQ(result.refusals, std::vector<std::string>{});
        EXPECT_EQ(result.importedBases, std::vector<std::string>{c.map});
        EXPECT_EQ(ReadFile(map_names::ResolveName(maps.path(), std::string(c.map) + ".ini")), kIni);
        const auto bin = ReadFile(map_names::ResolveName(maps.path(), std::string(c.map) + ".bin"));
        ASSERT_TRUE(bin.has_value());
        EXPECT_EQ(bin->size(), kBinSize);
    }
}

}  // namespace
