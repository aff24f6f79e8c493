// Reads an index as a stream: every field is checked, and each map is handed out as soon as its
// object ends, so memory does not grow with the index.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "maplib/index/map_index.h"

namespace map_index {

// The index's bytes, piece after piece; false at the end. A piece stays valid until the next call.
// What the source throws passes through the reader.
using ByteSource = std::function<bool(const char*& data, std::size_t& size)>;
// Called for each map in index order. An index found broken further on is refused as a whole, so a
// caller keeps what it was handed only when the read succeeds.
using EntryHandler = std::function<void(const Entry& entry)>;

struct ReadResult {
    bool ok = false;
    std::string problem;               // why the index was refused, naming the field
    std::vector<std::string> mirrors;  // base URLs, each ending in a slash
    std::uint64_t entryCount = 0;
};

ReadResult ReadIndex(const ByteSource& source, const EntryHandler& onEntry,
                     std::uint64_t sizeLimit = kSizeLimit);

// The field checks, shared by the reader and the writer.
bool IsSha256Text(const std::string& text);
// Whether the code is the code of the fingerprint (64 lower-case hexadecimal digits).
bool IsCodeOf(const std::string& code, const std::string& fingerprint);
// An http or https URL of printable ASCII, with a host, ending in a slash, without query or fragment.
bool IsBaseUrl(const std::string& url);
// Both in UTF-8: a file base name Windows takes, not beginning with a dot; a title without control
// characters.
bool IsMapName(const std::string& name);
bool IsTitle(const std::string& title);
// An index's names and titles compare with A to Z folded to a to z, and nothing else changed.
std::string AsciiFolded(std::string text);

}  // namespace map_index
