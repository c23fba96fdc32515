// Dialogs as the documented DLGTEMPLATEEX: the fixed head, menu, class, title and (with DS_SETFONT) the
// font, then every control as a DWORD-aligned DLGITEMTEMPLATEEX.

#include "base/resource_format.h"
#include "byte_buffer.h"
#include "writers.h"

namespace rc {
namespace {

constexpr std::uint32_t DS_SETFONT = 0x40;

// sz_Or_Ord: 0x0000 for none, 0xFFFF and an ordinal, or a zero-terminated UTF-16 string.
void text_or_ordinal(ByteBuffer& out, const TextOrOrdinal& field) {
  if (field.is_ordinal) {
    out.u16(0xFFFF);
    out.u16(field.ordinal);
  } else {
    out.utf16(field.text, true);
  }
}

void control(ByteBuffer& out, const Control& item) {
  out.align(4);
  const winplat::rsrc::DialogItemTemplateExHead head{item.help_id, item.ex_style, item.style, item.x,
                                                     item.y,       item.cx,       item.cy,    item.id};
  out.bytes(&head, sizeof head);
  text_or_ordinal(out, item.window_class);
  text_or_ordinal(out, item.text);
  out.u16(0);  // no creation data
}

}  // namespace

std::vector<std::uint8_t> write_dialog(const Dialog& dialog) {
  ByteBuffer out;
  // dlgVer 1 and signature 0xFFFF mark the extended template.
  const winplat::rsrc::DialogTemplateExHead head{1,         0xFFFF,   dialog.help_id, dialog.ex_style,
                                                 dialog.style, static_cast<std::uint16_t>(dialog.controls.size()),
                                                 dialog.x,  dialog.y, dialog.cx,      dialog.cy};
  out.bytes(&head, sizeof head);
  text_or_ordinal(out, dialog.menu);
  text_or_ordinal(out, dialog.window_class);
  out.utf16(dialog.caption, true);
  if (dialog.style & DS_SETFONT) {
    out.u16(dialog.font->point_size);
    out.u16(dialog.font->weight);
    out.u8(dialog.font->italic);
    out.u8(dialog.font->charset);
    out.utf16(dialog.font->face, true);
  }
  for (const Control& item : dialog.controls) control(out, item);
  return out.take();
}

}  // namespace rc
