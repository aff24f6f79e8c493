// Installing a map into the game's scenario slot, Kill (deleting the slot files again), and repairing
// what an interrupted install or Kill left.
#pragma once
#include <optional>
#include <string>

#include "maplib/slot/installed_map.h"
#include "maplib/map_catalog.h"
#include "maplib/platform/system_error.h"
#include "maplib/settings/settings_store.h"

// How the dialog shows an outcome's message.
enum class MessageStyle { None, Exclamation, Information };

// What the player picked: the entry text as listed, and the base name of its two files.
// fileBase empty: not known (an entry text typed or stored without its file, e.g. "None"); the
// installer then takes the base name from the entry text (the text before "  :  ").
struct MapSelection {
    MapEntry entry;
    std::string fileBase;
};

struct InstallOutcome {
    enum Kind { NoSelection, AlreadyInstalled, NoExeDir, NoMaps, CopyFailed, Installed, Busy };
    Kind kind;
    std::string message;  // empty for AlreadyInstalled
    MessageStyle style;
    std::string unsaved = {};  // Installed: why the settings did not take the map (the message says so too)
    SystemError error = {};    // CopyFailed: the failed call, with the file it was about
};

struct KillOutcome {
    // SlotEmpty: neither slot file was there; the message is the system's text for the missing .INI.
    enum Kind { Killed, NoExeDir, DeleteFailed, Busy, SlotEmpty };
    Kind kind;
    std::string message;
    MessageStyle style;
    std::string unsaved =
        {};                  // Killed: why the settings did not take the empty slot (the message says so too)
    SystemError error = {};  // DeleteFailed: the failed call, with the file it was about
};

class MapInstaller {
public:
    static constexpr unsigned kBusyWaitMs = 3000;

    // Puts the selected map's two files in the slot, both or neither. On success Current Map is
    // the entry and Current Map File its identity. Repairs an interrupted change first.
    static InstallOutcome Install(const MapSelection& selected, const std::string& installed, bool noMaps,
                                  const std::string& mapDir, const std::string& exeDir, SettingsStore& store);
    // Deletes both slot files or neither, or the one file of half a slot; on success clears
    // Current Map and Current Map File.
    static KillOutcome Kill(const std::string& exeDir, SettingsStore& store);

    // Brings the slot back to one whole pair after an interrupted install or Kill, removes the
    // leftovers and makes Current Map name what the slot holds. Takes the folder's lock without
    // waiting: Busy (and nothing done) when another process holds it. Cheap when there is nothing to do.
    // JournalRejected: a journal that failed its checks was put aside, unread. For it and for
    // Failed, failure (when given) receives what the player is told.
    enum class RepairResult { NothingToDo, Repaired, Busy, Failed, JournalRejected };
    static RepairResult Repair(const std::string& exeDir, SettingsStore& store,
                               std::string* failure = nullptr);

    // The stored identity, only while Current Map still holds the entry it was written with.
    static std::optional<InstalledMap> StoredInstalledMap(const SettingsStore& store);
};
