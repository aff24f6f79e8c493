// The import tests' view of the map folder: every file but the import's lock file, with its bytes.
#pragma once
#include <map>
#include <string>

#include "maplib/import/map_importer.h"
#include "maplib/platform/platform.h"
#include "tests/cli/cli_fixture.h"

class CliImportTest : public CliTest {
public:
    using Files = std::map<std::string, std::string>;  // name in the map folder: bytes

protected:
    // The map folder's files but the lock file, which stays.
    Files MapFolder() const {
        Files files;
        for (const std::string& name : FolderNamesInSystemOrder(m_maps)) {
            if (name == "." || name == ".." || name == MapImporter::kLockFileName) continue;
            files[name] = ReadFile(platform::JoinPath(m_maps, name)).value_or("(not a file)");
        }
        return files;
    }
};
