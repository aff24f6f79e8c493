// The DIB loader: crafted BMP files that it must read or refuse, bitmap resources found, missing
// and refused, and loading once.
#include "bmp_file_builder.h"
#include "skin/dib_source.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// One row of the accepted table: the shape is turned into a file, and the three numbers say what
// the packed block must hold after reading. They are worked out by hand as header + colour table +
// bits, so they don't depend on the loader's own arithmetic.
struct AcceptedCase {
    const char* pszName;
    BmpFileShape shape;
    uint32_t nBlockSize;
    // A count of 0 in the file's header comes out filled in: 256 for 8 bits, 16 for 4 bits, 2 for
    // 1 bit, and 0 for 24 bits, which has no table.
    uint32_t nClrUsed;    // biClrUsed in the block
    // Rows are padded to 4 bytes, so 58 pixels at 8 bits take 60 bytes and 22 rows give 1320. A
    // larger value in the file is kept, as the row with 20 shows.
    uint32_t nSizeImage;  // biSizeImage in the block
};

// Fields not set here keep the defaults of BmpFileShape.
BmpFileShape Shape(int32_t nWidth, int32_t nHeight, uint16_t nBits, uint32_t nClrUsed = 0) {
    BmpFileShape shape;
    shape.biWidth = nWidth;
    shape.biHeight = nHeight;
    shape.biBitCount = nBits;
    shape.biClrUsed = nClrUsed;
    return shape;
}

// Takes the shape by value and changes that copy, so a whole table row can be written as one
// expression.
template <typename Change>
BmpFileShape With(BmpFileShape shape, Change change) {
    change(shape);
    return shape;
}

// The sizes read as header + table + bits. In the 5x3 row at 4 bits, a row needs 3 bytes padded to
// 4, so the block is 40 + 16 * 4 + 12.
const AcceptedCase kAccepted[] = {
    {"8 bits 58x22, counts 0", Shape(58, 22, 8), 2384, 256, 1320},
    {"24 bits, no colour table", Shape(5, 3, 24), 40 + 48, 0, 48},
    {"8 bits with 16 colours", Shape(4, 2, 8, 16), 40 + 64 + 8, 16, 8},
    {"1 bit", Shape(8, 2, 1), 40 + 8 + 8, 2, 8},
    {"4 bits", Shape(5, 3, 4), 40 + 64 + 12, 16, 12},
    {"16 bits with one colour", Shape(3, 2, 16, 1), 40 + 4 + 16, 1, 16},
    {"top-down, image size 0", Shape(3, -2, 8, 2), 40 + 8 + 8, 2, 8},
    {"bfOffBits 0", With(Shape(4, 2, 8, 4), [](BmpFileShape& s) { s.bOffBitsZero = true; }), 40 + 16 + 8, 4,
     8},
    {"bfOffBits past a gap", With(Shape(4, 2, 8, 2), [](BmpFileShape& s) { s.nGapBeforeBits = 6; }),
     40 + 8 + 8, 2, 8},
    {"biSizeImage beyond the rows", With(Shape(4, 2, 8, 2), [](BmpFileShape& s) { s.biSizeImage = 20; }),
     40 + 8 + 20, 2, 20},
    {"bits cut short", With(Shape(4, 4, 8, 2), [](BmpFileShape& s) { s.nBitsBytes = 5; }), 40 + 8 + 16, 2,
     16},
    {"colour table cut short",
     With(Shape(4, 2, 8, 16),
          [](BmpFileShape& s) {
              // The offset has to be 0 here: the full table would end at byte 118, beyond this
              // 74-byte file, and an offset beyond the end is refused.
              s.bOffBitsZero = true;
              // Leaves 20 bytes of table, or 5 of the 16 entries, and no bits. The file is still
              // accepted and the rest of the block is zero.
              s.nTotalSize = 14 + 40 + 20;
          }),
     40 + 64 + 8, 16, 8},
    {"bfOffBits at the end of the file",
     With(Shape(4, 2, 8, 2),
          [](BmpFileShape& s) {
              s.nBitsBytes = 0;
              // 62 is exactly the file's length, the highest offset that is still accepted. The
              // block then has 8 zero bytes as its bits.
              s.nOffBits = 14 + 40 + 8;
          }),
     40 + 8 + 8, 2, 8},
    {"108-byte header", With(Shape(2, 2, 24), [](BmpFileShape& s) { s.biSize = 108; }), 108 + 16, 0, 16},
};

struct RefusedCase {
    const char* pszName;
    BmpFileShape shape;
};

// Most rows spoil one value of a shape that would otherwise load, often just past a limit: 15
// bytes of bits where four rows need 16, or an offset of 114 where the table ends at 118. A
// biSizeImage of 0xFFFFFFF0 plus 1064 bytes of header and table would wrap to 1048 in 32 bits, so
// the sum has to be checked without wrapping.
const RefusedCase kRefused[] = {
    {"empty file", With(Shape(4, 2, 8), [](BmpFileShape& s) { s.nTotalSize = 0; })},
    {"shorter than the file header", With(Shape(4, 2, 8), [](BmpFileShape& s) { s.nTotalSize = 10; })},
    {"shorter than 54 bytes", With(Shape(4, 2, 8), [](BmpFileShape& s) { s.nTotalSize = 53; })},
    {"signature not BM", With(Shape(4, 2, 8), [](BmpFileShape& s) { s.bfType = 0x4142; })},
    {"12-byte core header", With(Shape(4, 2, 8), [](BmpFileShape& s) { s.biSize = 12; })},
    {"header under 40 bytes", With(Shape(4, 2, 8), [](BmpFileShape& s) { s.biSize = 39; })},
    {"width 0", Shape(0, 2, 8)},
    {"negative width", Shape(-3, 2, 8)},
    {"width 32768", Shape(32768, 1, 1)},
    {"height 0", Shape(4, 0, 8)},
    {"height INT32_MIN", Shape(4, INT_MIN, 8)},
    {"height 32768", Shape(1, 32768, 1)},
    {"height -32768", Shape(1, -32768, 1)},
    {"bit count 0", Shape(4, 2, 0)},
    {"bit count 2", Shape(4, 2, 2)},
    {"bit count 32", Shape(4, 2, 32)},
    {"run-length compression", With(Shape(4, 2, 8), [](BmpFileShape& s) { s.biCompression = BI_RLE8; })},
    {"bit-field compression", With(Shape(4, 2, 16), [](BmpFileShape& s) { s.biCompression = BI_BITFIELDS; })},
    {"3 colours for 1 bit", Shape(8, 2, 1, 3)},
    {"17 colours for 4 bits", Shape(4, 2, 4, 17)},
    {"257 colours for 8 bits", Shape(4, 2, 8, 257)},
    {"257 colours for 24 bits", Shape(4, 2, 24, 257)},
    {"block above 64 MiB", With(Shape(8192, 8192, 24),
                                [](BmpFileShape& s) {
                                    // The header promises 8192 rows of 24576 bytes, which is 192
                                    // MiB, while the file itself stays tiny.
                                    s.nBitsBytes = 16;
                                    s.bOffBitsZero = true;
                                })},
    {"biSizeImage below the rows", With(Shape(4, 4, 8), [](BmpFileShape& s) { s.biSizeImage = 15; })},
    {"image size past 32 bits", With(Shape(4, 2, 8), [](BmpFileShape& s) { s.biSizeImage = 0xFFFFFFF0u; })},
    {"header size past 32 bits", With(Shape(4, 2, 8),
                                      [](BmpFileShape& s) {
                                          // Added to a 1024-byte table and 8 bytes of bits in 32
                                          // bits, this would wrap to a harmless-looking 776.
                                          s.biSize = 0xFFFFFF00u;
                                          s.nTableEntries = 0;
                                      })},
    {"bfOffBits inside the file header", With(Shape(4, 2, 8), [](BmpFileShape& s) { s.nOffBits = 10; })},
    {"bfOffBits inside the info header", With(Shape(4, 2, 8), [](BmpFileShape& s) { s.nOffBits = 30; })},
    {"bfOffBits inside the colour table",
     With(Shape(4, 2, 8, 16), [](BmpFileShape& s) { s.nOffBits = 14 + 40 + 60; })},
    {"bfOffBits beyond the end", With(Shape(4, 2, 8, 2), [](BmpFileShape& s) { s.nOffBits = 100000; })},
};

// Passes the bytes through a real file on disk. The caller owns the returned block and must
// release it with GlobalFree; null means the file could not be opened or was refused.
HGLOBAL ReadFile(const std::vector<BYTE>& bytes, BmpLayout* pLayout = nullptr) {
    // Declared before the CFile so that it is destroyed after it, when the file is already closed.
    TempFile temp(bytes);
    CFile file;
    if (!file.Open(temp.Path().c_str(), CFile::modeRead | CFile::typeBinary)) return nullptr;
    return ReadBmpFile(file, pLayout);
}

// What the block must hold: the file's header (with the counts filled in), zeros to biSize, the
// colour table that follows the 40 header bytes, and the bits from bfOffBits, or straight after
// the table when it is 0; whatever the file lacks is zero.
std::vector<BYTE> ExpectedBlock(const std::vector<BYTE>& file, const AcceptedCase& c) {
    // Starting from zeros means that whatever the steps below don't copy is already right.
    std::vector<BYTE> block(c.nBlockSize, 0);
    // The info header follows the 14-byte file header. The accepted files all have at least 54
    // bytes, so this copy stays inside them.
    memcpy(block.data(), file.data() + 14, 40);
    auto* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    pHeader->biClrUsed = c.nClrUsed;
    pHeader->biSizeImage = c.nSizeImage;
    // Four bytes per colour, so 2 colours take 8 bytes.
    const size_t nTable = static_cast<size_t>(ImpliedColors(c.shape)) * 4;
    // Stops at the end of the file instead of failing. For the table cut short it copies bytes 54
    // to 73 and leaves the other 44 bytes of the table zero.
    auto copy = [&](size_t nTo, size_t nFrom, size_t nCount) {
        for (size_t i = 0; i < nCount && nFrom + i < file.size(); ++i) block[nTo + i] = file[nFrom + i];
    };
    // The target moves with biSize, but the source is fixed at 54.
    copy(c.shape.biSize, 54, nTable);
    DWORD nOffBits;
    // Bytes 10 to 13 hold bfOffBits, which is not aligned for a DWORD, hence the memcpy.
    memcpy(&nOffBits, file.data() + 10, 4);
    copy(c.shape.biSize + nTable, nOffBits != 0 ? nOffBits : 54 + nTable, c.nSizeImage);
    return block;
}

// Counts the allocated blocks of the process heap, where GlobalAlloc also takes its memory, so a
// block that was never freed shows up as a higher count.
int BusyProcessHeapBlocks() {
    HANDLE hHeap = GetProcessHeap();
    int nBusy = 0;
    // Keeps other threads from changing the heap during the walk.
    HeapLock(hHeap);
    // HeapWalk starts at the first block only if the entry is zeroed.
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(hHeap, &entry)) nBusy += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0;
    HeapUnlock(hHeap);
    return nBusy;
}

}  // namespace

TEST(ReadBmpFile, BuildsThePackedDibOfEveryAcceptedFile) {
    for (const AcceptedCase& c : kAccepted) {
        SCOPED_TRACE(c.pszName);
        const std::vector<BYTE> file = BuildBmpFile(c.shape);
        BmpLayout layout = {};
        HGLOBAL hBlock = ReadFile(file, &layout);
        ASSERT_NE(hBlock, nullptr);
        EXPECT_EQ(GlobalSize(hBlock), c.nBlockSize);
        EXPECT_EQ(layout.nBlockSize, c.nBlockSize);
        // The handle has to be locked to get at the bytes, and is unlocked again before it is
        // freed.
        const auto* pBlock = static_cast<const BYTE*>(GlobalLock(hBlock));
        ASSERT_NE(pBlock, nullptr);
        const std::vector<BYTE> expected = ExpectedBlock(file, c);
        // Compares the whole block at once, header and row padding included.
        EXPECT_EQ(std::vector<BYTE>(pBlock, pBlock + c.nBlockSize), expected);
        GlobalUnlock(hBlock);
        GlobalFree(hBlock);
    }
}

TEST(ReadBmpFile, ReadsTheBitsFromBfOffBitsPastAGap) {
    BmpFileShape shape = Shape(4, 2, 8, 2);
    shape.nGapBeforeBits = 6;
    const std::vector<BYTE> file = BuildBmpFile(shape);
    HGLOBAL hBlock = ReadFile(file);
    ASSERT_NE(hBlock, nullptr);
    const auto* pBlock = static_cast<const BYTE*>(GlobalLock(hBlock));
    // The bits start after the 40-byte header and two 4-byte colours. Comparing with
    // CraftedBitsByte directly keeps this check independent of ExpectedBlock.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(pBlock[40 + 8 + i], CraftedBitsByte(i)) << "bits byte " << i;
    GlobalUnlock(hBlock);
    GlobalFree(hBlock);
}

TEST(ReadBmpFile, RefusesEveryFileWhoseValuesDoNotAddUp) {
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.pszName);
        // EXPECT rather than ASSERT, so one wrongly accepted file doesn't hide the cases after it.
        EXPECT_EQ(ReadFile(BuildBmpFile(c.shape)), nullptr);
    }
}

TEST(ReadBmpFile, ReleasesTheBlockOfARefusedFile) {
    std::vector<std::vector<BYTE>> files;
    for (const RefusedCase& c : kRefused) files.push_back(BuildBmpFile(c.shape));
    // Also the tolerance of the check: up to 19 extra blocks from unrelated allocations pass,
    // while one leaked block per round makes 20 and fails.
    const int nRounds = 20;
    // A first call before counting, so that memory allocated once and kept is already part of
    // nBefore.
    ReadFile(files.front());
    const int nBefore = BusyProcessHeapBlocks();
    for (int round = 0; round < nRounds; ++round)
        for (const std::vector<BYTE>& file : files) ReadFile(file);
    // A block kept by any one kind of refusal would leave one more busy block per round.
    EXPECT_LT(BusyProcessHeapBlocks() - nBefore, nRounds);
}

TEST(DibSourceFile, LoadsOnceAndLocksTheBlock) {
    // On the heap so that it can be destroyed while the source is still in use.
    auto* pTemp = new TempFile(BuildBmpFile(Shape(58, 22, 8)));
    // With a null module the name is taken as a file path.
    CDibSource source(nullptr, pTemp->Path().c_str(), nullptr);
    EXPECT_EQ(source.GetDIB(), nullptr);
    EXPECT_EQ(source.GetHeader(), nullptr);
    HGLOBAL hFirst = source.Load();
    ASSERT_NE(hFirst, nullptr);
    delete pTemp;  // a second Load must not need the file
    EXPECT_EQ(source.Load(), hFirst);
    ASSERT_NE(source.GetHeader(), nullptr);
    EXPECT_EQ(source.GetHeader()->biClrUsed, 256u);
    EXPECT_EQ(source.GetHeader()->biSizeImage, 1320u);
    // A packed DIB begins with its header, so both give the same address.
    EXPECT_EQ(source.GetDIB(), reinterpret_cast<BYTE*>(source.GetHeader()));
    EXPECT_EQ(source.GetLayout().nBitsOffset, 40u + 1024u);
}

TEST(DibSourceFile, MissingOrUnusableFilesGiveNull) {
    CDibSource noName(nullptr, nullptr, nullptr);
    EXPECT_EQ(noName.Load(), nullptr);
    CDibSource missing(nullptr, "C:\\no such folder\\none.bmp", nullptr);
    EXPECT_EQ(missing.Load(), nullptr);
    char szFolder[MAX_PATH];
    // A folder that exists but can't be opened as a file.
    GetTempPathA(sizeof szFolder, szFolder);
    CDibSource folder(nullptr, szFolder, nullptr);
    EXPECT_EQ(folder.Load(), nullptr);
    TempFile broken(BuildBmpFile(Shape(0, 2, 8)));
    CDibSource refused(nullptr, broken.Path().c_str(), nullptr);
    EXPECT_EQ(refused.Load(), nullptr);
    // A refused file leaves nothing behind in the source.
    EXPECT_EQ(refused.GetDIB(), nullptr);
}

TEST(DibSourceResource, FindsTheBitmapAndLoadsItOnce) {
    // With a module, the name is looked up among its bitmap resources, here those of the test
    // program itself.
    CDibSource source(GetModuleHandleA(nullptr), "OKU", nullptr);
    HGLOBAL hFirst = source.Load();
    ASSERT_NE(hFirst, nullptr);
    EXPECT_EQ(source.Load(), hFirst);
    BITMAPINFOHEADER* pHeader = source.GetHeader();
    ASSERT_NE(pHeader, nullptr);
    EXPECT_EQ(pHeader->biWidth, 58);
    EXPECT_EQ(pHeader->biHeight, 22);
    EXPECT_EQ(source.GetDIB(), reinterpret_cast<BYTE*>(pHeader));
    EXPECT_EQ(source.GetLayout().nColors, 256u);
    // 40 header bytes plus 256 colours of 4 bytes.
    EXPECT_EQ(source.GetLayout().nBitsOffset, 1064u);
}

TEST(DibSourceResource, NamesMatchWithoutRegardToCase) {
    CDibSource source(GetModuleHandleA(nullptr), "CancelU", nullptr);
    EXPECT_NE(source.Load(), nullptr);
}

TEST(DibSourceResource, MissingAndRefusedResourcesGiveNull) {
    const char* const names[] = {"NOSUCH", "TRUNC", "CORE"};
    for (const char* pszName : names) {
        SCOPED_TRACE(pszName);
        CDibSource source(GetModuleHandleA(nullptr), pszName, nullptr);
        EXPECT_EQ(source.Load(), nullptr);
        // A failed load must not count as done, so the second call has to give null as well.
        EXPECT_EQ(source.Load(), nullptr);
        EXPECT_EQ(source.GetDIB(), nullptr);
        EXPECT_EQ(source.GetHeader(), nullptr);
    }
    CDibSource noName(GetModuleHandleA(nullptr), nullptr, nullptr);
    EXPECT_EQ(noName.Load(), nullptr);
}
