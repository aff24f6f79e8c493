// The application manifests as the built programs carry them, read back from their resources
// and through an activation context made from them, as Windows reads them at start: PELLORIN.EXE
// asks for per-monitor DPI awareness v2 with system awareness before it, names the systems it
// supports, and has no requested execution level (which would end the file virtualization that
// a standard user's install under Program Files relies on), no long path awareness and no
// version 6 common controls. The console program requests no execution level either.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "tests/e2e/harness/app_process.h"

namespace {

const char kManifestType[] = "#24";  // RT_MANIFEST
const int kProcessManifest = 1;      // CREATEPROCESS_MANIFEST_RESOURCE_ID

// The text of the program's process manifest; nothing when it has none.
std::optional<std::string> ManifestOf(const std::string& exePath) {
    HMODULE module = LoadLibraryExA(exePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        ADD_FAILURE() << "cannot open " << exePath;
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kProcessManifest), kManifestType)) {
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
        if (bytes) text.emplace(bytes, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

// The XML without its comments, which may name what the manifest leaves out.
std::string WithoutComments(std::string xml) {
    for (size_t start; (start = xml.find("<!--")) != std::string::npos;) {
        const size_t end = xml.find("-->", start);
        xml.erase(start, end == std::string::npos ? std::string::npos : end + 3 - start);
    }
    return xml;
}

// A setting of the manifest's windowsSettings in the namespace of the year given, as the
// system's loader reads it; empty when it is not there.
std::wstring Setting(const std::string& exePath, const wchar_t* year, const wchar_t* name) {
    ACTCTXA context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = exePath.c_str();
    context.lpResourceName = MAKEINTRESOURCEA(kProcessManifest);
    HANDLE handle = CreateActCtxA(&context);
    if (handle == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "the system does not take the manifest of " << exePath << ": error "
                      << GetLastError();
        return {};
    }
    typedef BOOL(WINAPI * QuerySettings)(DWORD, HANDLE, PCWSTR, PCWSTR, PWSTR, SIZE_T, SIZE_T*);
    const auto query = reinterpret_cast<QuerySettings>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryActCtxSettingsW")));
    const std::wstring space =
        std::wstring(L"http://schemas.microsoft.com/SMI/") + year + L"/WindowsSettings";
    wchar_t value[128] = L"";
    SIZE_T written = 0;
    const bool found = query && query(0, handle, space.c_str(), name, value, 128, &written);
    ReleaseActCtx(handle);
    return found ? value : std::wstring();
}

TEST(Manifest, AsksForPerMonitorAwarenessAndNothingThatChangesTheProgram) {
    const std::string exe = e2e::WindowsPath(PELLORIN_EXE);
    const std::optional<std::string> manifest = ManifestOf(exe);
    ASSERT_TRUE(manifest.has_value()) << "PELLORIN.EXE has no manifest";
    EXPECT_EQ(Setting(exe, L"2016", L"dpiAwareness"), L"PerMonitorV2, System");
    EXPECT_EQ(Setting(exe, L"2005", L"dpiAware"), L"true") << "system awareness before Windows 10";

    const char* supported[] = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    for (const char* id : supported)
        EXPECT_NE(manifest->find(std::string("<supportedOS Id=\"") + id + "\"/>"), std::string::npos) << id;
    const std::string elements = WithoutComments(*manifest);
    const char* absent[] = {"<requestedExecutionLevel", "<trustInfo", "<longPathAware",
                            "Microsoft.Windows.Common-Controls", "<dependency"};
    for (const char* element : absent) EXPECT_EQ(elements.find(element), std::string::npos) << element;
}

TEST(Manifest, TheConsoleProgramRequestsNoExecutionLevel) {
    const std::optional<std::string> manifest = ManifestOf(e2e::WindowsPath(PELLORIN_CLI_EXE));
    if (manifest) {
        EXPECT_EQ(WithoutComments(*manifest).find("<requestedExecutionLevel"), std::string::npos);
        EXPECT_EQ(WithoutComments(*manifest).find("<trustInfo"), std::string::npos);
    }
    SUCCEED() << (manifest ? "a manifest without an execution level" : "no manifest");
}

}  // namespace
