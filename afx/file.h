// Files: binary reads and seeks, text-mode line reads, and the exception a read error raises.
#pragma once
#include <windows.h>
#include "afx/cstring.h"

class CFileException {
public:
    enum Cause {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        accessDenied = 5,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14
    };
    CFileException(int cause = none, LONG lOsError = 0, LPCSTR lpszFileName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}
    // The cause that a Win32 error code stands for.
    static int OsErrorToCause(LONG lOsError);
    // Tells the user, in a message box, which file failed and the system's text for the error.
    int ReportError(UINT nType = MB_OK) const;
    int m_cause;
    LONG m_lOsError;  // GetLastError of the failed call
    CString m_strFileName;
};

struct CFileStatus {
    FILETIME m_ctime, m_atime, m_mtime;
    ULONGLONG m_size;
    DWORD m_attribute;
    char m_szFullName[MAX_PATH];
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    virtual ~CFile();  // closes the file when open
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Share modes as given: shareCompat (0) shares with nobody. FALSE when the file cannot be
    // opened, with the cause in *pError when given.
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual UINT Read(void* lpBuf, UINT nCount);        // bytes read; raises CFileException
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);  // raises CFileException
    virtual void Close();
    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    HANDLE GetHandle() const { return m_hFile; }

    // FALSE when nothing of that name exists.
    static BOOL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);

protected:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    CString m_strFileName;
};

// Text-mode reading: ReadString gives a line without its LF or CR-LF, of any length; the last
// line needs no LF. FALSE at the end of the file; a read error raises CFileException.
class CStdioFile : public CFile {
public:
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    BOOL ReadString(CString& rString);
    UINT Read(void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    void Close() override;

private:
    BOOL FillBuffer();
    char m_buffer[4096];
    UINT m_nBufPos = 0;
    UINT m_nBufLen = 0;
};
