// Reading and writing the text of an initialization file.
#include "maplib/settings/ini_document.h"

#include <algorithm>

#include "maplib/names/text_codes.h"

namespace {

// Turns the text into a list of lines and back. Parse keeps each line's text beside the name and
// value read from it; Get and Set both find their line through FindSection and then FindValue, so
// they agree on which one counts. Set rebuilds the text of a line only when its value changes, and
// Serialize joins the texts. Escape and Unescape are inverses, which lets a value hold line breaks
// or outer blanks.
const char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string Escape(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Only the outermost character at each end needs escaping: two blanks before "a" become
        // "\s a", and Trimmed stops at the backslash, so the second blank survives.
        const bool atEnd = i == 0 || i + 1 == value.size();
        switch (c) {
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\0': text += "\\0"; break;
        case ' ': text += atEnd ? "\\s" : " "; break;
        case '\t': text += atEnd ? "\\t" : "\t"; break;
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
        // Steps onto the letter after the backslash; a backslash that ends the text has none and
        // is refused.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\': value += '\\'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case '0': value += '\0'; break;
        case 's': value += ' '; break;
        case 't': value += '\t'; break;
        // An unknown letter fails rather than being kept, so a hand-written C:\maps is refused at
        // \m and must be written C:\\maps.
        default: return std::nullopt;
        }
    }
    return value;
}

std::string ValueLine(const std::string& name, const std::string& value) {
    return name + "=" + Escape(value);
}

}  // namespace

std::optional<IniDocument> IniDocument::Parse(const std::string& text, std::string* error) {
    const auto fail = [&](std::size_t lineNumber, const char* why) -> std::optional<IniDocument> {
        if (error) *error = "line " + std::to_string(lineNumber) + " " + why;
        return std::nullopt;
    };
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        return fail(static_cast<std::size_t>(std::count(text.begin(), text.begin() + nul, '\n')) + 1,
                    "holds a NUL byte");
    }
    IniDocument document;
    std::size_t start = 0;
    // sizeof counts the array's closing NUL, so one less gives the mark's three bytes. The mark is
    // kept apart so that it does not become part of the first line.
    if (text.compare(0, sizeof kByteOrderMark - 1, kByteOrderMark) == 0) {
        document.m_byteOrderMark = kByteOrderMark;
        start = sizeof kByteOrderMark - 1;
    }
    bool inSection = false;
    for (std::size_t lineNumber = 1; start < text.size(); ++lineNumber) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Line line{Line::Other, text.substr(start, end - start), {}, {}};
        // Steps past the line feed. For a last line without one, start ends up beyond the text and
        // the loop stops; a text ending in a line feed yields no extra empty line.
        start = end + 1;
        // Dropped so that CRLF files read like LF ones; Serialize ends lines with a line feed
        // alone.
        if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        const std::string visible = Trimmed(line.text);
        if (visible.empty() || visible.front() == ';' || visible.front() == '#') {
            // Stays Other with no name, so lookups pass over it and Serialize still writes it.
            document.m_lines.push_back(std::move(line));
            continue;
        }
        if (visible.front() == '[') {
            // Runs before the closing bracket is checked. For a lone "[" the length wraps round to
            // a huge number, but substr stops at the end of the text and gives an empty name,
            // which the next line refuses.
            line.name = Trimmed(visible.substr(1, visible.size() - 2));
            if (visible.back() != ']' || line.name.empty()) return fail(lineNumber, "is not a [section]");
            line.kind = Line::Section;
            inSection = true;
            document.m_lines.push_back(std::move(line));
            continue;
        }
        // The first '=' divides the line, so a=b=c is the name a with the value b=c.
        const std::size_t equals = visible.find('=');
        if (equals == std::string::npos) return fail(lineNumber, "is not a name=value line");
        line.name = Trimmed(visible.substr(0, equals));
        if (line.name.empty()) return fail(lineNumber, "has no name before its '='");
        if (!inSection) return fail(lineNumber, "stands before any [section]");
        // Trimming must come before unescaping; the other way round, blanks written as \s or \t
        // would be cut off again.
        const auto value = Unescape(Trimmed(visible.substr(equals + 1)));
        if (!value) return fail(lineNumber, "has a broken \\ escape");
        line.kind = Line::Value;
        line.value = *value;
        document.m_lines.push_back(std::move(line));
    }
    return document;
}

std::optional<std::size_t> IniDocument::FindSection(const std::string& name) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Line::Section && text_codes::EqualIgnoringAsciiCase(m_lines[i].name, name))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::FindValue(std::size_t header, const std::string& name) const {
    // Stops at the next header, so values under a repeated header of the same section are not
    // found. Of two equal names the first counts.
    for (std::size_t i = header + 1; i < m_lines.size() && m_lines[i].kind != Line::Section; ++i) {
        if (m_lines[i].kind == Line::Value && text_codes::EqualIgnoringAsciiCase(m_lines[i].name, name))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Get(const std::string& section, const std::string& name) const {
    const auto header = FindSection(section);
    if (!header) return std::nullopt;
    const auto found = FindValue(*header, name);
    if (!found) return std::nullopt;
    return m_lines[*found].value;
}

void IniDocument::Set(const std::string& section, const std::string& name, const std::string& value) {
    const auto header = FindSection(section);
    if (!header) {
        m_lines.push_back({Line::Section, "[" + section + "]", section, {}});
        m_lines.push_back({Line::Value, ValueLine(name, value), name, value});
        return;
    }
    if (const auto found = FindValue(*header, name)) {
        Line& line = m_lines[*found];
        // An equal value leaves the line as written, including blanks around its '='.
        if (line.value == value) return;
        line.value = value;
        // Uses the name found in the file, not the caller's, so its letter case stays.
        line.text = ValueLine(line.name, value);
        return;
    }
    // After the section's last value, so that comments and blank lines before the next section stay there.
    std::size_t at = *header + 1;
    // With the header at 0, a value at 1, a comment at 2 and the next header at 3, at becomes 2. A
    // section without values gets the new line right below its header.
    for (std::size_t i = at; i < m_lines.size() && m_lines[i].kind != Line::Section; ++i) {
        if (m_lines[i].kind == Line::Value) at = i + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   Line{Line::Value, ValueLine(name, value), name, value});
}

std::string IniDocument::Serialize() const {
    std::string text = m_byteOrderMark;
    // Each line gets a line feed, even a last one that was read without it.
    for (const Line& line : m_lines) text += line.text + "\n";
    return text;
}
