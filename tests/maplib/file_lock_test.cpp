// The one lock of the program's files within one process: a second lock on the same file is busy
// until the first ends, also from another thread, and waits out a holder that lets go in time.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "maplib/platform/file_lock.h"
#include "maplib/platform/platform.h"
#include "tests/maplib/test_support.h"

namespace {

using platform::FileLock;

TEST(FileLock, ASecondLockIsBusyUntilTheFirstEnds) {
    TempDir dir;
    const std::string path = dir / "held.lock";
    auto first = std::make_unique<FileLock>();
    ASSERT_EQ(first->Acquire(path, 0), FileLock::Result::Acquired);
    FileLock second;
    EXPECT_EQ(second.Acquire(path, 0), FileLock::Result::Busy);
    EXPECT_EQ(second.Error().code, platform::kLockBusyError);
    EXPECT_EQ(second.Error().path, path);
    std::thread other([&] {
        FileLock third;
        EXPECT_EQ(third.Acquire(path, 0), FileLock::Result::Busy);
    });
    other.join();
    first.reset();
    EXPECT_EQ(second.Acquire(path, 0), FileLock::Result::Acquired);
}

TEST(FileLock, WaitsForAHolderThatLetsGoBeforeTheDeadline) {
    TempDir dir;
    const std::string path = dir / "held.lock";
    auto holder = std::make_unique<FileLock>();
    ASSERT_EQ(holder->Acquire(path, 0), FileLock::Result::Acquired);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        holder.reset();
    });
    FileLock waiter;
    EXPECT_EQ(waiter.Acquire(path, 10000), FileLock::Result::Acquired);
    release.join();
}

TEST(FileLock, ALockFileThatCannotBeMadeFailsWithTheSystemsError) {
    TempDir dir;
    const std::string path = platform::JoinPath(dir / "missing", "held.lock");
    FileLock lock;
    EXPECT_EQ(lock.Acquire(path, 0), FileLock::Result::Failed);
    EXPECT_EQ(SystemText(lock.Error().code), SystemText(kPathNotFound));
    EXPECT_EQ(lock.Error().path, path);
}

}  // namespace
