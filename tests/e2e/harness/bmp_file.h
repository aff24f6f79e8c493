// Pictures as .bmp files: the program's resource bitmaps read back, screenshots written.
#pragma once
#include <optional>
#include <string>

#include "tests/support/pixel_capture.h"

namespace e2e {

// An uncompressed 8- or 24-bit .bmp file.
std::optional<Image> LoadBmpFile(const std::string& path);
bool SaveBmpFile(const Image& image, const std::string& path);

}  // namespace e2e
