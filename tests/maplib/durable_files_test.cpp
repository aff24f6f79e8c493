// The platform's durable file calls that the installer and the import build on.
#include <gtest/gtest.h>

#include "maplib/platform/platform.h"
#include "maplib/platform/system_error.h"
#include "tests/maplib/test_support.h"

namespace {

// Checks the platform calls that copy, write and replace files, by their results on disk and by
// the errors they report. Targets start out holding older and sometimes longer contents, so a
// write that left old bytes behind would show. The failing calls are tested for what they leave in
// place as well as for the error.
TEST(DurableFiles, CopyIsAWritableFileWithTheSourcesBytesAndWriteTime) {
    TempDir dir;
    const std::string bytes("map\0bytes\r\n\xFF", 13);
    WriteFile(dir / "source.bin", bytes);
    MakeReadOnly(dir / "source.bin");
    WriteFile(dir / "target.bin", "an older and longer file in the way");
    ASSERT_TRUE(platform::CopyFileDurably(dir / "source.bin", dir / "target.bin"));
    EXPECT_EQ(ReadFile(dir / "target.bin"), bytes);
    const auto source = platform::StatFile(dir / "source.bin");
    const auto target = platform::StatFile(dir / "target.bin");
    ASSERT_TRUE(source && target);
    EXPECT_EQ(target->size, bytes.size());
    EXPECT_EQ(target->writeTime, source->writeTime);
    EXPECT_TRUE(source->readOnly);
    EXPECT_FALSE(target->readOnly);
    ASSERT_TRUE(platform::ClearReadOnly(dir / "source.bin"));
}

TEST(DurableFiles, CopyOfAMissingFileFailsWithTheSystemsError) {
    TempDir dir;
    EXPECT_FALSE(platform::CopyFileDurably(dir / "missing.bin", dir / "target.bin"));
    // The error is read straight after the failed call, before another system call can change it.
    // ReadFile below comes later for that reason.
    EXPECT_EQ(SystemText(LastSystemError()), SystemText(kFileNotFound));
    EXPECT_FALSE(ReadFile(dir / "target.bin"));
}

TEST(DurableFiles, WriteReplacesTheFileAndTheFolderFlushes) {
    TempDir dir;
    WriteFile(dir / "journal", "an older and longer text");
    ASSERT_TRUE(platform::WriteFileDurably(dir / "journal", std::string("new\0text", 8)));
    EXPECT_EQ(ReadFile(dir / "journal"), std::string("new\0text", 8));
    // The second argument is a size limit. A file of exactly 8 bytes passes, but with a limit of 7
    // nothing is returned, rather than the first 7 bytes.
    EXPECT_EQ(platform::ReadSmallFile(dir / "journal", 8), std::string("new\0text", 8));
    EXPECT_EQ(platform::ReadSmallFile(dir / "journal", 7), std::nullopt);
    EXPECT_TRUE(platform::FlushFolder(dir.path()));
    // Here the folder is missing and not just the file, so the error is the one for a path.
    EXPECT_FALSE(platform::WriteFileDurably(platform::JoinPath(dir / "missing", "journal"), "text"));
    EXPECT_EQ(SystemText(LastSystemError()), SystemText(kPathNotFound));
}

// The one durable replace under the journal and the settings file: the new bytes whole in place,
// no temporary file left; a name already taken at the temporary path refuses and changes nothing.
TEST(DurableFiles, ReplaceMovesANewFileInPlaceAndRefusesATakenTemporaryName) {
    TempDir dir;
    WriteFile(dir / "settings.ini", "old");
    // An empty optional means success; a failure comes back as an error with its path, code and
    // text.
    EXPECT_EQ(platform::ReplaceFileDurably(dir / "settings.ini", "new text", dir / "settings.ini.new"),
              std::nullopt);
    EXPECT_EQ(ReadFile(dir / "settings.ini"), "new text");
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"settings.ini"});

    // A file already at the temporary path must not be overwritten or removed. Both files are read
    // again at the end to show that neither changed.
    WriteFile(dir / "settings.ini.new", "planted");
    const auto error = platform::ReplaceFileDurably(dir / "settings.ini", "newer", dir / "settings.ini.new");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->path, dir / "settings.ini.new");
    EXPECT_EQ(error->text, SystemText(error->code));
    EXPECT_EQ(ReadFile(dir / "settings.ini"), "new text");
    EXPECT_EQ(ReadFile(dir / "settings.ini.new"), "planted");
}

}  // namespace
