// How many GDI and USER objects the process holds, for leak checks.
#pragma once

// GetGuiResources where the system counts (Windows). Wine's GetGuiResources reports 0, so there
// the live handle values are counted instead: GDI objects by GetObjectType, USER objects as the
// process's windows and menus.
int CountGdiObjects();
int CountUserObjects();
