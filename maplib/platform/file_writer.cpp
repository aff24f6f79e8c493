// Writing a file piece by piece, over the platform's file.
#include "maplib/platform/file_writer.h"

#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"

namespace platform {

// Pairs one File with its path so that a file left unfinished can be deleted again; whether m_file
// is open decides if Discard has anything to do.
FileWriter::~FileWriter() { Discard(); }

bool FileWriter::Create(const std::string& path) {
    Discard();
    m_file = File::Create(path, WriteTarget::NewOnly);
    m_path = path;
    return m_file.IsOpen();
}

bool FileWriter::Finish() {
    const bool flushed = m_file.Flush();
    // Read before Close, which may replace the reason the flush failed.
    const unsigned long error = LastSystemError();
    const bool closed = m_file.Close();
    if (!flushed) SetLastSystemError(error);
    return flushed && closed;
}

void FileWriter::Discard() {
    if (!m_file.IsOpen()) return;
    const unsigned long error = LastSystemError();
    m_file.Close();
    DeleteFileAt(m_path);
    SetLastSystemError(error);
}

}  // namespace platform
