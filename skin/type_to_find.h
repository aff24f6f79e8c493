// Finding a row by typing, as Explorer's lists do: the characters typed less than a second
// apart make a prefix, and the selection moves to the next row whose text begins with it,
// without regard to case. One character typed again and again steps through the rows that
// begin with it. Platform-free: the list hands in its texts, the message time and the case fold.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TypeToFind {
public:
    static constexpr std::uint32_t kPauseMs = 1000;  // a longer pause starts a new prefix
    // Each byte's lower-case form; the system's code page decides it, ASCII by default.
    using CaseFold = std::array<unsigned char, 256>;
    static CaseFold AsciiFold();

    explicit TypeToFind(const CaseFold& fold = AsciiFold()) : m_fold(fold) {}

    // One typed character at timeMs (a millisecond clock that may wrap). current: the selected
    // row, -1 for none; rowText(i): the text of row i of count. The row to select, or -1 when
    // no row begins with what was typed (the selection then stays).
    int Find(char typed, std::uint32_t timeMs, int current, int count,
             const std::function<std::string_view(int)>& rowText);

private:
    bool BeginsWith(std::string_view text, std::string_view prefix) const;

    CaseFold m_fold;
    std::string m_typed;  // folded
    std::uint32_t m_lastMs = 0;
};
