// CString and CStringArray of the framework layer, as the settings store and the dialogs use them.
#include <gtest/gtest.h>

#include "afx/cstring.h"

namespace {

struct PartCase {
    const char* what;
    CString part;
    const char* expected;
};

TEST(CString, PartsClampTheirCounts) {
    const CString text("mymap01  :  Twin");
    // The text has 16 characters, with the gap from index 7 and Twin from index 12. A negative
    // start uses up part of the count: Mid(-2, 4) covers places -2 to 1, of which only 0 and 1
    // exist, hence "my" and not "myma".
    const PartCase cases[] = {
        {"Left 7", text.Left(7), "mymap01"},
        {"Left beyond the end", text.Left(100), "mymap01  :  Twin"},
        {"Left negative", text.Left(-1), ""},
        {"Right 4", text.Right(4), "Twin"},
        {"Right beyond the end", text.Right(100), "mymap01  :  Twin"},
        {"Right 0", text.Right(0), ""},
        {"Mid from 12", text.Mid(12), "Twin"},
        {"Mid 2 from 7", text.Mid(7, 2), "  "},
        {"Mid from a negative start", text.Mid(-2, 4), "my"},
        {"Mid from beyond the end", text.Mid(50), ""},
    };
    for (const PartCase& c : cases) EXPECT_STREQ(c.part, c.expected) << c.what;
}

TEST(CString, FindGivesTheIndexOrMinusOne) {
    // The second Name= starts at index 10 and its equals sign is at 14. A search from index 1 must
    // skip the match at 0, the search heeds case, and a start beyond the end finds nothing.
    const CString text("Name=Twin Name=Rivers");
    EXPECT_EQ(text.Find("Name="), 0);
    EXPECT_EQ(text.Find("Name=", 1), 10);
    EXPECT_EQ(text.Find("name="), -1);
    EXPECT_EQ(text.Find('='), 4);
    EXPECT_EQ(text.Find('=', 5), 14);
    EXPECT_EQ(text.Find('x'), -1);
    EXPECT_EQ(text.Find('N', 100), -1);
}

TEST(CString, MakeLowerFollowsTheAnsiCodePage) {
    CString text(
        "MYMAP02 \xC4"
        "RGER");  // A with diaeresis in code page 1252
    // Byte C4 becomes E4 only where the ANSI code page pairs the two, as 1252 does.
    text.MakeLower();
    EXPECT_STREQ(text,
                 "mymap02 \xE4"
                 "rger");
}

TEST(CString, BufferIsTrimmedAtItsZeroOrToTheGivenLength) {
    CString text("abc");
    // Room for ten characters and the closing zero, which lstrcpyA writes as well.
    char* buffer = text.GetBuffer(10);
    lstrcpyA(buffer, "0123456789");
    text.ReleaseBuffer();
    EXPECT_STREQ(text, "0123456789");
    text.GetBuffer(0);
    // With a length given the text is cut there, with no search for a zero.
    text.ReleaseBuffer(4);
    EXPECT_STREQ(text, "0123");
}

TEST(CString, NullAndLengthConstructors) {
    EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
    EXPECT_STREQ(CString("abcdef", 3), "abc");
    EXPECT_FALSE(CString().LoadString(0xFFF0)) << "no such string";
}

TEST(CStringArray, InsertAtGrowsTheArrayWhenBeyondTheEnd) {
    CStringArray items;
    items.Add("first");
    items.InsertAt(0, "zero");
    // The array holds two items, so indexes 2 and 3 are filled with empty strings before the two
    // copies go to 4 and 5.
    items.InsertAt(4, "far", 2);
    // The loop below runs to GetSize, so a larger array would read past the six expected texts.
    ASSERT_EQ(items.GetSize(), 6);
    const char* expected[] = {"zero", "first", "", "", "far", "far"};
    for (int i = 0; i < items.GetSize(); ++i) EXPECT_STREQ(items[i], expected[i]) << "item " << i;
}

}  // namespace
