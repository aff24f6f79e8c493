// The settings on Windows: the registry, through the application object's profile calls.
#include "maplib/settings_backend.h"

#include "afx/app.h"

namespace settings_backend {

std::string Read(const char* name) { return AfxGetApp()->GetProfileString(kReadSection, name).str(); }

void Write(const char* name, const std::string& value) {
    AfxGetApp()->WriteProfileString(kWriteSection, name, value.c_str());
}

}  // namespace settings_backend
