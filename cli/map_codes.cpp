// Fingerprints of maps for the commands, each failure said once on stderr.
#include "cli/map_codes.h"

#include "cli/command_support.h"
#include "maplib/platform/system_error.h"

std::optional<platform::Sha256Digest> MapCodes::Of(const std::string& fileBase) {
    try {
        return m_cache.Fingerprint(fileBase);
    } catch (const FileReadError& error) {
        m_unreadable = true;
        Report(kExitFailed, std::string("no code: ") + error.what());
        return std::nullopt;
    }
}

void MapCodes::Keep(bool wholeFolderListed) {
    if (wholeFolderListed) m_cache.ForgetUnasked();
    m_cache.Save();
}
