// CDibSource and ReadBmpFile: bitmap data enters the skin here, checked before anything reads it.
#include "skin/dib_source.h"

#include <cstring>

namespace {

// A moveable global memory block owned while it is being filled: unlocked and freed on every way
// out, an exception included, unless it is released to the caller.
class GlobalBlock {
public:
    explicit GlobalBlock(SIZE_T nBytes) : m_hBlock(GlobalAlloc(GMEM_MOVEABLE, nBytes)) {}
    ~GlobalBlock() {
        Unlock();
        if (m_hBlock != nullptr) GlobalFree(m_hBlock);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    // A failed allocation also shows up here as null, so callers need only this one check.
    BYTE* Lock() {
        m_pBytes = m_hBlock != nullptr ? static_cast<BYTE*>(GlobalLock(m_hBlock)) : nullptr;
        return m_pBytes;
    }
    void Unlock() {
        if (m_pBytes != nullptr) GlobalUnlock(m_hBlock);
        m_pBytes = nullptr;
    }
    // Keeps the old block (freed later) when the system refuses.
    bool ReAlloc(SIZE_T nBytes) {
        // Unlocked first so that the system may move the block to resize it; pointers from the
        // earlier Lock are invalid afterwards, and the caller must lock again.
        Unlock();
        HGLOBAL hNew = GlobalReAlloc(m_hBlock, nBytes, 0);
        if (hNew == nullptr) return false;
        m_hBlock = hNew;
        return true;
    }
    HGLOBAL Release() {
        Unlock();
        HGLOBAL hBlock = m_hBlock;
        // With the handle cleared, the destructor frees nothing and the block belongs to the
        // caller.
        m_hBlock = nullptr;
        return hBlock;
    }

private:
    HGLOBAL m_hBlock;
    BYTE* m_pBytes = nullptr;
};

// Reads nCount bytes into pTo and zeroes what the file did not fill.
void ReadZeroFilled(CFile& file, BYTE* pTo, UINT nCount) {
    // The block is allocated without zeroing, so a file that ends early would otherwise leave
    // stray memory in it: if 100 of 300 bytes are read, the last 200 are set to 0.
    const UINT nRead = nCount != 0 ? file.Read(pTo, nCount) : 0;
    memset(pTo + nRead, 0, nCount - nRead);
}

ULONGLONG FileLength(CFile& file) {
    // The position is put back at the end because ReadBmpFile goes on reading from where it stood.
    const ULONGLONG nHere = file.Seek(0, CFile::current);
    const ULONGLONG nLength = file.Seek(0, CFile::end);
    file.Seek(static_cast<LONGLONG>(nHere), CFile::begin);
    return nLength;
}

// A provisional size, 40 + 256 x 4 = 1064 bytes; ReadBmpFile resizes the block once the header has
// told the real one.
const UINT kFirstBlockSize = kBmpInfoHeaderSize + 256 * sizeof(RGBQUAD);

}  // namespace

LPSTR DuplicateName(LPCSTR lpszName) {
    if (lpszName == nullptr) return nullptr;
    LPSTR pszCopy = new char[lstrlenA(lpszName) + 1];
    lstrcpyA(pszCopy, lpszName);
    return pszCopy;
}

HGLOBAL ReadBmpFile(CFile& file, BmpLayout* pLayout) {
    GlobalBlock block(kFirstBlockSize);
    BYTE* pBlock = block.Lock();
    if (pBlock == nullptr) return nullptr;

    BYTE fileHeader[kBmpFileHeaderSize];
    if (file.Read(fileHeader, sizeof fileHeader) < sizeof fileHeader) return nullptr;
    const WORD bfType = static_cast<WORD>(fileHeader[0] | fileHeader[1] << 8);
    if (bfType != kBmpSignature) return nullptr;
    DWORD bfOffBits;
    // Copied bytewise because offset 10 in a byte array need not be aligned for a DWORD.
    memcpy(&bfOffBits, fileHeader + 10, sizeof bfOffBits);

    if (file.Read(pBlock, kBmpInfoHeaderSize) < kBmpInfoHeaderSize) return nullptr;
    const BmpContainer container = {true, bfOffBits, FileLength(file)};
    BmpLayout layout;
    if (!ComputeBmpLayout(ParseBmpHeaderFields(pBlock), container, layout)) return nullptr;
    auto* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pBlock);
    // Zeros are replaced by the computed values, so an 8-bit bitmap with biClrUsed 0 says 256 from
    // here on. This has to happen before ReAlloc, after which pHeader may point to memory that has
    // moved.
    if (pHeader->biClrUsed == 0) pHeader->biClrUsed = layout.nColors;
    if (pHeader->biSizeImage == 0) pHeader->biSizeImage = layout.nImageSize;

    if (!block.ReAlloc(layout.nBlockSize)) return nullptr;
    pBlock = block.Lock();
    if (pBlock == nullptr) return nullptr;
    // A longer header than the 40 bytes read keeps zeros in the rest of it.
    memset(pBlock + kBmpInfoHeaderSize, 0, layout.nColorTableOffset - kBmpInfoHeaderSize);
    ReadZeroFilled(file, pBlock + layout.nColorTableOffset, layout.nBitsOffset - layout.nColorTableOffset);
    // The file may leave a gap before its pixels, but the block never does: with 256 colours the
    // bits go to 40 + 1024 = 1064 in the block, even if bfOffBits is 2000. ComputeBmpLayout has
    // already refused an offset inside the table or past the end of the file.
    if (bfOffBits != 0) file.Seek(bfOffBits, CFile::begin);
    ReadZeroFilled(file, pBlock + layout.nBitsOffset, layout.nImageSize);

    if (pLayout != nullptr) *pLayout = layout;
    return block.Release();
}

CDibSource::CDibSource(HINSTANCE hInstance, LPCSTR lpszName, HDC hDC)
    : m_hInstance(hInstance),
      m_pszName(DuplicateName(lpszName)),
      m_hDC(hDC),
      m_pDC(CDC::FromHandle(hDC)),
      m_hDIB(nullptr),
      m_pDIB(nullptr) {}

CDibSource::~CDibSource() {
    // Only a block from ReadBmpFile is owned. A resource belongs to its module and is neither
    // unlocked nor freed.
    if (m_hInstance == nullptr && m_hDIB != nullptr) {
        if (m_pDIB != nullptr) GlobalUnlock(m_hDIB);
        GlobalFree(m_hDIB);
    }
    delete[] m_pszName;
}

HGLOBAL CDibSource::Load() {
    // Only success is remembered: after a failure m_hDIB is still null, and the next call tries
    // again.
    if (m_hDIB == nullptr) m_hDIB = m_hInstance != nullptr ? LoadResourceBitmap() : LoadFileBitmap();
    return m_hDIB;
}

// A resource whose data is shorter than its header, colour table and bits claim is refused.
HGLOBAL CDibSource::LoadResourceBitmap() {
    if (m_pszName == nullptr) return nullptr;
    HRSRC hFound = FindResourceA(m_hInstance, m_pszName, RT_BITMAP);
    if (hFound == nullptr) return nullptr;
    HGLOBAL hLoaded = LoadResource(m_hInstance, hFound);
    if (hLoaded == nullptr) return nullptr;
    const auto* pData = static_cast<const BYTE*>(LockResource(hLoaded));
    const DWORD nSize = SizeofResource(m_hInstance, hFound);
    // ParseBmpHeaderFields reads 40 bytes unconditionally, so a shorter resource must be turned
    // away before it.
    if (pData == nullptr || nSize < kBmpInfoHeaderSize) return nullptr;
    const BmpContainer container = {false, 0, nSize};
    if (!ComputeBmpLayout(ParseBmpHeaderFields(pData), container, m_layout)) return nullptr;
    return hLoaded;
}

HGLOBAL CDibSource::LoadFileBitmap() {
    if (m_pszName == nullptr) return nullptr;
    CFileStatus status;
    if (!CFile::GetStatus(m_pszName, status)) return nullptr;
    CFile file;
    if (!file.Open(m_pszName, CFile::modeRead | CFile::typeBinary)) return nullptr;
    // The CFile destructor closes the file, also when a read error raises an exception.
    return ReadBmpFile(file, &m_layout);
}

void CDibSource::Lock() {
    // Locking at most once matches the single GlobalUnlock in the destructor, and makes repeated
    // GetDIB and GetHeader calls cheap.
    if (m_pDIB != nullptr || m_hDIB == nullptr) return;
    if (m_hInstance != nullptr)
        m_pDIB = static_cast<BYTE*>(LockResource(m_hDIB));
    else if (m_pszName != nullptr)
        m_pDIB = static_cast<BYTE*>(GlobalLock(m_hDIB));
}

// Null until Load has succeeded; the pointer then stays valid for the life of this object, which
// keeps the block locked.
BYTE* CDibSource::GetDIB() {
    Lock();
    return m_pDIB;
}

// The packed block starts with its header, so this is GetDIB's address under another type. For a
// resource it points into the module's own data, so treat it as read-only.
BITMAPINFOHEADER* CDibSource::GetHeader() {
    Lock();
    return reinterpret_cast<BITMAPINFOHEADER*>(m_pDIB);
}
