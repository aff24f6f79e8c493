// Fingerprints of maps for the commands, each failure said once on stderr.
#include "cli/map_codes.h"

#include <chrono>

#include "cli/command_support.h"
#include "cli/text_escape.h"
#include "maplib/platform/system_error.h"

// Serves fingerprints from one CodeCache, opened at once or, for everyMap, prepared by a task that
// Cache() waits for on first use. Of() reports a failure and goes on without a code; Keep() comes
// last, since it saves what was gathered.
MapCodes::MapCodes(const std::string& mapDir, bool everyMap) {
    if (!everyMap) {
        m_cache = std::make_unique<codes::CodeCache>(mapDir);
        return;
    }
    // Copies mapDir, as the task can outlast the caller's string.
    m_preparing = std::async(std::launch::async, [mapDir] {
        auto cache = std::make_unique<codes::CodeCache>(mapDir);
        cache->CheckAll();
        return cache;
    });
}

bool MapCodes::Ready() {
    // Once Cache() has taken the result, the future is no longer valid, so m_cache must be tested
    // first.
    return m_cache || m_preparing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

codes::CodeCache& MapCodes::Cache() {
    if (!m_cache) m_cache = m_preparing.get();
    return *m_cache;
}

std::optional<platform::Sha256Digest> MapCodes::Of(const std::string& fileBase) {
    const std::string what = "no code for " + OneLine(fileBase);
    std::string failure;
    try {
        return Cache().Fingerprint(fileBase);
    } catch (const FileReadError& error) {
        failure = FailureText(what, error.error());
    } catch (const std::runtime_error& error) {  // hashing that fails
        failure = what + ": " + error.what();
    }
    m_unreadable = true;
    Report(kExitFailed, failure);
    return std::nullopt;
}

void MapCodes::Keep(bool wholeFolderListed) {
    if (wholeFolderListed) Cache().ForgetUnasked();
    Cache().Save();
}
