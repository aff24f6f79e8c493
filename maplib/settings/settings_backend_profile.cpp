// The settings on Windows: the registry, through the application object's profile calls.
#include "maplib/settings/settings_backend.h"

#include "afx/app.h"

namespace settings_backend {

std::string Read(const char* name) { return AfxGetApp()->GetProfileString(kReadSection, name).str(); }

// The profile calls write one value at a time; a refused write stops the rest.
SaveResult Write(std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) {
        if (!AfxGetApp()->WriteProfileString(kWriteSection, name, value.c_str())) {
            return {false, std::string("The registry refused to store the value \"") + name + "\"."};
        }
    }
    return {};
}

// A registry value that cannot be read is the empty text, as for the dialog: nothing to report.
std::optional<std::string> ReadProblem() { return std::nullopt; }

}  // namespace settings_backend
