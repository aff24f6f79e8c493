// Installing a map into the game's scenario slot, and removing the slot files again.
#pragma once
#include <string>
#include "maplib/settings_store.h"

// How the dialog shows an outcome's message.
enum class MessageStyle { None, Exclamation, Information };

struct InstallOutcome {
    enum Kind { NoSelection, AlreadyInstalled, NoExeDir, NoMaps, CopyFailed, Installed };
    Kind kind;
    std::string message;  // empty for AlreadyInstalled
    MessageStyle style;
};

struct RemoveOutcome {
    enum Kind { Removed, NoExeDir, DeleteFailed };
    Kind kind;
    std::string message;
    MessageStyle style;
};

class MapInstaller {
public:
    static constexpr const char* kSlotName = "SCM01EA";

    static InstallOutcome Install(const std::string& selected, const std::string& installed, bool noMaps,
                                  const std::string& mapDir, const std::string& exeDir, SettingsStore& store);
    static RemoveOutcome Remove(const std::string& exeDir);
};
