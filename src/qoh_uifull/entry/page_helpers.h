#pragma once
// The two drawing and control helpers of the pages: a bitmap drawn with one colour left out, and a control
// hidden, enabled or disabled by a state.

#include "ui/afxwin.h"

// Draws the bitmap at (x, y) of the target; pixels of the transparent colour leave the target as it was.
// Every object it makes is gone again when it returns.
void DrawTransparentBitmap(HDC target, HBITMAP bitmap, short x, short y, COLORREF transparent);

// Nothing for a null control; state 0 hides it, state 1 enables or disables it by `enable`, any other
// state enables it.
void HideOrEnableControl(CWnd* control, int state, BOOL enable);
