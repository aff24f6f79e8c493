// The process's GDI and USER object counts.
#pragma once

// GetGuiResources when the system counts (Windows). Wine's GetGuiResources reports 0, so there
// the live handles of the process's handle tables are counted instead: GDI objects by
// GetObjectType, USER objects as the process's windows and menus.
int CountGdiObjects();
int CountUserObjects();
