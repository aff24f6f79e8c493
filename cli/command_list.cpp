// list: the entries as the dialog shows them, or with --json each entry's text, file and title;
// with --codes each map's code beside it (and its fingerprint in JSON).
#include <nlohmann/json.hpp>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/map_codes.h"
#include "cli/map_list.h"
#include "cli/text_codec.h"
#include "maplib/codes/map_code.h"

namespace {

std::string Json(const std::string& userText) {
    return nlohmann::json(Utf8OfUserText(userText))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const char kNoCode[] = "(no code)  ";  // as wide as a code

// One object a line inside the array, so that the output reads well and greps well; with codes,
// each map's code and fingerprint (null when its files cannot be read).
std::string JsonLine(const ListedMap& map,
                     const std::optional<std::optional<platform::Sha256Digest>>& fingerprint) {
    const auto title = map.UserTitle();
    std::string line = "{\"entry\": " + Json(map.UserEntry()) + ", \"file\": " + Json(map.UserFileBase()) +
                       ", \"title\": " + (title ? Json(*title) : "null");
    if (fingerprint) {
        const auto& digest = *fingerprint;
        line += ", \"code\": " + (digest ? Json(codes::CodeOf(*digest)) : "null") +
                ", \"sha256\": " + (digest ? Json(codes::HexOf(*digest)) : "null");
    }
    return line + "}";
}

}  // namespace

int RunList(bool json, bool withCodes) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::MapDir)) return *refused;
    // Each map is written as it comes, so that a long listing streams and keeps little in memory;
    // on a terminal the lines themselves show how far it is.
    std::size_t count = 0;
    std::optional<MapCodes> codes;
    if (withCodes) codes.emplace(folders.mapDir);
    const std::string readError = ForEachMap(
        folders.mapDir,
        [&](const ListedMap& map) {
            std::optional<std::optional<platform::Sha256Digest>> fingerprint;
            if (codes) fingerprint = codes->Of(map.fileBase);
            if (json) {
                WriteUtf8(Stream::Out, (count == 0 ? "[\n" : ",\n") + JsonLine(map, fingerprint));
            } else if (fingerprint) {
                const std::string code = *fingerprint ? codes::CodeOf(**fingerprint) : kNoCode;
                WriteText(Stream::Out, code + "  " + map.UserEntry() + "\n");
            } else {
                WriteText(Stream::Out, map.UserEntry() + "\n");
            }
            ++count;
        },
        !IsTerminal(Stream::Out));
    if (json) WriteUtf8(Stream::Out, count == 0 ? "[]\n" : "\n]\n");
    if (codes) codes->Keep(readError.empty());
    if (!readError.empty()) return Report(kExitFailed, readError);
    if (codes && codes->AnyUnreadable()) return kExitFailed;
    if (count == 0) WriteText(Stream::Err, "No map files in " + folders.mapDir + "\n");
    return kExitDone;
}
