// The built-in sample page of winplat-print, in its own drawing format, in tenths of a millimetre.

#include "gdi/dc/print_app/drawing_script.h"

namespace winplat::print_app {

// Every y is negative because lometric's y grows upward from the top-left origin, so y -1100 lies
// 110 mm down the page. Width 0 pens draw one device pixel wide. The bezier gives 1 + 3 points.
// The polygon's five points are joined in star order, so winding fill mode also fills the inner
// pentagon that alternate mode would leave empty.
const char kSamplePage[] = R"(# Sample page
mapmode lometric
font -60 700 DejaVu Sans
textalign left top
bkmode transparent
text 100 -100 Sample page
font -35 400 DejaVu Sans
text 100 -200 Lines, curves, fills, hatches, text and an image.

# Lines in several pens
pen solid 0 0 0 0
moveto 100 -300
lineto 900 -300
pen dash 0 200 0 0
moveto 100 -340
lineto 900 -340
pen solid 20 0 0 200 square miter
polyline 100 -400 300 -480 500 -400 700 -480 900 -400

# Curves
pen solid 8 0 128 0 round round
bezier 100 -600 300 -500 500 -700 700 -600
arc 750 -520 950 -720 950 -620 750 -620

# Fills and hatches
pen solid 4 0 0 0
brush solid 255 200 0
rectangle 100 -800 300 -1000
brush hatch cross 0 0 255
ellipse 350 -800 550 -1000
brush hatch diagcross 200 0 0
roundrect 600 -800 800 -1000 60 60
fillmode winding
brush solid 120 120 255
polygon 900 -800 1000 -1000 850 -880 950 -880 800 -1000

# A path
beginpath
moveto 100 -1100
lineto 300 -1100
lineto 200 -1250
closefigure
endpath
brush hatch bdiagonal 0 128 0
strokeandfillpath

# An image
image 400 -1100 300 300
)";

}  // namespace winplat::print_app
