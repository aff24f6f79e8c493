// The one application object, its registration and the framework's own initialisation of it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "afx/app.h"

namespace {

CWinApp* g_pApp = nullptr;
HINSTANCE g_hInstance = nullptr;

// The application object's texts are copies of its own, made with _strdup and freed with free.
void ReplaceOwnedText(LPCSTR& member, const std::string& text) {
    std::free(const_cast<char*>(member));
    member = _strdup(text.c_str());
}

void FreeOwnedText(LPCSTR& member) {
    std::free(const_cast<char*>(member));
    member = nullptr;
}

// The executable's full path; empty when the system cannot give it.
std::string ModulePath(HINSTANCE hInstance) {
    for (DWORD size = MAX_PATH;; size *= 2) {
        std::string path(size, '\0');
        const DWORD length = GetModuleFileNameA(hInstance, &path[0], size);
        if (length == 0) return std::string();
        if (length < size) {
            path.resize(length);
            return path;
        }
    }
}

// The path without the last extension of its file name.
std::string WithoutExtension(const std::string& path) {
    const size_t nameStart = path.find_last_of("\\/:") + 1;  // npos + 1 is 0
    const size_t dot = path.rfind('.');
    return (dot == std::string::npos || dot < nameStart) ? path : path.substr(0, dot);
}

}  // namespace

CWinApp::CWinApp(LPCSTR lpszAppName) {
    if (lpszAppName) m_pszAppName = _strdup(lpszAppName);
    g_pApp = this;
}

CWinApp::~CWinApp() {
    FreeOwnedText(m_pszAppName);
    FreeOwnedText(m_pszRegistryKey);
    FreeOwnedText(m_pszProfileName);
    FreeOwnedText(m_pszHelpFilePath);
    FreeOwnedText(m_pszExeName);
    if (g_pApp == this) g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }

HINSTANCE AfxGetInstanceHandle() { return g_hInstance; }

HINSTANCE AfxGetResourceHandle() { return g_hInstance; }

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    g_hInstance = hInstance;
    CWinApp* pApp = AfxGetApp();
    if (!pApp) return TRUE;
    pApp->m_hInstance = hInstance;

    const std::string path = ModulePath(hInstance);
    if (path.empty()) return FALSE;
    const std::string stem = WithoutExtension(path);
    const std::string exeName = stem.substr(stem.find_last_of("\\/:") + 1);
    ReplaceOwnedText(pApp->m_pszExeName, exeName);
    if (!pApp->m_pszAppName) {
        CString title;
        ReplaceOwnedText(pApp->m_pszAppName, title.LoadString(AFX_IDS_APP_TITLE) ? title.str() : exeName);
    }
    ReplaceOwnedText(pApp->m_pszHelpFilePath, stem + ".HLP");
    ReplaceOwnedText(pApp->m_pszProfileName, exeName + ".INI");
    return TRUE;
}
