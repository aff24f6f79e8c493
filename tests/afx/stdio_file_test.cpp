// Files: text lines of any length and ending, read errors as exceptions, share modes, status.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "afx/afx.h"

namespace {
// A file in a folder of its own under the temporary folder, removed at the end.
class TempFile {
public:
    // The steps run in order and stop at the first failure. m_strPath ends up empty unless the
    // whole contents were written, and Made() and the destructor go by that alone.
    explicit TempFile(const std::string& contents) {
        char szFolder[MAX_PATH];
        char szPath[MAX_PATH];
        // With 0 as its number argument GetTempFileNameA picks an unused name and creates the
        // file, so tests running side by side get separate files.
        if (::GetTempPathA(MAX_PATH, szFolder) == 0 || ::GetTempFileNameA(szFolder, "afx", 0, szPath) == 0)
            return;
        m_strPath = szPath;
        HANDLE h =
            ::CreateFileA(szPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD nWritten = 0;
        // A short write counts as a failure too, as a test would otherwise run on part of its
        // contents.
        bool bWritten =
            h != INVALID_HANDLE_VALUE &&
            ::WriteFile(h, contents.data(), static_cast<DWORD>(contents.size()), &nWritten, nullptr) &&
            nWritten == contents.size();
        // The handle was opened with share mode 0, so it has to be closed here or the CFile under
        // test could not open the path.
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
        if (!bWritten) m_strPath.clear();
    }
    // Windows refuses to delete a file that is held open without delete sharing. The tests declare
    // their CFile objects after the TempFile, so those are destroyed first.
    ~TempFile() {
        if (!m_strPath.empty()) ::DeleteFileA(m_strPath.c_str());
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // other's file.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const char* Path() const { return m_strPath.c_str(); }
    bool Made() const { return !m_strPath.empty(); }

private:
    std::string m_strPath;
};

std::vector<std::string> ReadLines(const char* lpszPath) {
    std::vector<std::string> lines;
    CStdioFile file;
    // The marker keeps a failed open apart from an empty file, whose result is an empty list.
    if (!file.Open(lpszPath, 0)) return {"(not opened)"};
    CString strLine;
    while (file.ReadString(strLine)) lines.push_back(strLine.str());
    return lines;
}

TEST(StdioFile, ReadStringGivesLinesWithoutTheirEndings) {
    const std::string strLong(100000, 'x');
    // 4095 characters and the CR make 4096 bytes, which leaves the LF as byte 4097.
    const std::string strAtBoundary(4095, 'b');  // its CR ends one read buffer, its LF starts the next
    struct LinesCase {
        const char* name;
        std::string contents;
        std::vector<std::string> lines;
    };
    // Only an LF ends a line, together with a CR right before it. An ending at the very end opens
    // no further line: "one\ntwo\n" gives two lines, while "\n\r\n\nend" gives three empty ones
    // and then "end".
    const LinesCase cases[] = {
        {"LF", "one\ntwo\n", {"one", "two"}},
        {"CR-LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"no final LF", "one\r\ntwo", {"one", "two"}},
        {"empty lines", "\n\r\n\nend", {"", "", "", "end"}},
        {"empty file", "", {}},
        {"a 100,000-character line", strLong + "\nnext\n", {strLong, "next"}},
        {"CR-LF across the read buffer", strAtBoundary + "\r\nnext", {strAtBoundary, "next"}},
        {"a lone CR stays", "a\rb\n", {"a\rb"}},
    };
    for (const LinesCase& c : cases) {
        TempFile file(c.contents);
        ASSERT_TRUE(file.Made()) << c.name;
        EXPECT_EQ(ReadLines(file.Path()), c.lines) << c.name;
    }
}

TEST(StdioFile, AReadErrorRaisesTheFileException) {
    TempFile file("some text\n");
    ASSERT_TRUE(file.Made());
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct ReadErrorCase {
        const char* name;
        void (*read)(CStdioFile&);
    };
    const ReadErrorCase cases[] = {
        {"ReadString",
         [](CStdioFile& f) {
             CString s;
             f.ReadString(s);
         }},
        {"Read",
         [](CStdioFile& f) {
             char buffer[4];
             f.Read(buffer, sizeof buffer);
         }},
    };
    for (const ReadErrorCase& c : cases) {
        // Opened anew for each case, so that the first failed read leaves no state behind for the
        // second.
        CStdioFile textFile;
        // A handle without read access: the read itself fails with access denied.
        ASSERT_TRUE(textFile.Open(file.Path(), CFile::modeWrite)) << c.name;
        // EXPECT_THROW would only check the type. Catching the exception here lets the test
        // compare its cause, system error and file name as well.
        try {
            c.read(textFile);
            ADD_FAILURE() << c.name << " raised nothing";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::accessDenied) << c.name;
            EXPECT_EQ(e.m_lOsError, ERROR_ACCESS_DENIED) << c.name;
            EXPECT_STREQ(e.m_strFileName, file.Path()) << c.name;
        }
    }
}

TEST(File, ASeekBeforeTheStartRaisesTheFileException) {
    TempFile file("abc");
    ASSERT_TRUE(file.Made());
    CFile binaryFile;
    ASSERT_TRUE(binaryFile.Open(file.Path(), CFile::modeRead | CFile::typeBinary));
    // Puts the position at 2, so the next seek aims at 2 - 10 = -8, before the start of the file.
    EXPECT_EQ(binaryFile.Seek(2, CFile::begin), 2u);
    EXPECT_THROW(binaryFile.Seek(-10, CFile::current), CFileException);
}

TEST(File, ShareModesAreTheOnesGiven) {
    struct ShareCase {
        const char* name;
        UINT nFirst, nSecond;
        BOOL bSecondOpens;
    };
    // Each second open shares with everyone, so its own share mode cannot clash with the first
    // file's access. Whether it succeeds depends on what the first one allows.
    const ShareCase cases[] = {
        {"compatibility mode shares with nobody", CFile::modeRead, CFile::modeRead | CFile::shareDenyNone,
         FALSE},
        {"exclusive", CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, FALSE},
        {"deny write lets readers in", CFile::modeRead | CFile::shareDenyWrite,
         CFile::modeRead | CFile::shareDenyNone, TRUE},
        {"deny write keeps writers out", CFile::modeRead | CFile::shareDenyWrite,
         CFile::modeWrite | CFile::shareDenyNone, FALSE},
        {"deny none", CFile::modeRead | CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone,
         TRUE},
    };
    TempFile file("shared");
    ASSERT_TRUE(file.Made());
    for (const ShareCase& c : cases) {
        CFile first;
        ASSERT_TRUE(first.Open(file.Path(), c.nFirst)) << c.name;
        // The first file is still open here, and both close at the end of the round, before the
        // next case opens the same path.
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(file.Path(), c.nSecond, &error), c.bSecondOpens) << c.name;
        if (!c.bSecondOpens) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation) << c.name;
            EXPECT_STREQ(error.m_strFileName, file.Path()) << c.name;
        }
    }
}

TEST(File, OpenAndStatusOfAMissingFile) {
    TempFile file("12345");
    ASSERT_TRUE(file.Made());
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(file.Path(), status));
    EXPECT_EQ(status.m_size, 5u);
    // Asking the system about m_szFullName shows that the stored name leads to the file, besides
    // checking the attributes.
    EXPECT_EQ(::GetFileAttributesA(status.m_szFullName), status.m_attribute);

    const std::string strMissing = std::string(file.Path()) + ".missing";
    EXPECT_FALSE(CFile::GetStatus(strMissing.c_str(), status));
    CFile missing;
    CFileException error;
    EXPECT_FALSE(missing.Open(strMissing.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // A failed Open must leave the object closed, not just return FALSE.
    EXPECT_FALSE(missing.IsOpen());
}
}  // namespace
