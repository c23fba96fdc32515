// DIALOG and DIALOGEX: the dialog's statements and its controls. Every control gets WS_CHILD | WS_VISIBLE
// and the documented default style of its statement; a style list ORs into that, and NOT takes styles out.

#include "expression.h"
#include "parser.h"
#include "base/winplat.h"

#include "base/resource_format.h"

namespace rc {
namespace {

constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_CAPTION = 0x00C00000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_SYSMENU = 0x00080000;
constexpr std::uint32_t WS_GROUP = 0x00020000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t DS_SETFONT = 0x40;
constexpr std::uint32_t SS_LEFT = 0;
constexpr std::uint32_t SS_RIGHT = 2;
constexpr std::uint32_t SS_CENTER = 1;
constexpr std::uint32_t BS_PUSHBUTTON = 0;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 1;
constexpr std::uint32_t BS_CHECKBOX = 2;
constexpr std::uint32_t BS_AUTOCHECKBOX = 3;
constexpr std::uint32_t BS_RADIOBUTTON = 4;
constexpr std::uint32_t BS_3STATE = 5;
constexpr std::uint32_t BS_AUTO3STATE = 6;
constexpr std::uint32_t BS_GROUPBOX = 7;
constexpr std::uint32_t BS_AUTORADIOBUTTON = 9;
constexpr std::uint32_t ES_LEFT = 0;
constexpr std::uint32_t CBS_SIMPLE = 1;
constexpr std::uint32_t LBS_NOTIFY = 1;
constexpr std::uint32_t SBS_HORZ = 0;
constexpr std::uint32_t SS_ICON = 3;

namespace atoms = winplat::rsrc;

struct ControlKind {
  std::string_view keyword;
  std::uint16_t atom;
  std::uint32_t style;
  enum class Form { text, no_text, icon } form;
};

constexpr ControlKind kControlKinds[] = {
    {"LTEXT", atoms::kStaticAtom, SS_LEFT | WS_GROUP, ControlKind::Form::text},
    {"RTEXT", atoms::kStaticAtom, SS_RIGHT | WS_GROUP, ControlKind::Form::text},
    {"CTEXT", atoms::kStaticAtom, SS_CENTER | WS_GROUP, ControlKind::Form::text},
    {"PUSHBUTTON", atoms::kButtonAtom, BS_PUSHBUTTON | WS_TABSTOP, ControlKind::Form::text},
    {"DEFPUSHBUTTON", atoms::kButtonAtom, BS_DEFPUSHBUTTON | WS_TABSTOP, ControlKind::Form::text},
    {"CHECKBOX", atoms::kButtonAtom, BS_CHECKBOX | WS_TABSTOP, ControlKind::Form::text},
    {"AUTOCHECKBOX", atoms::kButtonAtom, BS_AUTOCHECKBOX | WS_TABSTOP, ControlKind::Form::text},
    {"RADIOBUTTON", atoms::kButtonAtom, BS_RADIOBUTTON | WS_TABSTOP, ControlKind::Form::text},
    {"STATE3", atoms::kButtonAtom, BS_3STATE | WS_TABSTOP, ControlKind::Form::text},
    {"AUTO3STATE", atoms::kButtonAtom, BS_AUTO3STATE | WS_TABSTOP, ControlKind::Form::text},
    {"GROUPBOX", atoms::kButtonAtom, BS_GROUPBOX, ControlKind::Form::text},
    {"AUTORADIOBUTTON", atoms::kButtonAtom, BS_AUTORADIOBUTTON | WS_TABSTOP, ControlKind::Form::text},
    {"EDITTEXT", atoms::kEditAtom, ES_LEFT | WS_BORDER | WS_TABSTOP, ControlKind::Form::no_text},
    {"COMBOBOX", atoms::kComboBoxAtom, CBS_SIMPLE | WS_TABSTOP, ControlKind::Form::no_text},
    {"LISTBOX", atoms::kListBoxAtom, LBS_NOTIFY | WS_BORDER, ControlKind::Form::no_text},
    {"SCROLLBAR", atoms::kScrollBarAtom, SBS_HORZ, ControlKind::Form::no_text},
    {"ICON", atoms::kStaticAtom, SS_ICON, ControlKind::Form::icon},
};

// Class names of CONTROL statements that have a predefined atom, written either way.
struct ClassAtom {
  std::string_view name;
  std::uint16_t atom;
};
constexpr ClassAtom kClassAtoms[] = {
    {"BUTTON", atoms::kButtonAtom},       {"EDIT", atoms::kEditAtom},         {"STATIC", atoms::kStaticAtom},
    {"LISTBOX", atoms::kListBoxAtom},     {"SCROLLBAR", atoms::kScrollBarAtom}, {"COMBOBOX", atoms::kComboBoxAtom},
};

TextOrOrdinal ordinal(std::uint16_t value) { return {true, value, {}}; }

}  // namespace

Dialog Parser::dialog(bool extended, std::uint16_t& language) {
  Dialog dialog;
  dialog.x = coordinate("the dialog's x");
  expect(",", "after x");
  dialog.y = coordinate("the dialog's y");
  expect(",", "after y");
  dialog.cx = coordinate("the dialog's width");
  expect(",", "after the width");
  dialog.cy = coordinate("the dialog's height");
  if (extended && accept(",")) dialog.help_id = dword("a help id");

  bool style_given = false;
  while (!tokens_.peek().is_punct("{")) {
    const Token statement = tokens_.next();
    if (statement.is_keyword("STYLE")) {
      dialog.style = style(0);
      style_given = true;
    } else if (statement.is_keyword("EXSTYLE")) {
      dialog.ex_style = dword("an extended style");
    } else if (statement.is_keyword("CAPTION")) {
      dialog.caption = string("a quoted caption");
    } else if (statement.is_keyword("FONT")) {
      dialog.font = font(extended);
    } else if (statement.is_keyword("CLASS")) {
      dialog.window_class = text_or_ordinal("a class");
    } else if (statement.is_keyword("MENU")) {
      dialog.menu = text_or_ordinal("a menu");
    } else if (statement.is_keyword("LANGUAGE")) {
      language = language_statement();
    } else if (statement.is_keyword("CHARACTERISTICS") || statement.is_keyword("VERSION")) {
      number("a number");
    } else {
      fail(statement, "expected a dialog statement or '{', found " + describe(statement));
    }
  }
  if (!style_given) dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU | (dialog.caption.empty() ? 0 : WS_CAPTION);
  // The template carries font fields exactly when DS_SETFONT is set.
  dialog.style = dialog.font ? dialog.style | DS_SETFONT : dialog.style & ~DS_SETFONT;

  expect("{", "to open the controls");
  while (!accept("}")) {
    if (dialog.controls.size() == 0xFFFF) fail(tokens_.peek(), "too many controls");
    dialog.controls.push_back(control(tokens_.next(), extended));
  }
  return dialog;
}

// FONT pointsize, "typeface" [, weight [, italic [, charset]]] (the last three in DIALOGEX only).
DialogFont Parser::font(bool extended) {
  DialogFont font;
  font.point_size = id_number("a point size");
  expect(",", "after the point size");
  font.face = string("a quoted typeface");
  if (extended && accept(",")) {
    font.weight = id_number("a font weight");
    if (accept(",")) font.italic = static_cast<std::uint8_t>(id_number("the italic flag") != 0);
    if (accept(",")) font.charset = static_cast<std::uint8_t>(id_number("a character set"));
  }
  return font;
}

Control Parser::control(const Token& keyword, bool extended) {
  if (keyword.is_keyword("CONTROL")) return generic_control(extended);
  const ControlKind* kind = nullptr;
  for (const ControlKind& candidate : kControlKinds) {
    if (keyword.is_keyword(candidate.keyword)) kind = &candidate;
  }
  if (!kind) fail(keyword, "expected a control statement or '}', found " + describe(keyword));

  Control control;
  control.window_class = ordinal(kind->atom);
  control.style = WS_CHILD | WS_VISIBLE | kind->style;
  if (kind->form != ControlKind::Form::no_text) {
    control.text = text_or_ordinal("the control's text");
    expect(",", "after the control's text");
  }
  control.id = dword("a control id");
  expect(",", "after the control id");
  control.x = coordinate("the control's x");
  expect(",", "after x");
  control.y = coordinate("the control's y");
  if (kind->form == ControlKind::Form::icon && !accept(",")) return control;
  if (kind->form != ControlKind::Form::icon) expect(",", "after y");
  control.cx = coordinate("the control's width");
  expect(",", "after the width");
  control.cy = coordinate("the control's height");
  control_tail(control, extended);
  return control;
}

// CONTROL text, id, class, style, x, y, width, height [, extended style [, help id]]
Control Parser::generic_control(bool extended) {
  Control control;
  control.text = text_or_ordinal("the control's text");
  expect(",", "after the control's text");
  control.id = dword("a control id");
  expect(",", "after the control id");
  const Token class_token = tokens_.next();
  if (class_token.kind == Token::Kind::string) {
    control.window_class.text = class_token.string;
  } else if (class_token.kind != Token::Kind::identifier) {
    fail(class_token, "expected a control class, found " + describe(class_token));
  }
  for (const ClassAtom& known : kClassAtoms) {
    const bool named = class_token.kind == Token::Kind::string
                           ? winplat::fold_case(class_token.string) == winplat::from_utf8(known.name)
                           : class_token.is_keyword(known.name);
    if (named) control.window_class = ordinal(known.atom);
  }
  if (class_token.kind == Token::Kind::identifier && !control.window_class.is_ordinal) {
    fail(class_token, "unknown control class '" + class_token.text + "'; write other classes in quotes");
  }
  expect(",", "after the control class");
  control.style = style(WS_CHILD | WS_VISIBLE);
  expect(",", "after the control style");
  control.x = coordinate("the control's x");
  expect(",", "after x");
  control.y = coordinate("the control's y");
  expect(",", "after y");
  control.cx = coordinate("the control's width");
  expect(",", "after the width");
  control.cy = coordinate("the control's height");
  if (accept(",")) control.ex_style = dword("an extended style");
  if (extended && accept(",")) control.help_id = dword("a help id");
  if (tokens_.peek().is_punct("{")) fail(tokens_.peek(), "control data blocks are not supported");
  return control;
}

// [, style [, extended style [, help id]]] after a control's size.
void Parser::control_tail(Control& control, bool extended) {
  if (accept(",")) {
    control.style = style(control.style);
    if (accept(",")) {
      control.ex_style = dword("an extended style");
      if (extended && accept(",")) control.help_id = dword("a help id");
    }
  }
  if (tokens_.peek().is_punct("{")) fail(tokens_.peek(), "control data blocks are not supported");
}

std::uint32_t Parser::style(std::uint32_t initial) {
  std::uint32_t value = initial;
  do {
    const bool remove = tokens_.peek().is_keyword("NOT");
    if (remove) tokens_.next();
    if (!starts_expression(tokens_.peek()) && tokens_.peek().kind != Token::Kind::identifier) {
      fail(tokens_.peek(), "expected a style, found " + describe(tokens_.peek()));
    }
    const auto bits = static_cast<std::uint32_t>(evaluate_below_or(tokens_).number);
    value = remove ? value & ~bits : value | bits;
  } while (accept("|"));
  return value;
}

TextOrOrdinal Parser::text_or_ordinal(const char* what) {
  const Token& token = tokens_.peek();
  if (token.kind == Token::Kind::string) return {false, 0, tokens_.next().string};
  if (starts_expression(token)) return ordinal(id_number(what));
  if (token.kind == Token::Kind::identifier) return {false, 0, winplat::fold_case(winplat::from_utf8(tokens_.next().text))};
  fail(token, std::string("expected ") + what + ", found " + describe(token));
}

}  // namespace rc
