// The whole framework layer in one include.
#pragma once
#include "afx/object.h"
#include "afx/cmd_target.h"
#include "afx/cstring.h"
#include "afx/file.h"
#include "afx/gdi.h"
#include "afx/wnd.h"
#include "afx/dialog.h"
#include "afx/controls.h"
#include "afx/app.h"
