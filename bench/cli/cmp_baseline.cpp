// The least code comparing two files byte for byte, as `cmp` does, for Windows, which has none:
// exit code 0 when they hold the same bytes, 1 when not.
// Usage: bench_cli_cmp_baseline FILE FILE
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    std::FILE* first = std::fopen(argv[1], "rb");
    std::FILE* second = std::fopen(argv[2], "rb");
    if (!first || !second) return 2;
    static char a[1 << 16], b[1 << 16];
    for (;;) {
        const std::size_t countA = std::fread(a, 1, sizeof a, first),
                          countB = std::fread(b, 1, sizeof b, second);
        if (countA != countB || std::memcmp(a, b, countA) != 0) return 1;
        if (countA == 0) return 0;
    }
}
