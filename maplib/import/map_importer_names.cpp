// The name rules of the import.
#include "maplib/import/map_importer_names.h"

#include "maplib/names/text_codes.h"

namespace import_names {

// Without a slash the whole path is the name, so the start is 0; "maps/e2.ini" gives 5.
std::size_t FileNameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

bool IsWindowsFileName(const std::string& base) {
    if (base.empty() || base.back() == '.' || base.back() == ' ') return false;
    for (const char c : base) {
        // Without the cast a signed char of 0x80 or more would be negative and count as a control
        // character.
        if (static_cast<unsigned char>(c) < 0x20 || std::string("<>:\"/\\|?*").find(c) != std::string::npos) {
            return false;
        }
    }
    // Only the part before the first dot counts, less its trailing spaces: "con .old" is refused
    // as "con".
    std::string device = text_codes::LowerAscii(base.substr(0, base.find('.')));
    device.erase(device.find_last_not_of(' ') + 1);
    if (device == "con" || device == "prn" || device == "aux" || device == "nul" || device == "conin$" ||
        device == "conout$") {
        return false;
    }
    // COM0 to COM9 and LPT0 to LPT9, and with the superscript digits 1, 2 and 3 of the ANSI code page.
    const std::string digits = "0123456789\xB9\xB2\xB3";
    // Exactly four characters: "com1" is refused, "com10" is allowed.
    return !(device.size() == 4 && (device.compare(0, 3, "com") == 0 || device.compare(0, 3, "lpt") == 0) &&
             digits.find(device[3]) != std::string::npos);
}

bool PointsOutside(const std::string& path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    if (path.size() >= 2 && path[1] == ':') return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find_first_of("/\\", start);
        // Compares whole path parts, so "a/../e2.ini" points outside while "a..b/e2.ini" does not.
        if (path.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

}  // namespace import_names
