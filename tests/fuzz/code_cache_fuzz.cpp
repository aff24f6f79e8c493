// libFuzzer target for the code cache's reader: every input is read as a cache file as it is, and
// again sealed as a writer seals one (its count and SHA-256 appended), so that the entry lines are
// reached. What the reader accepts must be exactly what the writer makes of those entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "maplib/codes/code_cache_format.h"
#include "maplib/codes/map_code.h"

namespace {

const char kBuild[] = "posix";

void Require(bool condition) {
    if (!condition) abort();
}

void CheckAccepted(const std::string& bytes) {
    const auto entries = codes::ParseCodeCache(bytes, kBuild);
    if (entries) Require(codes::FormatCodeCache(*entries, kBuild) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CheckAccepted(input);
    // The input as the header and entry lines of a cache, sealed.
    std::string body = std::string("PELLORIN-CODES 1 ") + kBuild + "\n" + input;
    if (!body.empty() && body.back() != '\n') body += '\n';
    std::size_t lines = 0;
    for (const char c : input) lines += c == '\n';
    platform::Sha256 hash;
    hash.Add(body.data(), body.size());
    CheckAccepted(body + "end " + std::to_string(lines) + ' ' + codes::HexOf(hash.Finish()) + '\n');
    return 0;
}
