// Release of the temporary wrappers that FromHandle made. Temporary wrappers never release
// their handles, so dropping them only frees the C++ objects.
#include "afx/controls.h"
#include "afx/gdi.h"
#include "afx/temp_map.h"
#include "afx/wnd.h"

void AfxDeleteTempObjects() {
    AfxTempMap<CWnd>().clear();
    AfxTempMap<CMenu>().clear();
    AfxTempMap<CDC>().clear();
    AfxTempMap<CBitmap>().clear();
    AfxTempMap<CPalette>().clear();
    AfxTempMap<CGdiObject>().clear();
}
