// The catalogue: one entry per .ini file of the map folder, its base name and the title it carries.
#include "maplib/map_catalog.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "maplib/platform/platform.h"

namespace {

const std::string_view kTitleKey = "Name=";
const std::size_t kTitleCut = 5;  // the title is its line without the first five characters
// The start of a line that is kept: the cut, the longest title, and one character more, which
// tells whether a carriage return at the title's end comes before the line feed.
const std::size_t kHeadLimit = kTitleCut + MapCatalog::kTitleLimit + 1;

// Looks for the first line holding "Name=" in a file's pieces as they come, keeping no more of a
// line than its start, and of its end the few characters a key split between pieces needs.
class TitleSearch {
public:
    // Takes the next piece of the file; true once the title is known.
    bool Take(const char* data, std::size_t size) {
        while (size > 0) {
            const char* feed = static_cast<const char*>(std::memchr(data, '\n', size));
            const std::size_t length = feed ? static_cast<std::size_t>(feed - data) : size;
            TakeLinePart(data, length);
            if (m_found && m_head.size() >= kHeadLimit) return true;  // the title is cut here
            if (!feed) return false;
            if (m_found) {
                if (!m_head.empty() && m_head.back() == '\r') m_head.pop_back();
                return true;
            }
            m_head.clear();
            m_tail.clear();
            data = feed + 1;
            size -= length + 1;
        }
        return false;
    }
    bool Found() const { return m_found; }
    // The title: the line without its first five characters, cut to the limit.
    std::string Title() const { return m_head.substr(kTitleCut, MapCatalog::kTitleLimit); }

private:
    void TakeLinePart(const char* data, std::size_t length) {
        m_head.append(data, std::min(length, kHeadLimit - m_head.size()));
        if (m_found) return;
        const std::size_t keep = kTitleKey.size() - 1;
        // A key that begins in the earlier part of the line and ends in this one.
        std::string joint = m_tail;
        joint.append(data, std::min(length, keep));
        m_found = (!m_tail.empty() && joint.find(kTitleKey) != std::string::npos) ||
                  std::string_view(data, length).find(kTitleKey) != std::string_view::npos;
        if (length >= keep) {
            m_tail.assign(data + length - keep, keep);
        } else {
            m_tail.append(data, length);
            m_tail.erase(0, m_tail.size() - std::min(m_tail.size(), keep));
        }
    }

    std::string m_head;  // the current line's first characters, at most kHeadLimit of them
    std::string m_tail;  // the current line's last characters, fewer than the key has
    bool m_found = false;
};

}  // namespace

MapScan MapCatalog::Scan(
    const std::string& mapDir,
    const std::function<void(const MapEntry& entry, const std::string& fileBase)>& onEntry) {
    MapScan scan;
    platform::FolderListing listing(mapDir, map_names::kIniExtension);
    std::string name;
    if (!listing.Next(name)) {
        scan.m_entries.push_back(kNoMapFiles);
        scan.m_bNoMaps = true;
        return scan;
    }
    do {
        MapEntry entry = map_names::EntryOf(name, ReadTitle(platform::JoinPath(mapDir, name)));
        if (map_names::IsHidden(name)) continue;
        std::string fileBase = map_names::FileBaseOf(name);
        if (onEntry) onEntry(entry, fileBase);
        scan.m_entries.push_back(std::move(entry));
        scan.m_fileBases.push_back(std::move(fileBase));
    } while (listing.Next(name));
    return scan;
}

std::optional<std::string> MapCatalog::ReadTitle(const std::string& path) {
    platform::TextFile file;
    if (!file.Open(path)) return std::nullopt;
    TitleSearch search;
    std::uint64_t read = 0;
    const char* data = nullptr;
    std::size_t size = 0;
    while (file.Read(data, size)) {
        if (search.Take(data, size)) return search.Title();
        read += size;
        // Once the key is found only the rest of its line's start is still read.
        if (!search.Found() && read >= kReadLimit) return std::nullopt;
    }
    if (search.Found()) return search.Title();  // the last line needs no line feed
    return std::nullopt;
}
