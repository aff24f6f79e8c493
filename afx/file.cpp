// CFile over a Win32 file handle, and the file exception that its read and seek errors raise.
#include "afx/file.h"
#include "afx/app.h"

// Translates Win32 error codes into exception causes and wraps a single file handle, which is
// INVALID_HANDLE_VALUE while nothing is open. Open and GetStatus report failure through their
// return value, while Read and Seek raise CFileException through ThrowLastError. Read and Seek
// need a successful Open first, and the destructor closes whatever is still open.
int CFileException::OsErrorToCause(LONG lOsError) {
    switch (lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH: return badPath;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return generic;
    }
}

int CFileException::ReportError(UINT nType) const {
    CString strText("The file ");
    strText += m_strFileName.IsEmpty() ? CString("(unnamed)") : m_strFileName;
    strText += " could not be read.";
    char* pszSystem = nullptr;
    // Some system texts hold %1 marks, and no arguments are passed for them, hence IGNORE_INSERTS.
    // ALLOCATE_BUFFER makes the call allocate the text itself, so LocalFree must release it;
    // without a text the message keeps only its first sentence.
    DWORD nLength = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(m_lOsError), 0, reinterpret_cast<LPSTR>(&pszSystem), 0, nullptr);
    if (nLength != 0) {
        strText += "\r\n";
        strText += pszSystem;
        ::LocalFree(pszSystem);
    }
    return AfxMessageBox(strText, nType);
}

// Raises the exception for the failed call whose error GetLastError holds.
[[noreturn]] static void ThrowLastError(const CString& strFileName) {
    // The error is read before anything else, since a later API call could overwrite it.
    LONG lOsError = static_cast<LONG>(::GetLastError());
    throw CFileException(CFileException::OsErrorToCause(lOsError), lOsError, strFileName);
}

CFile::~CFile() { CFile::Close(); }

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    // A reused object gives up its old file first, so a failed open leaves it closed. The call is
    // virtual, so a CStdioFile drops its buffer here too.
    Close();
    DWORD dwAccess = GENERIC_READ;
    // The two low bits choose the access and the 0x70 bits the sharing: 0x1021 gives
    // GENERIC_WRITE, FILE_SHARE_READ and, through modeCreate, CREATE_ALWAYS, which empties an
    // existing file.
    switch (nOpenFlags & 0x3) {
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    }
    DWORD dwShare = 0;  // shareCompat and shareExclusive share with nobody
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    }
    DWORD dwCreation = (nOpenFlags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE hFile =
        ::CreateFileA(lpszFileName, dwAccess, dwShare, nullptr, dwCreation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        if (pError != nullptr) {
            LONG lOsError = static_cast<LONG>(::GetLastError());
            *pError = CFileException(CFileException::OsErrorToCause(lOsError), lOsError, lpszFileName);
        }
        return FALSE;
    }
    m_hFile = hFile;
    m_strFileName = lpszFileName;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    DWORD nRead = 0;
    // The end of the file is not an error: ReadFile succeeds with nRead 0, which
    // CStdioFile::FillBuffer takes as the end.
    if (!::ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr)) ThrowLastError(m_strFileName);
    return nRead;
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    LARGE_INTEGER distance;
    distance.QuadPart = lOff;
    LARGE_INTEGER position;
    if (!::SetFilePointerEx(m_hFile, distance, &position, nFrom)) ThrowLastError(m_strFileName);
    return static_cast<ULONGLONG>(position.QuadPart);
}

void CFile::Close() {
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);  // a read-only close cannot lose data; its result has no use
    m_hFile = INVALID_HANDLE_VALUE;
    m_strFileName.Empty();
}

BOOL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(lpszFileName, GetFileExInfoStandard, &data)) return FALSE;
    rStatus.m_ctime = data.ftCreationTime;
    rStatus.m_atime = data.ftLastAccessTime;
    rStatus.m_mtime = data.ftLastWriteTime;
    // The high half is widened before the shift, or its bits would be lost; high 1 and low 5 give
    // 4294967301.
    rStatus.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    rStatus.m_attribute = data.dwFileAttributes;
    DWORD nLength = ::GetFullPathNameA(lpszFileName, MAX_PATH, rStatus.m_szFullName, nullptr);
    // A successful length leaves out the final zero, so 259 is the longest that fits. The function
    // still returns TRUE with an empty name.
    if (nLength == 0 || nLength >= MAX_PATH)
        rStatus.m_szFullName[0] = '\0';  // failed, or longer than the record holds
    return TRUE;
}
