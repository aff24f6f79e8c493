// Find by typing: each case types characters at given times into a list of rows and checks the
// row chosen after every character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/type_to_find.h"

namespace {

// Runs TypeToFind over tables of keystrokes. Each key's character and time go to Find with the
// current selection, the row count and a callback that gives a row's text. A row that is found
// becomes the selection for the next key, so the expected rows of a case build on one another. The
// finder remembers the prefix between calls, hence a new finder for each case.
struct Key {
    char typed;
    std::uint32_t timeMs;
    int expected;  // the row Find gives, -1 for none
};

struct FindCase {
    const char* name;
    std::vector<std::string> rows;
    int selected;  // before the first key
    std::vector<Key> keys;
};

// Expected rows are indexes into this list, so its order matters: rows 0, 1, 3 and 4 begin with
// "c", but only 0 and 3 with "can".
const std::vector<std::string> kRows = {"canyon7  :  red canyon",
                                        "coast04  :  harbour run",
                                        "desert2  :  dune sea",
                                        "canal  :  locks",
                                        "coast99",
                                        "glacier  :  frozen pass",
                                        "Zebra"};

TEST(TypeToFind, MovesTheSelectionToTheRowThatBeginsWithTheTypedText) {
    // The pause is measured from the previous key, not the first: at 100, 600 and 1500 the gaps
    // are 500 and 900, so "coa" is one prefix. A gap of 1000 continues it and 1001 starts again.
    // Across the clock's wrap, 0x00000100 - 0xFFFFFF00 is 0x200 in unsigned arithmetic, 512 ms.
    const FindCase cases[] = {
        {"one character: the next row that begins with it", kRows, 0, {{'d', 100, 2}}},
        {"the search starts after the selection and wraps", kRows, 4, {{'c', 100, 0}}},
        {"no selection: from the top", kRows, -1, {{'c', 100, 0}}},
        {"characters within a second make a prefix",
         kRows,
         5,
         {{'c', 100, 0}, {'o', 600, 1}, {'a', 1500, 1}}},
        {"a longer prefix keeps the row that still matches",
         kRows,
         5,
         {{'c', 100, 0}, {'a', 300, 0}, {'n', 500, 0}, {'a', 700, 3}}},
        {"a pause of more than a second starts again",
         kRows,
         0,
         {{'c', 100, 1}, {'o', 1101, -1}, {'d', 2102, 2}}},
        {"exactly a second still continues the prefix", kRows, 5, {{'c', 100, 0}, {'o', 1100, 1}}},
        {"one character repeated steps through its rows",
         kRows,
         5,
         {{'c', 100, 0}, {'c', 200, 1}, {'c', 300, 3}, {'c', 400, 4}, {'c', 500, 0}}},
        {"without regard to case", kRows, 0, {{'G', 100, 5}, {'z', 1500, 6}}},
        {"nothing begins with it: none, and the prefix stays broken",
         kRows,
         0,
         {{'c', 100, 1}, {'x', 200, -1}, {'o', 300, -1}}},
        {"the only row that matches is the selected one", kRows, 6, {{'z', 100, 6}}},
        {"the millisecond clock wraps", kRows, 5, {{'c', 0xFFFFFF00u, 0}, {'o', 0x00000100u, 1}}},
        {"an empty list", {}, -1, {{'c', 100, -1}}},
        {"bytes of the code page above 127 compare as they are", {"\xe9t\xe9", "ete"}, 1, {{'\xe9', 100, 0}}},
    };
    for (const FindCase& c : cases) {
        TypeToFind finder;
        int selected = c.selected;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const Key& key = c.keys[i];
            const int row = finder.Find(key.typed, key.timeMs, selected, static_cast<int>(c.rows.size()),
                                        [&](int r) { return std::string_view(c.rows[r]); });
            EXPECT_EQ(row, key.expected) << c.name << ", key " << i << " '" << key.typed << "'";
            // A miss leaves the selection alone, so the next search starts from the last row
            // found.
            if (row >= 0) selected = row;
        }
    }
}

TEST(TypeToFind, FoldsCaseWithTheTableItIsGiven) {
    TypeToFind::CaseFold fold = TypeToFind::AsciiFold();
    fold[0xC9] = 0xE9;  // as a Western code page lower-cases an accented capital
    TypeToFind finder(fold);
    const std::vector<std::string> rows = {"abc", "\xe9t\xe9"};
    // The typed 0xC9 folds to the 0xE9 that begins row 1. Where char is signed both are negative,
    // so the table has to be indexed by the unsigned byte.
    EXPECT_EQ(finder.Find('\xc9', 100, 0, 2, [&](int r) { return std::string_view(rows[r]); }), 1);
}

}  // namespace
