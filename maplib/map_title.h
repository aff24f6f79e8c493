// A map's title as its .ini file carries it: the first line holding "Name=", without the line's
// first five characters, found in the file's pieces as they come, with bounded memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

class TitleReader {
public:
    static constexpr std::size_t kTitleLimit = 4096;            // longer titles are cut
    static constexpr std::size_t kReadLimit = 4 * 1024 * 1024;  // "Name=" is looked for this far

    // Takes the file's next piece; pieces after the title is known, or after the read limit
    // without the key, change nothing.
    void Take(const char* data, std::size_t size);
    // True once more pieces cannot change the title.
    bool Done() const { return m_done; }
    // After the file's last piece: the title cut to kTitleLimit characters; nothing when no line
    // holding "Name=" starts and ends within the first kReadLimit bytes.
    std::optional<std::string> Title() const;

private:
    // Takes part of the current line; true once the title is known.
    bool TakeLine(const char* data, std::size_t size);
    void TakeLinePart(const char* data, std::size_t length);

    std::string m_head;    // the current line's first characters, at most the title needs
    std::string m_tail;    // the current line's last characters, fewer than the key has
    bool m_found = false;  // the current line holds the key
    bool m_done = false;
    std::uint64_t m_read = 0;  // bytes taken while the key was not found
};
