// Control characters written as "\x1b" rather than sent.
#pragma once
#include <string>

// "\x" and the byte's two hexadecimal digits.
std::string EscapedByte(unsigned char byte);
// Whether the character is shown escaped in any text the program writes: C0 controls but line
// feed, DEL, and the C1 controls (U+0080 to U+009F).
bool IsEscapedControl(char32_t character);
// A name or title for one line of output: every control character escaped, line feed too.
std::string OneLine(const std::string& text);
