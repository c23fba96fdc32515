// Window classes registered by the program: a name (compared without case) or atom and a procedure.

#include "ui/window_classes.h"

#include <mutex>
#include <vector>

#include "base/winplat.h"
#include "ui/window_tree.h"

namespace winplat::ui {
namespace {

struct ClassTable {
  std::mutex lock;
  std::vector<RegisteredClass> classes;
  ATOM next_atom = 0xC100;
};

ClassTable& classes() {
  static ClassTable table;
  return table;
}

bool matches(const RegisteredClass& entry, LPCWSTR name_or_atom) {
  if (IS_INTRESOURCE(name_or_atom)) return entry.atom == LOWORD(reinterpret_cast<ULONG_PTR>(name_or_atom));
  return equal_ignoring_case(entry.name, name_or_atom);
}

}  // namespace

std::optional<RegisteredClass> registered_class(LPCWSTR name_or_atom) {
  if (!name_or_atom) return std::nullopt;
  ClassTable& table = classes();
  std::lock_guard<std::mutex> guard(table.lock);
  for (const RegisteredClass& entry : table.classes) {
    if (matches(entry, name_or_atom)) return entry;
  }
  return std::nullopt;
}

}  // namespace winplat::ui

using namespace winplat::ui;

ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
  if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName) ||
      !lpWndClass->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The kit's own controls keep their names.
  if (kind_of_class(lpWndClass->lpszClassName) != Kind::custom || registered_class(lpWndClass->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  ClassTable& table = classes();
  std::lock_guard<std::mutex> guard(table.lock);
  const ATOM atom = table.next_atom++;
  table.classes.push_back(
      {lpWndClass->lpszClassName, lpWndClass->lpfnWndProc, lpWndClass->style, atom, lpWndClass->hCursor});
  return atom;
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
  ClassTable& table = classes();
  std::lock_guard<std::mutex> guard(table.lock);
  const auto before = table.classes.size();
  std::erase_if(table.classes, [lpClassName](const RegisteredClass& entry) { return matches(entry, lpClassName); });
  if (table.classes.size() == before) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  return TRUE;
}
