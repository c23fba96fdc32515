#pragma once
// What the option combos share when they draw an item: the text colours by item state, the text origin
// and the small masked pictures (default marker, media icons, loaded marker).

#include "base/wintypes.h"
#include "gdi/wingdi.h"
#include "ui/winuser.h"

struct ComboItemColors {
  int text;        // system colour index
  int background;  // system colour index
};

// The option combo's colours: the selected item is highlighted, a disabled one grey (on a light 3-D
// background while the job ticket decides what the control offers).
ComboItemColors OwnComboItemColors(UINT itemState, BOOL ticketDependent);
// The media combos grey their text while the ticket they depend on is not available.
ComboItemColors MediaComboItemColors(UINT itemState, BOOL ticketDependent, BOOL ticketAvailable);

// Where the item text starts: after the room for the marker drawn before it.
int ComboTextLeft(HDC dc);
int ComboTextHeight(HDC dc);

// Draws the item text opaquely over the item rectangle from x, vertically centred, in the given colours;
// the DC's previous text colour is restored.
void DrawComboItemText(const DRAWITEMSTRUCT& draw, int x, const WCHAR* text, ComboItemColors colors);

// Draws the top-left width x height part of a picture through its mask (the mask's white pixels keep the
// background, its black ones show the image) with three blits: image SRCINVERT, mask SRCAND, image
// SRCINVERT. Image id 0 draws the mask alone; a missing bitmap leaves the picture out.
void DrawMaskedPicture(HDC dc, HINSTANCE resources, UINT imageId, UINT maskId, int x, int y, int width, int height);
