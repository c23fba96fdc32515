// Window properties: names compare without case, atoms by number.

#include <string>

#include "base/winplat.h"
#include "ui/window_tree.h"

using namespace winplat::ui;

namespace {

std::u16string property_key(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) {
    const std::string number = std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    return u"#" + std::u16string(number.begin(), number.end());
  }
  return winplat::fold_case(std::u16string_view(name));
}

}  // namespace

BOOL WINAPI SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData) {
  const auto window = find_window(hWnd);
  if (!window || !lpString) {
    SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  window->properties[property_key(lpString)] = hData;
  return TRUE;
}

HANDLE WINAPI GetPropW(HWND hWnd, LPCWSTR lpString) {
  const auto window = find_window(hWnd);
  if (!window || !lpString) return nullptr;
  const auto found = window->properties.find(property_key(lpString));
  return found == window->properties.end() ? nullptr : found->second;
}

HANDLE WINAPI RemovePropW(HWND hWnd, LPCWSTR lpString) {
  const auto window = find_window(hWnd);
  if (!window || !lpString) return nullptr;
  const auto found = window->properties.find(property_key(lpString));
  if (found == window->properties.end()) return nullptr;
  const HANDLE data = found->second;
  window->properties.erase(found);
  return data;
}
