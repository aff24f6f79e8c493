// The typed prefix and the search of the rows, starting after the selection or at it.
#include "skin/type_to_find.h"

#include <algorithm>

TypeToFind::CaseFold TypeToFind::AsciiFold() {
    CaseFold fold{};
    for (int c = 0; c < 256; ++c)
        fold[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return fold;
}

int TypeToFind::Find(char typed, std::uint32_t timeMs, int current, int count,
                     const std::function<std::string_view(int)>& rowText) {
    if (timeMs - m_lastMs > kPauseMs) m_typed.clear();
    m_lastMs = timeMs;
    m_typed += static_cast<char>(m_fold[static_cast<unsigned char>(typed)]);

    // One character repeated steps on from the selection; a longer prefix may still be the
    // selected row, as the first characters already chose it.
    const bool bRepeated =
        std::all_of(m_typed.begin(), m_typed.end(), [&](char c) { return c == m_typed.front(); });
    const std::string_view prefix =
        bRepeated ? std::string_view(m_typed).substr(0, 1) : std::string_view(m_typed);
    const int first = current < 0 ? 0 : (bRepeated ? current + 1 : current);
    for (int step = 0; step < count; ++step) {
        const int row = (first + step) % count;
        if (BeginsWith(rowText(row), prefix)) return row;
    }
    return -1;
}

bool TypeToFind::BeginsWith(std::string_view text, std::string_view prefix) const {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (m_fold[static_cast<unsigned char>(text[i])] != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}
