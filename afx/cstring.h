// 8-bit text in the ANSI code page, and an array of such texts.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class CString {
public:
    CString() = default;
    CString(LPCSTR psz);  // null gives the empty text
    CString(LPCSTR pch, int nLength);
    CString(const std::string& s) : m_str(s) {}

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    operator LPCSTR() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }
    char GetAt(int nIndex) const { return m_str[static_cast<size_t>(nIndex)]; }
    char operator[](int nIndex) const { return GetAt(nIndex); }

    CString& operator=(LPCSTR psz);
    CString& operator+=(const CString& s) {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(LPCSTR psz) {
        if (psz) m_str += psz;
        return *this;
    }
    CString& operator+=(char ch) {
        m_str += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
    friend CString operator+(const CString& a, LPCSTR b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(LPCSTR a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_str != b.m_str; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.m_str == (b ? b : ""); }
    friend bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }

    CString Left(int nCount) const;  // counts below 0 give the empty text, above the length all
    CString Right(int nCount) const;
    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    int Find(char ch, int nStart = 0) const;
    int Find(LPCSTR pszSub, int nStart = 0) const;
    void MakeLower();           // CharLowerA: the ANSI code page's rules
    BOOL LoadString(UINT nID);  // from the module's string table; FALSE when missing

    // Room for nMinBufLength characters plus a terminating zero; ReleaseBuffer trims to the zero
    // (or to nNewLength when it is not -1).
    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    std::string m_str;
};

class CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    CString& ElementAt(int nIndex) { return m_items[static_cast<size_t>(nIndex)]; }
    const CString& GetAt(int nIndex) const { return m_items[static_cast<size_t>(nIndex)]; }
    CString& operator[](int nIndex) { return ElementAt(nIndex); }
    const CString& operator[](int nIndex) const { return GetAt(nIndex); }
    int Add(const CString& s) {
        m_items.push_back(s);
        return GetSize() - 1;
    }
    // Inserts nCount copies at nIndex; an index beyond the end grows the array with empty texts.
    void InsertAt(int nIndex, const CString& s, int nCount = 1);
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CString> m_items;
};
