// CStdioFile: buffered text-mode reading by lines (LF or CR-LF, any length, last line without LF).
#include "afx/file.h"
#include <string>

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    m_nBufPos = m_nBufLen = 0;
    return CFile::Open(lpszFileName, nOpenFlags, pError);
}

BOOL CStdioFile::FillBuffer() {
    m_nBufPos = 0;
    m_nBufLen = CFile::Read(m_buffer, sizeof m_buffer);
    return m_nBufLen != 0;
}

BOOL CStdioFile::ReadString(CString& rString) {
    std::string line;
    bool bReadAny = false;
    while (m_nBufPos < m_nBufLen || FillBuffer()) {
        bReadAny = true;
        const char* pStart = m_buffer + m_nBufPos;
        const char* pEnd = m_buffer + m_nBufLen;
        const char* pNewline = std::char_traits<char>::find(pStart, static_cast<size_t>(pEnd - pStart), '\n');
        if (pNewline == nullptr) {
            line.append(pStart, pEnd);
            m_nBufPos = m_nBufLen;
            continue;
        }
        line.append(pStart, pNewline);
        m_nBufPos += static_cast<UINT>(pNewline - pStart) + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rString = CString(line);
        return TRUE;
    }
    if (!bReadAny) return FALSE;
    rString = CString(line);  // the last line, which has no LF
    return TRUE;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    // Buffered bytes first, then straight from the file.
    UINT nBuffered = m_nBufLen - m_nBufPos;
    UINT nFromBuffer = nCount < nBuffered ? nCount : nBuffered;
    CopyMemory(lpBuf, m_buffer + m_nBufPos, nFromBuffer);
    m_nBufPos += nFromBuffer;
    if (nFromBuffer == nCount) return nCount;
    return nFromBuffer + CFile::Read(static_cast<char*>(lpBuf) + nFromBuffer, nCount - nFromBuffer);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (nFrom == current)
        lOff -= static_cast<LONGLONG>(m_nBufLen - m_nBufPos);  // the file is ahead by the unread buffer
    m_nBufPos = m_nBufLen = 0;
    return CFile::Seek(lOff, nFrom);
}

void CStdioFile::Close() {
    m_nBufPos = m_nBufLen = 0;
    CFile::Close();
}
