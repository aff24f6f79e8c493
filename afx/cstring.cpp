// CString and CStringArray: 8-bit texts in the ANSI code page.
#include "afx/cstring.h"

#include <cstring>

#include "afx/app.h"

// Wraps a std::string behind int lengths and positions that count bytes, not characters of a
// multibyte code page. Left and the one-argument Mid both end in the two-argument Mid, which does
// the clipping for them. Direct writing needs GetBuffer first and ReleaseBuffer afterwards, so
// that the stored length matches the text again.
CString::CString(LPCSTR psz) : m_str(psz ? psz : "") {}

// Copies exactly nLength bytes, zeros included, so pch must have that many readable.
CString::CString(LPCSTR pch, int nLength)
    : m_str(pch && nLength > 0 ? std::string(pch, static_cast<size_t>(nLength)) : std::string()) {}

CString& CString::operator=(LPCSTR psz) {
    m_str = psz ? psz : "";
    return *this;
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
    if (nCount <= 0) return CString();
    // Also keeps the subtraction below from wrapping round.
    if (nCount >= GetLength()) return *this;
    return CString(m_str.substr(m_str.size() - static_cast<size_t>(nCount)));
}

CString CString::Mid(int nFirst, int nCount) const {
    // A negative start uses up part of the count: Mid(-2, 5) on "abcdef" becomes Mid(0, 3), "abc".
    if (nFirst < 0) {
        nCount += nFirst;
        nFirst = 0;
    }
    if (nCount <= 0 || nFirst >= GetLength()) return CString();
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - (nFirst < 0 ? 0 : nFirst)); }

int CString::Find(char ch, int nStart) const {
    if (nStart < 0) nStart = 0;
    if (nStart >= GetLength()) return -1;
    const size_t found = m_str.find(ch, static_cast<size_t>(nStart));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

int CString::Find(LPCSTR pszSub, int nStart) const {
    if (!pszSub) return -1;
    if (nStart < 0) nStart = 0;
    // Unlike the character search, a start equal to the length is allowed, because an empty
    // substring is found there.
    if (nStart > GetLength()) return -1;
    const size_t found = m_str.find(pszSub, static_cast<size_t>(nStart));
    return found == std::string::npos ? -1 : static_cast<int>(found);
}

void CString::MakeLower() {
    if (!m_str.empty()) CharLowerBuffA(&m_str[0], static_cast<DWORD>(m_str.size()));
}

BOOL CString::LoadString(UINT nID) {
    // LoadStringA cuts a string that does not fit; grow the buffer until it fits.
    for (int size = 256;; size *= 2) {
        std::string buffer(static_cast<size_t>(size), '\0');
        const int length = ::LoadStringA(AfxGetResourceHandle(), nID, &buffer[0], size);
        // Zero means a missing or an empty string; the old text stays in both cases.
        if (length <= 0) return FALSE;
        // A length of size - 1 may be an exact fit or a cut, so 255 characters are read again with
        // 512 bytes.
        if (length < size - 1) {
            m_str.assign(buffer.data(), static_cast<size_t>(length));
            return TRUE;
        }
    }
}

LPSTR CString::GetBuffer(int nMinBufLength) {
    // Only ever grows; the added zeros are what ReleaseBuffer trims by default.
    if (nMinBufLength > GetLength()) m_str.resize(static_cast<size_t>(nMinBufLength));
    return &m_str[0];  // std::string keeps the zero after the last character
}

void CString::ReleaseBuffer(int nNewLength) {
    m_str.resize(nNewLength == -1 ? std::strlen(m_str.c_str()) : static_cast<size_t>(nNewLength));
}

void CStringArray::InsertAt(int nIndex, const CString& s, int nCount) {
    if (nIndex < 0 || nCount <= 0) return;
    // Index 5 in an array of 2 first adds three empty texts, which makes the insert position
    // valid.
    if (static_cast<size_t>(nIndex) > m_items.size()) m_items.resize(static_cast<size_t>(nIndex));
    m_items.insert(m_items.begin() + nIndex, static_cast<size_t>(nCount), s);
}
