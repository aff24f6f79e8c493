// Crockford's base32 of a fingerprint's first 50 bits, and reading it back.
#include "maplib/codes/map_code.h"

#include <cstdint>

namespace codes {

namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kGroup = 5;  // symbols before the dash

// The value of one symbol as Crockford reads it, or -1 for a character the alphabet lacks.
int SymbolValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') return 0;
    if (c == 'I' || c == 'L') return 1;
    for (int value = 0; value < 32; ++value) {
        if (kAlphabet[value] == c) return value;
    }
    return -1;
}

}  // namespace

std::string CodeOf(const platform::Sha256Digest& fingerprint) {
    // The first 56 bits, of which the top 50 are read five at a time, most significant first.
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 7; ++i) bits = (bits << 8) | fingerprint[i];
    std::string code;
    for (std::size_t symbol = 0; symbol < 2 * kGroup; ++symbol) {
        if (symbol == kGroup) code += '-';
        code += kAlphabet[(bits >> (51 - 5 * symbol)) & 31];
    }
    return code;
}

std::optional<std::string> ParseCode(const std::string& text) {
    if (text.size() != kCodeLength || text[kGroup] != '-') return std::nullopt;
    std::string code;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == kGroup) {
            code += '-';
            continue;
        }
        const int value = SymbolValue(text[i]);
        if (value < 0) return std::nullopt;
        code += kAlphabet[value];
    }
    return code;
}

std::string HexOf(const platform::Sha256Digest& fingerprint) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : fingerprint) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

}  // namespace codes
