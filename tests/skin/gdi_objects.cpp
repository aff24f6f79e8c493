// CountGdiObjects: Windows' own count, or Wine's shared GDI handle table.
#include "gdi_objects.h"

#include <windows.h>
#include <winternl.h>
#include <cstdint>

namespace {

// An entry of Wine's GDI handle table (the layout of its ntgdi.h); Type is 0 for a free entry.
#pragma pack(push, 1)
struct WineGdiHandleEntry {
    uint64_t Object;
    uint32_t Owner;
    uint16_t Unique;
    uint8_t Type;
    uint8_t Flags;
    uint64_t UserPointer;
};
#pragma pack(pop)

const int kWineGdiMaxHandles = 0x10000;
const size_t kPebGdiSharedHandleTable = 0x94;  // offset in the 32-bit PEB

typedef LONG(NTAPI* QueryInformationProcess)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

// Wine's table, found through the PEB; null when this is not Wine.
const WineGdiHandleEntry* WineGdiHandleTable()
{
    HMODULE hNtdll = GetModuleHandleA("ntdll.dll");
    if (hNtdll == nullptr || GetProcAddress(hNtdll, "wine_get_version") == nullptr)
        return nullptr;
    auto pfnQuery = reinterpret_cast<QueryInformationProcess>(
        reinterpret_cast<void*>(GetProcAddress(hNtdll, "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info = {};
    if (pfnQuery == nullptr || pfnQuery(GetCurrentProcess(), ProcessBasicInformation, &info, sizeof info, nullptr) != 0)
        return nullptr;
    const auto* pPeb = reinterpret_cast<const BYTE*>(info.PebBaseAddress);
    return *reinterpret_cast<WineGdiHandleEntry* const*>(pPeb + kPebGdiSharedHandleTable);
}

}  // namespace

int CountGdiObjects()
{
    const DWORD nObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (nObjects != 0)
        return static_cast<int>(nObjects);
    const WineGdiHandleEntry* pTable = WineGdiHandleTable();
    if (pTable == nullptr)
        return -1;
    int nUsed = 0;
    for (int i = 0; i < kWineGdiMaxHandles; ++i)
        nUsed += pTable[i].Type != 0;
    return nUsed;
}
