// list: the entries as the dialog shows them (with --files after each file base name), or with
// --json each entry's text, file and title.
#include <nlohmann/json.hpp>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/map_list.h"
#include "cli/text_codec.h"
#include "cli/text_escape.h"
#include "maplib/import/map_importer.h"

namespace {

std::string Json(const std::string& userText) {
    return nlohmann::json(Utf8OfUserText(userText))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One object a line inside the array, so that the output reads well and greps well.
std::string JsonLine(const ListedMap& map) {
    const auto title = map.UserTitle();
    return "{\"entry\": " + Json(map.UserEntry()) + ", \"file\": " + Json(map.UserFileBase()) +
           ", \"title\": " + (title ? Json(*title) : "null") + "}";
}

}  // namespace

int RunList(bool json, bool files) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::MapDir)) return *refused;
    // What an import cut short left is put right first, so that every map lists whole. Skipped
    // when another import is at work there, or the folder is read-only: the list reads as it is.
    MapImporter::Repair(folders.mapDir);
    // Each map is written as it comes, so that a long listing streams and keeps little in memory;
    // on a terminal the lines themselves show how far it is.
    std::size_t count = 0;
    const std::string readError = ForEachMap(
        folders.mapDir,
        [&](const ListedMap& map) {
            if (json) {
                WriteUtf8(Stream::Out, (count == 0 ? "[\n" : ",\n") + JsonLine(map));
            } else {
                WriteText(Stream::Out,
                          (files ? OneLine(map.fileBase) + "    " : "") + OneLine(map.entry) + "\n");
            }
            ++count;
        },
        !IsTerminal(Stream::Out));
    if (json) WriteUtf8(Stream::Out, count == 0 ? "[]\n" : "\n]\n");
    if (!readError.empty()) return Report(kExitFailed, readError);
    if (count == 0 && !IsQuiet()) WriteText(Stream::Err, "No map files in " + folders.mapDir + "\n");
    return kExitDone;
}
