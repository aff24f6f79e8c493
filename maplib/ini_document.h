// An initialization file in memory: sections of named values, names compared without regard to case.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

class IniDocument {
public:
    // Nothing when the text is not such a file (a line that is neither blank, a "[section]" nor a
    // "name=value" inside a section, or a broken escape).
    static std::optional<IniDocument> Parse(const std::string& text);

    std::optional<std::string> Get(const std::string& section, const std::string& name) const;
    // A new section or value keeps the letter case of this call.
    void Set(const std::string& section, const std::string& name, const std::string& value);
    // Backslashes, line feeds and carriage returns in values are written as \\, \n and \r.
    std::string Serialize() const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;

    std::vector<Section> m_sections;
};
