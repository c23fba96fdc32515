/*
 * Reads and writes class registrations under HKEY_CLASSES_ROOT in the current registry store.
 * Lookups go through default_text, which opens a key path under the root and returns its default
 * REG_SZ value. A missing store, key or value, or a value of another type, reads as nothing.
 * write_registration writes the six values of a ProgID and its CLSID key inside one database write
 * call. remove_registration deletes both trees, finding the CLSID through the ProgID before that
 * key is gone.
 */
#include "com/class_registry.h"

#include <cstring>
#include <memory>
#include <span>

#include "registry/registry.h"
#include "registry/store.h"

namespace winplat::com {
namespace {

using registry::Hive;
using registry::KeyId;
using registry::Store;

constexpr KeyId kClassesRoot = Store::hive_key(Hive::classes_root);

// Null when no current store can be had, and every caller then gives up quietly.
std::shared_ptr<Store> store() {
  std::shared_ptr<Store> current;
  return Store::current(&current) == ERROR_SUCCESS ? current : nullptr;
}

// A programmatic id names one key right under the root.
bool usable_prog_id(std::u16string_view prog_id) {
  // An empty id, or one with a backslash that would address a subkey, is refused.
  return !prog_id.empty() && prog_id.find(u'\\') == std::u16string_view::npos;
}

std::optional<std::u16string> default_text(std::u16string_view path) {
  const auto classes = store();
  KeyId key = 0;
  registry::Value value;
  if (!classes || classes->open_key(kClassesRoot, path, &key) != ERROR_SUCCESS ||
      classes->get_value(key, u"", &value) != ERROR_SUCCESS || value.type != REG_SZ)
    return std::nullopt;
  // The value's bytes become UTF-16 units, dropping an odd last byte. The terminator that set_text
  // stores is trimmed off, along with any further trailing nulls.
  std::u16string text(value.data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), value.data.data(), text.size() * sizeof(char16_t));
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

LONG set_text(Store& classes, std::u16string_view path, std::u16string_view name,
                      std::u16string_view text) {
  KeyId key = 0;
  bool created = false;
  if (const LONG result = classes.create_key(kClassesRoot, path, &key, &created); result != ERROR_SUCCESS)
    return result;
  const std::u16string stored(text);
  const auto* bytes = reinterpret_cast<const BYTE*>(stored.c_str());
  // The stored size includes the terminator, so "Both" with its 4 characters is stored as 10
  // bytes.
  return classes.set_value(key, name, REG_SZ, std::span(bytes, (stored.size() + 1) * sizeof(char16_t)));
}

}  // namespace

std::u16string clsid_text(REFCLSID clsid) {
  // 38 characters of braced GUID plus the terminator.
  WCHAR text[39];
  StringFromGUID2(clsid, text, 39);
  return text;
}

std::optional<CLSID> registered_class_id(std::u16string_view prog_id) {
  if (!usable_prog_id(prog_id)) return std::nullopt;
  const auto text = default_text(std::u16string(prog_id) + u"\\CLSID");
  CLSID clsid;
  if (!text || FAILED(CLSIDFromString(text->c_str(), &clsid))) return std::nullopt;
  return clsid;
}

std::optional<std::u16string> inproc_server(REFCLSID clsid) {
  return default_text(u"CLSID\\" + clsid_text(clsid) + u"\\InprocServer32");
}

bool write_registration(const SystemClass& entry, std::u16string_view server_path) {
  const auto classes = store();
  if (!classes) return false;
  const std::u16string prog_id = entry.prog_id;
  const std::u16string clsid = clsid_text(entry.clsid);
  const std::u16string class_key = u"CLSID\\" + clsid;
  // The first refused write ends the lambda, and its code becomes the result of the whole write.
  const LONG result = classes->database().write([&]() -> LONG {
    const struct {
      std::u16string path;
      const char16_t* name;
      std::u16string_view text;
    } values[] = {
        {prog_id, u"", entry.description},
        {prog_id + u"\\CLSID", u"", clsid},
        {class_key, u"", entry.description},
        {class_key + u"\\ProgID", u"", prog_id},
        {class_key + u"\\InprocServer32", u"", server_path},
        {class_key + u"\\InprocServer32", u"ThreadingModel", u"Both"},
    };
    for (const auto& value : values) {
      if (const LONG written = set_text(*classes, value.path, value.name, value.text);
          written != ERROR_SUCCESS)
        return written;
    }
    return ERROR_SUCCESS;
  });
  return result == ERROR_SUCCESS;
}

void remove_registration(std::u16string_view prog_id) {
  if (!usable_prog_id(prog_id)) return;
  const auto classes = store();
  if (!classes) return;
  // The class id is read before the ProgID key is deleted, since that key's CLSID subkey is what
  // names the class key. With no id, the empty path is skipped.
  const auto clsid = registered_class_id(prog_id);
  for (const std::u16string& path :
       {std::u16string(prog_id), clsid ? u"CLSID\\" + clsid_text(*clsid) : std::u16string()}) {
    KeyId key = 0;
    if (!path.empty() && classes->open_key(kClassesRoot, path, &key) == ERROR_SUCCESS)
      classes->delete_tree(key, false);
  }
}

}  // namespace winplat::com
