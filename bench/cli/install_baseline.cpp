// The least code for what `pellorin-cli install NAME` does visibly, as two commands:
//   copy SRC.ini SRC.bin DST.ini DST.bin: copies both files, each flushed to disk;
//   check MAP.ini MAP.bin SLOT.ini SLOT.bin: tells whether the slot's files have the map's sizes
//   and write times (what "in the slot already" is decided by).
#include <cstring>

#include "bench/cli/install_baseline.h"

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    if (std::strcmp(argv[1], "copy") == 0)
        return CopyDurably(argv[2], argv[4]) && CopyDurably(argv[3], argv[5]) ? 0 : 1;
    return SameSizeAndTime(argv[2], argv[4]) && SameSizeAndTime(argv[3], argv[5]) ? 0 : 1;
}
