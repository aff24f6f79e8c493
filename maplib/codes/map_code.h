// A map's code: the first 50 bits of its fingerprint in Crockford's base32, as players read it to
// each other ("XXXXX-XXXXX"), and the fingerprint's full hexadecimal form.
#pragma once
#include <optional>
#include <string>

#include "maplib/platform/sha256.h"

namespace codes {

constexpr std::size_t kCodeLength = 11;  // ten symbols and the dash

// The code of a fingerprint, in upper case with its dash.
std::string CodeOf(const platform::Sha256Digest& fingerprint);

// The code that the text spells, in the form CodeOf gives: ten symbols with a dash after the
// fifth, in any letter case, O read as 0 and I and L as 1. Nothing for any other text.
std::optional<std::string> ParseCode(const std::string& text);

// The fingerprint as 64 lower-case hexadecimal digits.
std::string HexOf(const platform::Sha256Digest& fingerprint);

}  // namespace codes
