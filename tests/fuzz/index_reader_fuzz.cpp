// libFuzzer target for the index reader: every input is read as an index, handed over in pieces
// whose size the first byte picks. What the reader accepts must keep its promises: every map it
// hands out has fields that pass the checks, and a refused index names its problem and keeps
// nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "maplib/index/index_reader.h"

namespace {

void Require(bool condition) {
    if (!condition) abort();
}

void RequireFile(const map_index::FileRecord& file) {
    Require(file.size <= map_index::kFileSizeLimit);
    Require(map_index::IsSha256Text(file.sha256));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t pieceSize = std::size_t{data[0]} + 1;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    std::size_t at = 0;
    const auto source = [&](const char*& piece, std::size_t& pieceLength) {
        if (at == length) return false;
        piece = text + at;
        pieceLength = length - at < pieceSize ? length - at : pieceSize;
        at += pieceLength;
        return true;
    };
    std::uint64_t handedOut = 0;
    const map_index::ReadResult result = map_index::ReadIndex(source, [&](const map_index::Entry& entry) {
        ++handedOut;
        Require(map_index::IsSha256Text(entry.fingerprint));
        Require(map_index::IsMapName(entry.name));
        Require(map_index::IsTitle(entry.title));
        RequireFile(entry.ini);
        RequireFile(entry.bin);
    });
    Require(result.ok == result.problem.empty());
    if (result.ok) {
        Require(result.entryCount == handedOut);
        Require(result.mirrors.size() <= map_index::kMirrorLimit);
        for (const std::string& mirror : result.mirrors) Require(map_index::IsBaseUrl(mirror));
    } else {
        Require(result.entryCount == 0 && result.mirrors.empty());
    }
    return 0;
}
