// The per-user store behind SettingsStore, one implementation per platform.
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "maplib/settings/settings_store.h"

namespace settings_backend {

const char kReadSection[] = "Taldrinmap";   // every read uses this spelling,
const char kWriteSection[] = "TaldrinMap";  // every write this one; both reach the same values

// The value in the read section, or the empty text when it is missing or cannot be read.
std::string Read(const char* name);
// Stores the values in the write section, all of them or, on a failure, none (outside Windows).
SaveResult Write(std::initializer_list<std::pair<const char*, std::string>> values);
inline SaveResult Write(const char* name, const std::string& value) { return Write({{name, value}}); }
// Why the stored values cannot be read now (anything but missing values), or nothing.
std::optional<std::string> ReadProblem();

#ifndef _WIN32
// Names the settings file after this application rather than after the executable.
void UseApplicationName(const std::string& name);
#endif

}  // namespace settings_backend
