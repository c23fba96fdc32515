#pragma once
// Dialog templates as data: the dialog and each control with its id, class, style bits, text and place in
// dialog units. Read from the extended (DLGTEMPLATEEX) or the classic (DLGTEMPLATE) binary form.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/winuser.h"

namespace winplat::ui {

struct ControlTemplate {
  int id = 0;
  std::u16string class_name;
  std::u16string text;
  WORD text_ordinal = 0;  // a resource number instead of a text (icons and bitmaps of statics)
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD help_id = 0;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::u16string caption;
  std::u16string font;
  WORD point_size = 0;
  WORD font_weight = 400;  // FW_NORMAL; an extended template names its own
  BYTE font_italic = 0;
  BYTE font_charset = 1;   // DEFAULT_CHARSET
  std::vector<ControlTemplate> controls;
};

// Null when the bytes are not a well-formed template within `size` bytes.
std::optional<DialogTemplate> read_dialog_template(const void* data, std::size_t size);

// Dialog units to pixels for the dialog font's average character cell.
RECT dialog_units_to_pixels(short x, short y, short cx, short cy);

}  // namespace winplat::ui
