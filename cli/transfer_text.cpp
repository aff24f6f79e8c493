// Sizes and rates for people, in binary units with one decimal.
#include "cli/transfer_text.h"

#include <cmath>

namespace {

// The size in tenths of its unit, rounded, and the unit's name; whole bytes below 1 KiB.
std::string SizeText(double bytes) {
    static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
    if (std::round(bytes) < 1024)
        return std::to_string(static_cast<std::uint64_t>(std::llround(bytes))) + " B";
    double value = bytes / 1024;
    std::size_t unit = 0;
    // Up a unit when the figure would show as 1024.0 or more.
    while (unit + 1 < sizeof kUnits / sizeof kUnits[0] && std::round(value * 10) >= 10240) {
        value /= 1024;
        ++unit;
    }
    const long long tenths = std::llround(value * 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[unit];
}

}  // namespace

std::string ByteSizeText(std::uint64_t bytes) { return SizeText(static_cast<double>(bytes)); }

std::string TransferText(std::uint64_t done, std::uint64_t total, std::optional<double> bytesPerSecond) {
    std::string text = ByteSizeText(done);
    if (total > 0) text += " of " + ByteSizeText(total);
    if (bytesPerSecond) text += ", " + SizeText(*bytesPerSecond > 0 ? *bytesPerSecond : 0) + "/s";
    return text;
}
