// Reading dialog templates from their documented binary layouts.

#include "ui/dialog_template.h"

#include <cstring>

#include "base/resource_format.h"

namespace winplat::ui {
namespace {

// Average character cell of the dialog font, in pixels: a dialog unit is a quarter of its width and an
// eighth of its height.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

class Reader {
 public:
  Reader(const void* data, std::size_t size) : bytes_(static_cast<const std::uint8_t*>(data)), size_(size) {}

  template <class T>
  bool read(T& out) {
    if (size_ - at_ < sizeof(T) || at_ > size_) return false;
    std::memcpy(&out, bytes_ + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }

  bool text(std::u16string& out) {
    out.clear();
    for (;;) {
      WCHAR c = 0;
      if (!read(c)) return false;
      if (c == 0) return true;
      out += c;
    }
  }

  // sz_Or_Ord: none, an ordinal after 0xFFFF, or a text.
  bool text_or_ordinal(std::u16string& text, WORD& ordinal) {
    WORD first = 0;
    const std::size_t start = at_;
    if (!read(first)) return false;
    if (first == 0xFFFF) return read(ordinal);
    if (first == 0) return true;
    at_ = start;
    return this->text(text);
  }

  void align(std::size_t to) { at_ = (at_ + to - 1) / to * to; }
  bool skip(std::size_t count) {
    if (size_ - at_ < count) return false;
    at_ += count;
    return true;
  }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::u16string class_of_ordinal(WORD ordinal) {
  switch (ordinal) {
    case 0x80:
      return u"Button";
    case 0x81:
      return u"Edit";
    case 0x82:
      return u"Static";
    case 0x83:
      return u"ListBox";
    case 0x84:
      return u"ScrollBar";
    case 0x85:
      return u"ComboBox";
    default:
      return u"";
  }
}

bool read_control(Reader& in, bool extended, ControlTemplate& control) {
  in.align(4);
  if (extended) {
    rsrc::DialogItemTemplateExHead head{};
    if (!in.read(head)) return false;
    control = {static_cast<int>(head.id), {}, {}, 0, head.style, head.exStyle, head.x, head.y, head.cx, head.cy,
               head.helpID};
  } else {
    DWORD style = 0, ex_style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    if (!in.read(style) || !in.read(ex_style) || !in.read(x) || !in.read(y) || !in.read(cx) || !in.read(cy) ||
        !in.read(id)) {
      return false;
    }
    control = {static_cast<SHORT>(id), {}, {}, 0, style, ex_style, x, y, cx, cy, 0};
  }
  WORD class_ordinal = 0;
  if (!in.text_or_ordinal(control.class_name, class_ordinal)) return false;
  if (class_ordinal) control.class_name = class_of_ordinal(class_ordinal);
  if (!in.text_or_ordinal(control.text, control.text_ordinal)) return false;
  WORD extra = 0;
  return in.read(extra) && in.skip(extra);
}

}  // namespace

std::optional<DialogTemplate> read_dialog_template(const void* data, std::size_t size) {
  if (!data) return std::nullopt;
  Reader in(data, size);
  DialogTemplate dialog;
  WORD count = 0;
  WORD version[2] = {};
  Reader probe(data, size);
  if (!probe.read(version)) return std::nullopt;
  const bool extended = version[0] == 1 && version[1] == 0xFFFF;
  if (extended) {
    rsrc::DialogTemplateExHead head{};
    if (!in.read(head)) return std::nullopt;
    dialog.style = head.style;
    dialog.ex_style = head.exStyle;
    count = head.cDlgItems;
    dialog.x = head.x;
    dialog.y = head.y;
    dialog.cx = head.cx;
    dialog.cy = head.cy;
  } else {
    DLGTEMPLATE head{};
    if (!in.read(head)) return std::nullopt;
    dialog.style = head.style;
    dialog.ex_style = head.dwExtendedStyle;
    count = head.cdit;
    dialog.x = head.x;
    dialog.y = head.y;
    dialog.cx = head.cx;
    dialog.cy = head.cy;
  }
  std::u16string menu, window_class;
  WORD menu_ordinal = 0, class_ordinal = 0;
  if (!in.text_or_ordinal(menu, menu_ordinal) || !in.text_or_ordinal(window_class, class_ordinal) ||
      !in.text(dialog.caption)) {
    return std::nullopt;
  }
  if (dialog.style & DS_SETFONT) {
    if (!in.read(dialog.point_size)) return std::nullopt;
    if (extended && !(in.read(dialog.font_weight) && in.read(dialog.font_italic) && in.read(dialog.font_charset)))
      return std::nullopt;
    if (!in.text(dialog.font)) return std::nullopt;
  }
  dialog.controls.resize(count);
  for (ControlTemplate& control : dialog.controls) {
    if (!read_control(in, extended, control)) return std::nullopt;
  }
  return dialog;
}

RECT dialog_units_to_pixels(short x, short y, short cx, short cy) {
  const LONG left = x * kBaseUnitX / 4;
  const LONG top = y * kBaseUnitY / 8;
  return {left, top, left + cx * kBaseUnitX / 4, top + cy * kBaseUnitY / 8};
}

}  // namespace winplat::ui
