// What a screen reader hears, asked from another process as screen readers ask
// (AccessibleObjectFromWindow, then the object's names and states): the list's entries named by
// their texts, the selected one in the selected state; the two labels named by the texts they
// show, while their window texts stay what the template and the data exchange put there.
#include <oleacc.h>

#include <algorithm>

#include "tests/e2e/harness/wait.h"
#include "tests/e2e/harness/window_query.h"
#include "tests/e2e/pellorin_test.h"

namespace e2e {
namespace {

// This thread's COM apartment, for the test's lifetime.
class ComApartment {
public:
    ComApartment() : m_entered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (m_entered) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool Entered() const { return m_entered; }

private:
    bool m_entered;
};

// The accessible object of a window's client area, released at the end of its scope.
class AccessibleWindow {
public:
    explicit AccessibleWindow(HWND window) {
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&m_object));
    }
    ~AccessibleWindow() {
        if (m_object) m_object->Release();
    }
    AccessibleWindow(const AccessibleWindow&) = delete;
    AccessibleWindow& operator=(const AccessibleWindow&) = delete;

    bool Valid() const { return m_object != nullptr; }
    long ChildCount() const {
        long count = -1;
        return SUCCEEDED(m_object->get_accChildCount(&count)) ? count : -1;
    }
    // The name of the child (CHILDID_SELF: the window's own); "(none)" when there is none.
    std::string Name(long child) const {
        BSTR name = nullptr;
        std::string text = "(none)";
        if (m_object->get_accName(Child(child), &name) == S_OK && name) {
            const int length = SysStringLen(name);
            const int bytes = WideCharToMultiByte(CP_ACP, 0, name, length, nullptr, 0, nullptr, nullptr);
            text.assign(static_cast<size_t>(bytes), '\0');
            WideCharToMultiByte(CP_ACP, 0, name, length, &text[0], bytes, nullptr, nullptr);
        }
        SysFreeString(name);
        return text;
    }
    long Role(long child) const {
        return Number([&](VARIANT* v) { return m_object->get_accRole(Child(child), v); });
    }
    long State(long child) const {
        return Number([&](VARIANT* v) { return m_object->get_accState(Child(child), v); });
    }
    long Selection() const {
        return Number([&](VARIANT* v) { return m_object->get_accSelection(v); });
    }

private:
    static VARIANT Child(long child) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = child;
        return v;
    }
    // A VT_I4 answer; -1 for anything else.
    template <class Ask>
    static long Number(Ask ask) {
        VARIANT v;
        VariantInit(&v);
        const long value = SUCCEEDED(ask(&v)) && v.vt == VT_I4 ? v.lVal : -1;
        VariantClear(&v);
        return value;
    }

    IAccessible* m_object = nullptr;
};

// The name changes that the program announces for its windows, as a screen reader's event hook
// (out of the program's process) receives them while this thread handles its messages.
class NameChanges {
public:
    explicit NameChanges(DWORD processId) {
        s_seen.clear();
        m_hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, Record, processId,
                                 0, WINEVENT_OUTOFCONTEXT);
    }
    ~NameChanges() {
        if (m_hook) UnhookWinEvent(m_hook);
    }
    NameChanges(const NameChanges&) = delete;
    NameChanges& operator=(const NameChanges&) = delete;

    bool Hooked() const { return m_hook != nullptr; }
    // Waits, handling this thread's messages, until the window's own name was announced changed.
    bool WaitFor(HWND window) const {
        return WaitUntil([&] {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            return std::find(s_seen.begin(), s_seen.end(), window) != s_seen.end();
        });
    }

private:
    static void CALLBACK Record(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
        if (object == OBJID_CLIENT && child == CHILDID_SELF) s_seen.push_back(window);
    }

    static std::vector<HWND> s_seen;
    HWINEVENTHOOK m_hook = nullptr;
};

std::vector<HWND> NameChanges::s_seen;

class ScreenReader : public PellorinTest {
protected:
    void SetUp() override {
        PellorinTest::SetUp();
        ASSERT_TRUE(m_apartment.Entered());
    }

    // Children of the list whose state has STATE_SYSTEM_SELECTED, by child id.
    static std::vector<long> SelectedChildren(const AccessibleWindow& list) {
        std::vector<long> selected;
        for (long child = 1; child <= list.ChildCount(); ++child)
            if (list.State(child) != -1 && (list.State(child) & STATE_SYSTEM_SELECTED) != 0)
                selected.push_back(child);
        return selected;
    }

    ComApartment m_apartment;
};

TEST_F(ScreenReader, HearsTheEntriesByTheirTextsAndWhichIsSelected) {
    AddStandardMaps(5);
    StoreFolders();
    Launch();
    const AccessibleWindow list(Control(kMapList));
    ASSERT_TRUE(list.Valid()) << "no accessible object for the list";
    const std::vector<std::string> entries = ListedEntries();
    ASSERT_EQ(list.ChildCount(), static_cast<long>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const long child = static_cast<long>(i) + 1;
        EXPECT_EQ(list.Name(child), entries[i]) << "entry " << child;
        EXPECT_EQ(list.Role(child), ROLE_SYSTEM_LISTITEM) << "entry " << child;
        EXPECT_NE(list.State(child) & STATE_SYSTEM_SELECTABLE, 0) << "entry " << child;
    }
    EXPECT_EQ(list.Role(CHILDID_SELF), ROLE_SYSTEM_LIST);
    EXPECT_EQ(SelectedChildren(list), std::vector<long>{1}) << "the fill highlights the first row";

    ClickRow(3);
    ExpectLabelShows(kSelectedLabel, entries[3]);
    EXPECT_EQ(SelectedChildren(list), std::vector<long>{4});
    EXPECT_EQ(list.Selection(), 4);
    EXPECT_EQ(list.Name(4), entries[3]);
}

TEST_F(ScreenReader, HearsTheLabelsByTheTextsTheyShow) {
    AddStandardMaps(4);
    StoreFolders(ListedEntries()[0]);
    Launch();
    const std::vector<std::string> entries = ListedEntries();
    const AccessibleWindow caption(Control(kCaptionLabel));
    const AccessibleWindow selected(Control(kSelectedLabel));
    ASSERT_TRUE(caption.Valid() && selected.Valid());
    EXPECT_EQ(caption.Name(CHILDID_SELF), "Current Map");
    EXPECT_EQ(selected.Name(CHILDID_SELF), entries[0]);
    EXPECT_EQ(caption.Role(CHILDID_SELF), ROLE_SYSTEM_STATICTEXT) << "a label is text, not a button";

    const NameChanges changes(m_app->Id());
    ASSERT_TRUE(changes.Hooked());
    ClickRow(2);
    ExpectLabelShows(kSelectedLabel, entries[2]);
    EXPECT_TRUE(changes.WaitFor(Control(kSelectedLabel))) << "the new name is announced";
    EXPECT_EQ(selected.Name(CHILDID_SELF), entries[2]) << "the name follows what the label shows";
    // The window texts are not what the labels show, and stay as they were.
    EXPECT_EQ(ControlText(Control(kCaptionLabel)), "Button2");
    EXPECT_EQ(ControlText(Control(kSelectedLabel)), entries[0]);
}

TEST_F(ScreenReader, HearsThePlaceholderOfAnEmptySetUp) {
    Launch();
    const AccessibleWindow list(Control(kMapList));
    ASSERT_TRUE(list.Valid());
    ASSERT_EQ(list.ChildCount(), 1);
    EXPECT_EQ(list.Name(1), "Press Settings!!");
}

}  // namespace
}  // namespace e2e
