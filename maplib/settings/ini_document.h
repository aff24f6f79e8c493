// An initialization file in memory: sections of named values, names compared without regard to case.
#pragma once
#include <optional>
#include <string>
#include <vector>

// Read as INI readers read such files: a UTF-8 byte-order mark at the start is skipped, lines whose
// first visible character is ';' or '#' are comments, blanks around section names, value names and
// values do not count. Comments, blank lines and untouched values are written back as they were.
class IniDocument {
public:
    // Nothing when the text is not such a file (a NUL byte, a line that is neither blank, a
    // comment, a "[section]" nor a "name=value" inside a section, or a broken escape); error then
    // says why, naming the line.
    static std::optional<IniDocument> Parse(const std::string& text, std::string* error = nullptr);

    std::optional<std::string> Get(const std::string& section, const std::string& name) const;
    // A new section or value keeps the letter case of this call.
    void Set(const std::string& section, const std::string& name, const std::string& value);
    // In values, backslashes, line feeds, carriage returns and NUL bytes are written as \\, \n, \r
    // and \0, and blanks at either end as \s and \t, so that every value reads back the same.
    std::string Serialize() const;

private:
    struct Line {
        enum Kind { Other, Section, Value } kind;
        std::string text;  // as written in the file; rebuilt when a value changes
        std::string name;  // section or value name, without the blanks around it
        std::string value;
    };
    // The index of the section's header line, the first when it appears more than once.
    std::optional<std::size_t> FindSection(const std::string& name) const;
    // The index of the value line within the section that starts at header.
    std::optional<std::size_t> FindValue(std::size_t header, const std::string& name) const;

    std::string m_byteOrderMark;
    std::vector<Line> m_lines;
};
