// The sources' cached copies, each refreshed first; what could not be refreshed is said on stderr.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "maplib/fetch/source_cache.h"

// One source refreshed (see fetch::RefreshSource); nothing when it has no copy now.
std::optional<fetch::Refresh> FreshCopy(const std::string& mapDir, const std::string& url, std::int64_t now,
                                        const map_index::EntryHandler& onCopyEntry = {});
// Pairs of a source's URL and its search file, for the sources that have a copy now.
std::vector<std::pair<std::string, std::string>> FreshCopies(const std::string& mapDir,
                                                             const std::vector<std::string>& urls);
// "3 minutes", "2 days": how long ago, for people.
std::string AgeText(long long seconds);
