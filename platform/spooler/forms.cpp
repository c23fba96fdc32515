// Forms: the standard forms every printer offers and the forms users add, kept under the Forms key.

#include <cstring>
#include <optional>

#include "base/winplat.h"
#include "registry/registry.h"
#include "registry/user_rights.h"
#include "spooler/info_packer.h"
#include "spooler/printer_handles.h"
#include "spooler/registry_key.h"
#include "spooler/spooler_calls.h"
#include "spooler/standard_forms.h"
#include "spooler/store_paths.h"

using namespace winplat;
using namespace winplat::spooler;

namespace {

// A user's form as its Forms value keeps it, sizes in thousandths of a millimetre.
struct StoredForm {
  LONG width;
  LONG height;
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
  DWORD flags;
};
static_assert(sizeof(StoredForm) == 28 && offsetof(StoredForm, right) == 16 && offsetof(StoredForm, flags) == 24);

struct Form {
  std::u16string name;
  SIZEL size;
  RECTL imageable;
  DWORD flags;
};

std::vector<Form> all_forms() {
  std::vector<Form> forms;
  for (const auto& form : standard_forms()) {
    forms.push_back({form.name, {form.width, form.height}, {0, 0, form.width, form.height}, FORM_BUILTIN});
  }
  RegistryKey key;
  if (RegistryKey::open(Hive::local_machine, kFormsKey, &key) != ERROR_SUCCESS) return forms;
  for (const auto& value : key.values()) {
    if (value.value.type != REG_BINARY || value.value.data.size() != sizeof(StoredForm)) continue;
    StoredForm stored{};
    std::memcpy(&stored, value.value.data.data(), sizeof(stored));
    forms.push_back(
        {value.name, {stored.width, stored.height}, {stored.left, stored.top, stored.right, stored.bottom}, FORM_USER});
  }
  return forms;
}

std::optional<Form> find_form(std::u16string_view name) {
  for (auto& form : all_forms()) {
    if (equal_ignoring_case(form.name, name)) return form;
  }
  return std::nullopt;
}

void pack_form(const Form& form, InfoPacker& packer, std::size_t index) {
  packer.record(index, FORM_INFO_1W{form.flags, packer.text(form.name), form.size, form.imageable});
}

// Forms belong to the server: any printer handle, or a server handle, reaches them.
bool valid_handle(HANDLE handle) { return find_printer_handle(handle) != nullptr; }

}  // namespace

BOOL WINAPI EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (!spooler_answers()) return FALSE;
  if (!valid_handle(hPrinter)) return fail(ERROR_INVALID_HANDLE);
  if (!pcbNeeded || !pcReturned) return fail(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  if (Level != 1) return fail(ERROR_INVALID_LEVEL);
  const std::vector<Form> forms = all_forms();
  InfoPacker packer(pForm, cbBuf, sizeof(FORM_INFO_1W), forms.size());
  for (std::size_t index = 0; index < forms.size(); ++index) pack_form(forms[index], packer, index);
  if (!finish_packing(packer, pcbNeeded)) return FALSE;
  *pcReturned = static_cast<DWORD>(forms.size());
  return TRUE;
}

BOOL WINAPI GetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded) {
  if (!spooler_answers()) return FALSE;
  if (!valid_handle(hPrinter)) return fail(ERROR_INVALID_HANDLE);
  if (!pcbNeeded) return fail(ERROR_INVALID_PARAMETER);
  if (Level != 1) return fail(ERROR_INVALID_LEVEL);
  const auto form = pFormName ? find_form(pFormName) : std::nullopt;
  if (!form) return fail(ERROR_INVALID_FORM_NAME);
  InfoPacker packer(pForm, cbBuf, sizeof(FORM_INFO_1W), 1);
  pack_form(*form, packer, 0);
  return finish_packing(packer, pcbNeeded);
}

BOOL WINAPI AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm) {
  if (!spooler_answers()) return FALSE;
  if (!valid_handle(hPrinter)) return fail(ERROR_INVALID_HANDLE);
  if (Level != 1) return fail(ERROR_INVALID_LEVEL);
  if (!pForm) return fail(ERROR_INVALID_PARAMETER);
  if (!user_is_administrator()) return fail(ERROR_ACCESS_DENIED);
  const auto& info = *reinterpret_cast<const FORM_INFO_1W*>(pForm);
  if (!info.pName || !*info.pName) return fail(ERROR_INVALID_FORM_NAME);
  const RECTL& area = info.ImageableArea;
  if (info.Size.cx <= 0 || info.Size.cy <= 0 || area.left < 0 || area.top < 0 || area.right <= area.left ||
      area.bottom <= area.top || area.right > info.Size.cx || area.bottom > info.Size.cy) {
    return fail(ERROR_INVALID_FORM_SIZE);
  }
  const StoredForm stored{info.Size.cx, info.Size.cy, area.left, area.top, area.right, area.bottom, FORM_USER};
  const LONG result = write_transaction([&]() -> LONG {
    if (find_form(info.pName)) return ERROR_FILE_EXISTS;
    RegistryKey key;
    const LONG created = RegistryKey::create(Hive::local_machine, kFormsKey, &key);
    const auto* bytes = reinterpret_cast<const BYTE*>(&stored);
    return created == ERROR_SUCCESS ? key.set(info.pName, REG_BINARY, std::span(bytes, sizeof(stored))) : created;
  });
  return result == ERROR_SUCCESS ? TRUE : fail(result);
}

BOOL WINAPI DeleteFormW(HANDLE hPrinter, LPWSTR pFormName) {
  if (!spooler_answers()) return FALSE;
  if (!valid_handle(hPrinter)) return fail(ERROR_INVALID_HANDLE);
  if (!user_is_administrator()) return fail(ERROR_ACCESS_DENIED);
  const LONG result = write_transaction([&]() -> LONG {
    const auto form = pFormName ? find_form(pFormName) : std::nullopt;
    if (!form) return ERROR_INVALID_FORM_NAME;
    if (form->flags != FORM_USER) return ERROR_INVALID_PARAMETER;  // standard forms stay
    RegistryKey key;
    const LONG opened = RegistryKey::open(Hive::local_machine, kFormsKey, &key);
    return opened == ERROR_SUCCESS ? key.delete_value(form->name) : opened;
  });
  return result == ERROR_SUCCESS ? TRUE : fail(result);
}
