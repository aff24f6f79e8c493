// The settings outside Windows: an initialization file named after the application, in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config) under Taldrin/. A save reads, changes and
// replaces the file under a lock on a lock file beside it, so that two programs saving at once
// keep each other's change; a file that cannot be read or parsed is never written over.
#include "maplib/settings/settings_backend.h"

#include "maplib/platform/file.h"
#include "maplib/platform/file_lock.h"
#include "maplib/platform/platform.h"
#include "maplib/settings/ini_document.h"

namespace {

const char kTemporarySuffix[] = ".new";
const char kLockSuffix[] = ".lock";
// Saves take milliseconds; a lock held longer than this is held by a program that hangs.
const unsigned kLockWaitMs = 30000;

// Settings files hold a few short lines; a larger one is no settings file.
const std::size_t kSizeLimit = 1 << 20;
const char kTooLargeText[] = "larger than 1 MiB, which no settings file is";

std::string g_applicationName;  // empty: the executable's name

std::string SettingsFolder() { return platform::UserConfigFolder() + "/Taldrin"; }

std::string SettingsPath() {
    return SettingsFolder() + "/" +
           (g_applicationName.empty() ? platform::ExecutableName() : g_applicationName) + ".ini";
}

// What the file holds: a missing file holds nothing; one that cannot be read or parsed, or is
// larger than any settings file, gives no document and the reason.
std::optional<IniDocument> ReadDocument(const std::string& path, std::string& problem) {
    SystemError error;
    const auto text = platform::ReadSmallFile(path, kSizeLimit, &error);
    if (!text) {
        if (error.code == platform::kFileNotFoundError) return IniDocument();
        problem =
            error.code == platform::kInvalidDataError ? path + ": " + kTooLargeText : error.PathAndText();
        return std::nullopt;
    }
    std::string parseError;
    auto document = IniDocument::Parse(*text, &parseError);
    if (!document) problem = path + ": " + parseError;
    return document;
}

SaveResult Failure(const SystemError& error) { return {false, error.PathAndText()}; }

// Writes a new file beside the settings and moves it into place, so that the file is always
// either the old one or the new one, never half-written. The caller holds the lock, so a
// temporary file already there is one a stopped save left.
SaveResult WriteDocument(const std::string& path, const IniDocument& document) {
    const std::string temporary = path + kTemporarySuffix;
    if (platform::FileExists(temporary)) platform::DeleteFileAt(temporary);
    if (const auto error = platform::ReplaceFileDurably(path, document.Serialize(), temporary)) {
        return Failure(*error);
    }
    return {};
}

}  // namespace

namespace settings_backend {

std::string Read(const char* name) {
    std::string problem;
    const auto document = ReadDocument(SettingsPath(), problem);
    return document ? document->Get(kReadSection, name).value_or("") : "";
}

SaveResult Write(std::initializer_list<std::pair<const char*, std::string>> values) {
    const std::string path = SettingsPath();
    if (!platform::MakePrivateFolders(SettingsFolder())) return Failure(SystemError::Last(SettingsFolder()));
    // An open file description lock also keeps apart two threads of this process.
    platform::FileLock lock;
    if (lock.Acquire(path + kLockSuffix, kLockWaitMs, platform::File::LockAccess::OwnerOnly) !=
        platform::FileLock::Result::Acquired) {
        return Failure(lock.Error());
    }
    std::string problem;
    auto document = ReadDocument(path, problem);
    if (!document) return {false, problem};
    for (const auto& [name, value] : values) document->Set(kWriteSection, name, value);
    return WriteDocument(path, *document);
}

std::optional<std::string> ReadProblem() {
    std::string problem;
    if (ReadDocument(SettingsPath(), problem)) return std::nullopt;
    return problem;
}

void UseApplicationName(const std::string& name) { g_applicationName = name; }

}  // namespace settings_backend
