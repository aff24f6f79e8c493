// index.json through nlohmann/json's ordered objects, so that members keep the layout's order.
#include "maplib/index/index_writer.h"

#include <nlohmann/json.hpp>

namespace map_index {

namespace {

nlohmann::ordered_json FileJson(const FileRecord& file) {
    return {{"size", file.size}, {"sha256", file.sha256}};
}

}  // namespace

std::string IndexText(const std::vector<Entry>& entries, const std::vector<std::string>& mirrors) {
    // The outer object is joined by hand and each map dumped without an indent, which keeps a map
    // on one line: line feeds inside strings come out escaped.
    std::string text = "{\"schema\": " + std::to_string(kSchemaVersion) + ",\n \"maps\": [";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // dump() throws on a string that is not valid UTF-8, so names and titles must be checked
        // before they come here.
        const nlohmann::ordered_json map = {{"code", entry.code},         {"fingerprint", entry.fingerprint},
                                            {"name", entry.name},         {"title", entry.title},
                                            {"ini", FileJson(entry.ini)}, {"bin", FileJson(entry.bin)}};
        text += (i == 0 ? "\n  " : ",\n  ") + map.dump();
    }
    text += entries.empty() ? "]" : "\n ]";
    // With no mirrors the member is left out, not written as an empty array.
    if (!mirrors.empty()) text += ",\n \"mirrors\": " + nlohmann::json(mirrors).dump();
    return text + "\n}\n";
}

}  // namespace map_index
