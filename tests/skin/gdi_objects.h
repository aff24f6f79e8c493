// How many GDI objects the process holds, for leak checks.
#pragma once

// GetGuiResources where the system implements it; under Wine, whose GetGuiResources is a stub
// that returns 0, the used entries of the process's GDI handle table. -1 when neither works.
int CountGdiObjects();
