// How a transfer's progress reads: sizes in binary units, how much of how much, and the rate.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// "0 B", "1023 B", "1.5 KiB", "400.0 MiB": bytes below 1 KiB as they are, larger sizes in the
// largest unit that keeps them at 1.0 or more, with one decimal.
std::string ByteSizeText(std::uint64_t bytes);

// "12.3 MiB of 400.0 MiB, 50.2 MiB/s": the total left out when not known (0), the rate when not
// measured yet.
std::string TransferText(std::uint64_t done, std::uint64_t total, std::optional<double> bytesPerSecond);
