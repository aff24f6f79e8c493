// The application's profile calls: values under HKEY_CURRENT_USER\Software\<key>\<app>\<section>.
#include <cstdlib>
#include <cstring>

#include "afx/app.h"

namespace {

// Owns one open registry key.
class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey() {
        if (m_hKey) RegCloseKey(m_hKey);
    }
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool Open(HKEY hParent, LPCSTR lpszName) {
        return RegOpenKeyExA(hParent, lpszName, 0, KEY_READ | KEY_WRITE, &m_hKey) == ERROR_SUCCESS;
    }
    // Opens the key, making it first when it is missing; a new key keeps the case of lpszName.
    bool Create(HKEY hParent, LPCSTR lpszName) {
        DWORD disposition = 0;
        return RegCreateKeyExA(hParent, lpszName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                               nullptr, &m_hKey, &disposition) == ERROR_SUCCESS;
    }
    HKEY get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

// Reaches the section's key, making every missing key on the way (reads included).
bool CreateSectionKey(const CWinApp& app, LPCSTR lpszSection, RegistryKey& section) {
    RegistryKey software, company, application;
    return software.Open(HKEY_CURRENT_USER, "Software") &&
           company.Create(software.get(), app.m_pszRegistryKey) &&
           application.Create(company.get(), app.m_pszAppName) &&
           section.Create(application.get(), lpszSection);
}

}  // namespace

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    std::free(const_cast<char*>(m_pszRegistryKey));
    m_pszRegistryKey = lpszRegistryKey ? _strdup(lpszRegistryKey) : nullptr;
    // From here on the profile is the registry, named after the application.
    std::free(const_cast<char*>(m_pszProfileName));
    m_pszProfileName = m_pszAppName ? _strdup(m_pszAppName) : nullptr;
}

// The program always names its registry key at start; without one (or without a name) nothing
// is stored, and reads give the default.
CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    RegistryKey section;
    if (!m_pszRegistryKey || !m_pszAppName || !CreateSectionKey(*this, lpszSection, section)) {
        return CString(lpszDefault);
    }
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(section.get(), lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return CString(lpszDefault);
    }
    CString value;
    LPSTR buffer = value.GetBuffer(static_cast<int>(size));
    if (RegQueryValueExA(section.get(), lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) !=
        ERROR_SUCCESS) {
        return CString(lpszDefault);
    }
    value.ReleaseBuffer();  // the stored zero ends the text
    return value;
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    RegistryKey section;
    if (!m_pszRegistryKey || !m_pszAppName || !lpszEntry || !lpszValue ||
        !CreateSectionKey(*this, lpszSection, section)) {
        return FALSE;
    }
    return RegSetValueExA(section.get(), lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                          static_cast<DWORD>(std::strlen(lpszValue) + 1)) == ERROR_SUCCESS;
}
