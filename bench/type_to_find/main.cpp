// bench_type_to_find: the time TypeToFind::Find takes per typed character over a list of
// entries, beside the least code that looks for the same prefix (a loop of strncasecmp-like
// compares from the selected row). Three kinds of keys: a prefix typed on, a character repeated
// (steps through its rows), and a prefix that no row begins with (the whole list is read).
// Usage: bench_type_to_find [entries (10000)] [runs (9)]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/median.h"
#include "skin/type_to_find.h"

namespace {

// Entries as the catalogue makes them: a lower-case base name, the separator and a title.
std::vector<std::string> MakeEntries(int count) {
    static const char* const kWords[] = {"canyon", "coast",  "desert", "glacier", "marsh", "forest",
                                         "plains", "vulcan", "tundra", "valley",  "isles", "rivers"};
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(std::string(kWords[i % 12]) + std::to_string(i / 12) + "  :  Map number " +
                          std::to_string(i));
    return entries;
}

// The baseline: the first row at or after start that begins with prefix (ASCII case folded).
int PlainFind(const std::vector<std::string>& rows, std::string_view prefix, int start) {
    const int count = static_cast<int>(rows.size());
    for (int step = 0; step < count; ++step) {
        const std::string& row = rows[(start + step) % count];
        if (row.size() < prefix.size()) continue;
        bool same = true;
        for (size_t i = 0; i < prefix.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(row[i])) == static_cast<unsigned char>(prefix[i]);
        if (same) return (start + step) % count;
    }
    return -1;
}

template <class Work>
double MicrosecondsPerKey(int keys, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (int key = 0; key < keys; ++key) work(key);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / keys;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    const std::vector<std::string> rows = MakeEntries(count);
    const auto text = [&](int i) { return std::string_view(rows[i]); };
    constexpr int kKeys = 200;
    long sink = 0;  // the rows found, printed so that nothing is optimised away

    struct Kind {
        const char* name;
        std::string typed;  // typed in one burst, again and again
    };
    const Kind kinds[] = {
        {"prefix typed on", "vulcan83"}, {"one character repeated", "tttt"}, {"no row begins with it", "qx"}};
    std::printf("%d entries, median of %d runs of %d keys, microseconds per key\n", count, runs, kKeys);
    for (const Kind& kind : kinds) {
        std::vector<double> finder, plain;
        for (int run = 0; run < runs; ++run) {
            TypeToFind typeToFind;
            int selected = 0;
            finder.push_back(MicrosecondsPerKey(kKeys, [&](int key) {
                // Each burst starts after a pause, so that the prefix starts again.
                const std::uint32_t time =
                    static_cast<std::uint32_t>(key / kind.typed.size() * 5000 + key % kind.typed.size());
                const int row =
                    typeToFind.Find(kind.typed[key % kind.typed.size()], time, selected, count, text);
                if (row >= 0) selected = row;
                sink += row;
            }));
            selected = 0;
            plain.push_back(MicrosecondsPerKey(kKeys, [&](int key) {
                const size_t length = key % kind.typed.size() + 1;
                const bool repeated = std::all_of(kind.typed.begin(), kind.typed.begin() + length,
                                                  [&](char c) { return c == kind.typed[0]; });
                const std::string_view prefix(kind.typed.data(), repeated ? 1 : length);
                const int row = PlainFind(rows, prefix, repeated ? selected + 1 : selected);
                if (row >= 0) selected = row;
                sink += row;
            }));
        }
        const double f = bench::Median(finder), p = bench::Median(plain);
        std::printf("%-24s TypeToFind %8.2f  plain scan %8.2f  ratio %.2f\n", kind.name, f, p, f / p);
    }
    std::printf("(sum of the rows found: %ld)\n", sink);
    return 0;
}
