// Reading and writing the text of an initialization file.
#include "maplib/ini_document.h"

#include <algorithm>

namespace {

// Folds A to Z alone, so the bytes of other UTF-8 letters must be equal. The size test comes first
// because std::equal takes b to be as long as a.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The backslash is escaped too: otherwise a value holding a backslash and an n would come back
// from Unescape as a line feed.
std::string Escape(const std::string& value) {
    std::string text;
    for (const char c : value) {
        switch (c) {
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        default: text += c;
        }
    }
    return text;
}

std::optional<std::string> Unescape(const std::string& text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value += text[i];
            continue;
        }
        // Steps on to the character after the backslash; a backslash that ends the text has none
        // and is refused.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\': value += '\\'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        default: return std::nullopt;
        }
    }
    return value;
}

}  // namespace

std::optional<IniDocument> IniDocument::Parse(const std::string& text) {
    if (text.find('\0') != std::string::npos) return std::nullopt;
    IniDocument document;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line feed counts too: start then becomes text.size() + 1, which
        // ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Takes off one carriage return, so CRLF files are read as well; one that belongs to a
        // value is lost here unless it was written as an escape.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']') return std::nullopt;
            // A repeated section is kept as a second one. FindSection stops at the first, so Get
            // and Set don't reach the later one's values, though Serialize still writes them.
            document.m_sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        // The first equals sign divides the line: "a=b=c" gives the name "a" and the value "b=c".
        // Spaces around it are kept, and an empty name is refused.
        const std::size_t equals = line.find('=');
        if (equals == 0 || equals == std::string::npos || document.m_sections.empty()) return std::nullopt;
        const auto value = Unescape(line.substr(equals + 1));
        if (!value) return std::nullopt;
        document.m_sections.back().values.emplace_back(line.substr(0, equals), *value);
    }
    return document;
}

std::optional<std::string> IniDocument::Get(const std::string& section, const std::string& name) const {
    const Section* found = FindSection(section);
    if (!found) return std::nullopt;
    // Where a name is repeated, the first value counts, here and in Set.
    for (const auto& [valueName, value] : found->values) {
        if (EqualIgnoringCase(valueName, name)) return value;
    }
    return std::nullopt;
}

void IniDocument::Set(const std::string& section, const std::string& name, const std::string& value) {
    Section* found = FindSection(section);
    if (!found) {
        m_sections.push_back({section, {}});
        found = &m_sections.back();
    }
    for (auto& [valueName, stored] : found->values) {
        if (EqualIgnoringCase(valueName, name)) {
            stored = value;
            return;
        }
    }
    found->values.emplace_back(name, value);
}

// Blank lines and CRLF endings are not stored by Parse, so a file read and written again may
// differ in them.
std::string IniDocument::Serialize() const {
    std::string text;
    for (const Section& section : m_sections) {
        text += "[" + section.name + "]\n";
        for (const auto& [name, value] : section.values) text += name + "=" + Escape(value) + "\n";
    }
    return text;
}

IniDocument::Section* IniDocument::FindSection(const std::string& name) {
    for (Section& section : m_sections) {
        if (EqualIgnoringCase(section.name, name)) return &section;
    }
    return nullptr;
}

const IniDocument::Section* IniDocument::FindSection(const std::string& name) const {
    // The cast is sound because the other overload changes nothing, and the result is const again.
    return const_cast<IniDocument*>(this)->FindSection(name);
}
