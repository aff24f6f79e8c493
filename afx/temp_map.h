// Internal: the temporary wrappers made by the FromHandle calls, one map per wrapper class.
#pragma once
#include <windows.h>
#include <memory>
#include <unordered_map>

// The wrappers of class T by handle; AfxDeleteTempObjects empties the maps.
template <class T>
std::unordered_map<const void*, std::unique_ptr<T>>& AfxTempMap() {
    static std::unordered_map<const void*, std::unique_ptr<T>> map;
    return map;
}

// The temporary wrapper of class T for handle, made on first demand: its handle member and its
// temporary flag (members of T or of its base class Owner) are set then. Null for a null handle.
template <class T, class Owner, class Member, class Handle>
T* AfxTempWrapper(Handle handle, Member Owner::*pHandleMember, BOOL Owner::*pTemporaryMember) {
    if (handle == nullptr) return nullptr;
    std::unique_ptr<T>& slot = AfxTempMap<T>()[handle];
    if (!slot) {
        slot = std::make_unique<T>();
        (*slot).*pHandleMember = handle;
        (*slot).*pTemporaryMember = TRUE;
    }
    return slot.get();
}
