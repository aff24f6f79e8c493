// The sources' cached copies, each refreshed first; what could not be refreshed is said on stderr.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Pairs of a source's URL and its search file, for the sources that have a copy now.
std::vector<std::pair<std::string, std::string>> FreshCopies(const std::string& mapDir,
                                                             const std::vector<std::string>& urls);
// "3 minutes", "2 days": how long ago, for people.
std::string AgeText(long long seconds);
