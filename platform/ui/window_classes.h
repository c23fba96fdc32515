#pragma once
// The window classes a program registers: their procedures by name or atom.

#include <optional>

#include "ui/winuser.h"

namespace winplat::ui {

struct RegisteredClass {
  std::u16string name;
  WNDPROC procedure = nullptr;
  UINT style = 0;
  ATOM atom = 0;
  HCURSOR cursor = nullptr;  // set over the client area by the default procedure
};

// The class a name or an atom (MAKEINTATOM) stands for, when the program registered it.
std::optional<RegisteredClass> registered_class(LPCWSTR name_or_atom);

}  // namespace winplat::ui
