// list: the entries as the dialog shows them, or with --json each entry's text, file and title.
#include <nlohmann/json.hpp>

#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/map_list.h"
#include "cli/text_codec.h"

namespace {

std::string Json(const std::string& userText) {
    return nlohmann::json(Utf8OfUserText(userText))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One object a line inside the array, so that the output reads well and greps well.
std::string JsonListing(const MapListing& listing) {
    std::string text = "[";
    for (std::size_t i = 0; i < listing.maps.size(); ++i) {
        const ListedMap& map = listing.maps[i];
        const auto title = map.UserTitle();
        text += i == 0 ? "\n" : ",\n";
        text += "{\"entry\": " + Json(map.UserEntry()) + ", \"file\": " + Json(map.UserFileBase()) +
                ", \"title\": " + (title ? Json(*title) : "null") + "}";
    }
    return text + (listing.maps.empty() ? "]\n" : "\n]\n");
}

std::string TextListing(const MapListing& listing) {
    std::string text;
    for (const ListedMap& map : listing.maps) text += map.UserEntry() + "\n";
    return text;
}

}  // namespace

int RunList(bool json) {
    SettingsStore store;
    if (const auto failed = SettingsUnreadable(store)) return *failed;
    const Folders folders = store.LoadFolders();
    if (const auto refused = MissingFolder(folders, Needs::MapDir)) return *refused;
    const MapListing listing = ListMaps(folders.mapDir);
    if (json) {
        WriteUtf8(Stream::Out, JsonListing(listing));
    } else {
        WriteText(Stream::Out, TextListing(listing));
    }
    if (!listing.readError.empty()) return Report(kExitFailed, listing.readError);
    if (listing.maps.empty()) WriteText(Stream::Err, "No map files in " + folders.mapDir + "\n");
    return kExitDone;
}
