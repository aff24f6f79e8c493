// list: the entries as the dialog shows them (with --files after each file base name), or with
// --json each entry's text, file and title; with --codes each map's code beside it (and its
// fingerprint in JSON).
#include <nlohmann/json.hpp>
#include <vector>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/map_codes.h"
#include "cli/map_list.h"
#include "cli/text_codec.h"
#include "cli/text_escape.h"
#include "maplib/codes/map_code.h"
#include "maplib/import/map_importer.h"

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
        // Letters and digits only: quoted as they are.
        line += ", \"code\": " + (digest ? '"' + codes::CodeOf(*digest) + '"' : "null") +
                ", \"sha256\": " + (digest ? '"' + codes::HexOf(*digest) + '"' : "null");
    }
    return line + "}";
}

}  // namespace

int RunList(bool json, bool files, bool withCodes) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::MapDir)) return *refused;
    // What an import cut short left is put right first, so that every map lists whole. Skipped
    // when another import is at work there, or the folder is read-only: the list reads as it is.
    MapImporter::Repair(folders.mapDir);
    // Each map is written as it comes, so that a long listing streams and keeps little in memory;
    // on a terminal the lines themselves show how far it is. With codes, the maps listed before the
    // kept codes are ready wait for them.
    std::size_t count = 0;
    std::optional<MapCodes> codes;
    if (withCodes) codes.emplace(folders.mapDir, true);
    const auto write = [&](const ListedMap& map) {
        std::optional<std::optional<platform::Sha256Digest>> fingerprint;
        if (codes) fingerprint = codes->Of(map.fileBase);
        if (json) {
            WriteUtf8(Stream::Out, (count == 0 ? "[\n" : ",\n") + JsonLine(map, fingerprint));
        } else {
            std::string line;
            if (fingerprint) line = (*fingerprint ? codes::CodeOf(**fingerprint) : kNoCode) + "  ";
            if (files) line += OneLine(map.fileBase) + "    ";
            WriteText(Stream::Out, line + OneLine(map.entry) + "\n");
        }
        ++count;
    };
    std::vector<ListedMap> waiting;
    const auto writeWaiting = [&] {
        for (const ListedMap& map : waiting) write(map);
        waiting.clear();
    };
    const std::string readError = ForEachMap(
        folders.mapDir,
        [&](const ListedMap& map) {
            if (codes && !codes->Ready()) {
                waiting.push_back(map);
                return;
            }
            writeWaiting();
            write(map);
        },
        !IsTerminal(Stream::Out));
    writeWaiting();
    if (json) WriteUtf8(Stream::Out, count == 0 ? "[]\n" : "\n]\n");
    if (codes) codes->Keep(readError.empty());
    if (!readError.empty()) return Report(kExitFailed, readError);
    if (codes && codes->AnyUnreadable()) return kExitFailed;
    if (count == 0 && !IsQuiet()) WriteText(Stream::Err, "No map files in " + folders.mapDir + "\n");
    return kExitDone;
}
