// The per-user store behind SettingsStore, one implementation per platform.
#pragma once
#include <string>

namespace settings_backend {

const char kReadSection[] = "Taldrinmap";   // every read uses this spelling,
const char kWriteSection[] = "TaldrinMap";  // every write this one; both reach the same values

// The value in the read section, or the empty text when it is missing or cannot be read.
std::string Read(const char* name);
// Stores the value in the write section; a failure is ignored, as the store's callers ignore it.
void Write(const char* name, const std::string& value);

}  // namespace settings_backend
