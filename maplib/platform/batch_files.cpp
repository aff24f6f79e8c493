// Flushing files one by one, for the systems and file systems where that is the only sure way,
// and the text of a random name.
#include "maplib/platform/batch_files_common.h"

#include "maplib/platform/file.h"

namespace platform {

std::vector<std::pair<std::size_t, SystemError>> FlushEachFile(const std::vector<std::string>& paths) {
    std::vector<std::pair<std::size_t, SystemError>> failures;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!FlushFile(paths[i])) failures.emplace_back(i, SystemError::Last(paths[i]));
    }
    return failures;
}

std::string HexText(const unsigned char* bytes, std::size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

}  // namespace platform
