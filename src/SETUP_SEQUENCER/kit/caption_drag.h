#pragma once
// The kit-styled dialogs have no caption: a left press inside their title band moves the window as a press
// on a caption would.

#include "ui/afxwin.h"

// Starts moving the window when the point (client coordinates) lies inside the band; true when it did.
bool StartCaptionDrag(CWnd& window, const RECT& band, POINT point);
