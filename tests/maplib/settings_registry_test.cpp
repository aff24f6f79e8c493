// The settings in the registry under Wine: the key path, the letter case of the section key, the
// stored values, and the application object's names that lead there.
#include <gtest/gtest.h>

#include <windows.h>

#include "afx/app.h"
#include "maplib/settings/settings_store.h"
#include "tests/maplib/test_support.h"

namespace {

// Looks at the registry directly, beside the store, because the store's own reads would not show
// the letter case of a key, the type of a value or its terminating zero.
class RegistryTest : public testing::Test {
protected:
    static std::string AppKey() { return std::string("Software\\Taldrin\\") + kTestProgramName; }

    // The names of the keys directly beneath the key, exactly as the registry holds them.
    static std::vector<std::string> SubkeysOf(const std::string& path) {
        // Stays empty if the key cannot be opened, so a key that does not exist and one without
        // subkeys look the same to the caller.
        std::vector<std::string> names;
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return names;
        char name[256];
        DWORD size = sizeof name;
        // The size goes in as the room in the buffer and comes back as the length of the name,
        // without its zero. It is set again before each call, or a short name would leave too
        // little room for a longer one.
        for (DWORD i = 0;
             RegEnumKeyExA(hKey, i, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
             ++i, size = sizeof name) {
            names.emplace_back(name, size);
        }
        RegCloseKey(hKey);
        return names;
    }

    // Gives 0xFFFFFFFF when the key cannot be opened or asked, so that a real 0 means the key
    // exists and holds no values.
    static DWORD ValueCountOf(const std::string& path) {
        HKEY hKey = nullptr;
        DWORD count = 0xFFFFFFFF;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
            if (RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                                 nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                count = 0xFFFFFFFF;
            }
            RegCloseKey(hKey);
        }
        return count;
    }

    // The type stays REG_NONE when the key cannot be opened, which no test here expects of a
    // stored value.
    struct StoredValue {
        DWORD type = REG_NONE;
        std::string bytes;  // every stored byte, the terminating zero included
    };
    // Reads up to 1024 bytes. A longer value makes the query fail and leaves the bytes empty.
    static StoredValue ValueOf(const std::string& path, const char* name) {
        StoredValue value;
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return value;
        char data[1024];
        DWORD size = sizeof data;
        if (RegQueryValueExA(hKey, name, nullptr, &value.type, reinterpret_cast<BYTE*>(data), &size) ==
            ERROR_SUCCESS) {
            value.bytes.assign(data, size);
        }
        RegCloseKey(hKey);
        return value;
    }

    SettingsIsolation m_settings;
    SettingsStore m_store;
};

// A mere read creates the section key, without values in it, and in the spelling the reading call
// uses, with a small m.
TEST_F(RegistryTest, FirstReadLeavesTheEmptySectionKeyTaldrinmap) {
    EXPECT_EQ(SubkeysOf(AppKey()), std::vector<std::string>{});
    EXPECT_EQ(m_store.LoadCurrentMap(), "");
    EXPECT_EQ(SubkeysOf(AppKey()), std::vector<std::string>{"Taldrinmap"});
    EXPECT_EQ(ValueCountOf(AppKey() + "\\Taldrinmap"), 0u);
    EXPECT_EQ(SubkeysOf("Software\\Taldrin"), std::vector<std::string>{kTestProgramName});
}

// The registry finds keys without regard to case but keeps the spelling they were created with.
// Here the save comes first and spells TaldrinMap, and the later reads find that key instead of
// making another.
TEST_F(RegistryTest, SectionKeyKeepsTheCaseOfTheCallThatMadeIt) {
    m_store.SaveFolders("C:\\Maps", "C:\\Game");
    EXPECT_EQ(SubkeysOf(AppKey()), std::vector<std::string>{"TaldrinMap"});
    EXPECT_EQ(m_store.LoadFolders().mapDir, "C:\\Maps");
    EXPECT_EQ(m_store.LoadFolders().exeDir, "C:\\Game");
    EXPECT_EQ(SubkeysOf(AppKey()), std::vector<std::string>{"TaldrinMap"});
}

// The other way round: the read has made the key first, so the save under its own spelling must
// land in it.
TEST_F(RegistryTest, ReadThenWriteKeepsOneKeyTaldrinmap) {
    EXPECT_EQ(m_store.LoadFolders().mapDir, "");
    m_store.SaveCurrentMap("mymap01  :  Twin Rivers");
    EXPECT_EQ(SubkeysOf(AppKey()), std::vector<std::string>{"Taldrinmap"});
    EXPECT_EQ(m_store.LoadCurrentMap(), "mymap01  :  Twin Rivers");
}

// The stored size counts the terminating zero: the empty text takes 1 byte and "C:\Maps\" takes 9.
// The first save makes the key as TaldrinMap, yet the path below finds it, since case does not
// matter in a lookup.
TEST_F(RegistryTest, ValuesAreRegSzOfTheirLengthPlusOne) {
    for (const std::string text : {"", "C:\\Maps\\", "mymap01  :  Twin Rivers"}) {
        SCOPED_TRACE(text);
        m_store.SaveFolders(text, text);
        m_store.SaveCurrentMap(text);
        for (const char* name : {"MapDir", "ExeDir", "Current Map"}) {
            const StoredValue stored = ValueOf(AppKey() + "\\Taldrinmap", name);
            EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ)) << name;
            EXPECT_EQ(stored.bytes, text + '\0') << name;
        }
    }
}

// Compares the application object with what Windows says about the running program, so the
// expected help path does not depend on where the tests were built.
TEST(ApplicationObject, TakesItsNamesFromTheExecutable) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Checked first because four characters, the .exe ending, are cut off next; a shorter length
    // would wrap around.
    ASSERT_GT(length, 4u);
    const std::string withoutExe(path, length - 4);
    const CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    EXPECT_STREQ(app->m_pszAppName, kTestProgramName);
    EXPECT_STREQ(app->m_pszExeName, kTestProgramName);
    EXPECT_EQ(std::string(app->m_pszHelpFilePath), withoutExe + ".HLP");
    EXPECT_STREQ(app->m_pszRegistryKey, "Taldrin");
    EXPECT_STREQ(app->m_pszProfileName, kTestProgramName);  // replaced by SetRegistryKey
    EXPECT_EQ(app->m_hInstance, GetModuleHandleA(nullptr));
    EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandleA(nullptr));
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleA(nullptr));
}

// Asks for a value that is not stored, once with a default, which must come back unchanged, and
// once without, which must give an empty text.
TEST(ApplicationObject, ProfileReadGivesTheDefaultForAMissingValue) {
    SettingsIsolation isolation;
    EXPECT_EQ(AfxGetApp()->GetProfileString("Taldrinmap", "Missing", "fallback"), "fallback");
    EXPECT_EQ(AfxGetApp()->GetProfileString("Taldrinmap", "Missing"), "");
}

}  // namespace
