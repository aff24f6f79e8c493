// How a download's progress reads: sizes in binary units, how much of how much, the rate.
#include <gtest/gtest.h>

#include "cli/transfer_text.h"

namespace {

// Both tests walk a table of inputs and compare the exact string that ByteSizeText or TransferText
// returns, printing the input of a row that fails. The unit depends on the rounded figure: 1048576
// - 52 bytes is 1023.949 KiB and stays "1023.9 KiB", while one byte short of 1 MiB already moves
// up.
TEST(TransferText, SizesInTheLargestUnitThatKeepsOneOrMore) {
    const struct {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KiB"},
        {1536, "1.5 KiB"},
        {300000, "293.0 KiB"},
        {1048575, "1.0 MiB"},  // 1023.999 KiB would show as 1024.0 KiB
        {1048576 - 52, "1023.9 KiB"},
        {419430400, "400.0 MiB"},
        {5ull << 30, "5.0 GiB"},
        {(4ull << 30) + (4ull << 30) - 1, "8.0 GiB"},
        {3ull << 40, "3.0 TiB"},
        {5000ull << 40, "5000.0 TiB"},  // no larger unit
    };
    for (const auto& c : cases) EXPECT_EQ(ByteSizeText(c.bytes), c.text) << c.bytes;
}

// A total of 0 leaves out the "of" part, and nullopt leaves out the rate, but a rate of 0.0 still
// shows as "0 B/s".
TEST(TransferText, DoneOfTotalAndTheRateWhenKnown) {
    const struct {
        std::uint64_t done, total;
        std::optional<double> rate;
        const char* text;
    } cases[] = {
        {0, 0, std::nullopt, "0 B"},
        {1536, 0, std::nullopt, "1.5 KiB"},
        {1536, 3072, std::nullopt, "1.5 KiB of 3.0 KiB"},
        {300000, 419430400, 52428800.0, "293.0 KiB of 400.0 MiB, 50.0 MiB/s"},
        {419430400, 419430400, 123.4, "400.0 MiB of 400.0 MiB, 123 B/s"},
        {10, 0, 1023.6, "10 B, 1.0 KiB/s"},
        {10, 20, 0.0, "10 B of 20 B, 0 B/s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransferText(c.done, c.total, c.rate), c.text) << c.done << " of " << c.total;
    }
}

}  // namespace
