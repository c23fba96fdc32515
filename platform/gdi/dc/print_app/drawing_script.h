#pragma once
// The drawing format of winplat-print: plain text, one drawing call a line, words separated by blanks,
// '#' starts a comment line. Numbers are decimal integers in the current mapping mode's logical units;
// colours are three numbers 0..255 (red green blue). The first page starts by itself.
//
//   page                                   ends the page and starts the next
//   mapmode text|lometric|himetric|loenglish|hienglish|twips
//   pen STYLE WIDTH R G B [CAP JOIN]       STYLE solid|dash|dot|dashdot|dashdotdot|null,
//                                          CAP round|square|flat, JOIN round|bevel|miter
//   brush solid R G B | brush hatch KIND R G B | brush null
//                                          KIND horizontal|vertical|fdiagonal|bdiagonal|cross|diagcross
//   font HEIGHT WEIGHT FACE...             HEIGHT as LOGFONT's (negative: em height)
//   textcolor R G B | bkcolor R G B | bkmode transparent|opaque
//   textalign left|center|right top|baseline|bottom
//   rop2 N                                 1 to 16 (R2_BLACK .. R2_WHITE)
//   fillmode alternate|winding
//   clip L T R B | clip none
//   moveto X Y | lineto X Y
//   polyline X Y X Y ... | polygon X Y X Y ... | bezier X Y X Y ...   (bezier: 1 + 3n points)
//   rectangle L T R B | ellipse L T R B | roundrect L T R B W H | arc L T R B X1 Y1 X2 Y2
//   beginpath | endpath | closefigure | strokepath | fillpath | strokeandfillpath
//   text X Y WORDS...
//   image X Y W H                          a built-in 16 x 16 colour image, stretched to W x H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/wingdi.h"

namespace winplat::print_app {

struct ScriptLine {
  int number = 0;  // in the source text, from 1
  std::vector<std::string> words;
};

class DrawingScript {
 public:
  // The script, or none with "line N: reason" in *error.
  static std::optional<DrawingScript> parse(std::string_view text, std::string* error);

  // Draws the lines on a device context inside a started page; false with the failing line in *error.
  bool play(HDC dc, std::string* error) const;

 private:
  std::vector<ScriptLine> lines_;
};

// The built-in sample page: lines, curves, fills, hatches, text and an image.
extern const char kSamplePage[];

}  // namespace winplat::print_app
