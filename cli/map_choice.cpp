// Choosing the named map, and the refusals that list the candidates.
#include "cli/map_choice.h"

#include "cli/command_support.h"
#include "cli/map_codes.h"
#include "cli/map_lookup.h"
#include "cli/text_escape.h"
#include "maplib/codes/map_code.h"
#include "maplib/names/map_names.h"

namespace {

// Turns the player's text into the index of one map, or into a refusal that is already reported,
// with its exit code. ChooseMap tries the names first and reads the text as a map code only when
// no name matched, or goes straight to the code when codeOnly is set. Exactly one match is a
// choice. None or several go to RefuseCode or RefuseName, depending on whether a code was looked
// up, and these list the candidates they have through MapLines.
std::string MapLines(const std::vector<ListedMap>& maps, const std::vector<std::size_t>& indices) {
    std::string lines;
    for (const std::size_t i : indices)
        lines += "\n  " + OneLine(maps[i].fileBase) + "    " + OneLine(maps[i].entry);
    return lines;
}

int RefuseName(const std::vector<ListedMap>& maps, const std::vector<std::size_t>& found,
               const std::string& wanted) {
    if (!found.empty()) {
        return Report(kExitRefused, "\"" + OneLine(wanted) + "\" names " + std::to_string(found.size()) +
                                        " maps; name one by its file:" + MapLines(maps, found));
    }
    // Reached only when nothing matched, so the looser search by part of a name can suggest maps
    // but does not choose one.
    const std::vector<std::size_t> similar = SimilarMaps(maps, wanted);
    if (similar.empty()) {
        return Report(kExitRefused, "no map is named \"" + OneLine(wanted) + "\"; " + kProgramName +
                                        " list shows them all");
    }
    return Report(kExitRefused, "no map is named \"" + OneLine(wanted) +
                                    "\"; maps with names like it:" + MapLines(maps, similar));
}

// The code as ParseCode gives it back: letters and digits and its dash only.
int RefuseCode(const std::vector<ListedMap>& maps, const std::vector<std::size_t>& found,
               const std::string& code) {
    if (!found.empty()) {
        return Report(kExitRefused, "the code " + code + " is that of " + std::to_string(found.size()) +
                                        " maps (the same files under other names); name one by its file:" +
                                        MapLines(maps, found));
    }
    return Report(kExitRefused, "no map has the code " + code + "; " + kProgramName +
                                    " list --codes shows the codes of all");
}

}  // namespace

int RefuseNoCode(const std::string& wanted) {
    return Report(kExitBadUsage, "\"" + OneLine(wanted) +
                                     "\" is no map code: ten letters and digits with a dash after the fifth, "
                                     "such as F2P6V-6M95G");
}

MapChoice ChooseMap(const MapListing& listing, const std::string& mapDir, const std::string& wanted,
                    bool codeOnly) {
    const std::vector<ListedMap>& maps = listing.maps;
    std::vector<std::size_t> found;
    if (!codeOnly) found = FindMaps(maps, wanted);
    // A map whose name looks like a code is thus still found by its name; codeOnly is the way past
    // it.
    const std::optional<std::string> code = found.empty() ? codes::ParseCode(wanted) : std::nullopt;
    if (codeOnly && !code) return {std::nullopt, RefuseNoCode(wanted)};
    if (code) {
        // A code can be compared only with the codes of the whole listing, hence everyMap.
        MapCodes mapCodes(mapDir, true);
        found = map_names::FindByCode(
            maps.size(), [&](std::size_t i) { return mapCodes.Of(maps[i].fileBase); }, *code);
        // Drops the kept codes that were not asked for, so it has to follow the lookup.
        mapCodes.Keep(true);
    }
    if (found.size() == 1) return {found.front(), kExitDone};
    return {std::nullopt, code ? RefuseCode(maps, found, *code) : RefuseName(maps, found, wanted)};
}
