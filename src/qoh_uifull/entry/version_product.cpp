#include "entry/version_product.h"

#include <algorithm>
#include <array>

#include "base/modules.h"
#include "entry/module_paths.h"
#include "settings/debug_trace.h"
#include "settings/registry_operations.h"
#include "ui/afxwin.h"

namespace {

// The product-information DLL's export: a text by number into a buffer of 300 characters.
using ProductTextFn = int(WINAPI*)(int number, WCHAR* buffer);
constexpr int kProductNameText = 1;
constexpr int kProductVersionText = 2;
constexpr int kPrinterDataOnly = 1;

std::u16string ProductText(const CString& modulePath) {
  const HMODULE module = LoadLibraryW(modulePath);
  if (module == nullptr) return {};
  std::u16string product;
  if (const auto getString = reinterpret_cast<ProductTextFn>(GetProcAddress(module, "GetString"))) {
    std::array<WCHAR, kProductTextCapacity> name{};
    std::array<WCHAR, kProductTextCapacity> version{};
    getString(kProductNameText, name.data());
    getString(kProductVersionText, version.data());
    name.back() = u'\0';
    version.back() = u'\0';
    product = std::u16string(name.data()) + u" " + version.data();
  }
  FreeLibrary(module);
  return product;
}

}  // namespace

DLLEXPORT void GetVersionAndProduct(HANDLE printer, WCHAR product[kProductTextCapacity],
                                    WCHAR host[kHostTextCapacity]) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  DebugTrace("----->GetVersionAndProduct call");
  if (product == nullptr || host == nullptr) return;
  product[0] = u'\0';
  CString modulePath;
  if (!GetDriverModulePath(modulePath, kProductInfoModule)) return;
  const std::u16string text = ProductText(modulePath);
  const std::size_t length = std::min<std::size_t>(text.size(), kProductTextCapacity - 1);
  std::copy_n(text.data(), length, product);
  product[length] = u'\0';
  std::fill_n(host, kHostTextCapacity, u'\0');
  CRegistryOperations store(printer);
  store.ReadPrinterHost(host, kPrinterDataOnly);
  host[kHostTextCapacity - 1] = u'\0';
}
