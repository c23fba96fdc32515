/*
 * Kit errors keep their texts as given, with null texts made empty, plus an ANSI copy of the
 * source and a function name cut to kMaxFunctionName. message reads the error's number from its
 * resource module's string table. Only when that module is the kit's GDI library does it fall back
 * to the built-in table. The base handler writes errors and messages to the debug output.
 */
#include "cad/ht_error.h"

#include <algorithm>
#include <string_view>

#include "base/modules.h"
#include "base/resources.h"
#include "base/trace.h"
#include "base/winplat.h"

namespace {

// The kit's own message texts: the stand-in's GDI library carries no string table, so they live here.
struct KitMessage {
  int number;
  std::u16string_view text;
};
// Searched in order; a number not listed gives an empty text.
constexpr KitMessage kKitMessages[] = {
    {150, u"The plot driver could not draw an image."},
};

std::u16string kit_message(int number) {
  const auto* entry = std::find_if(std::begin(kKitMessages), std::end(kKitMessages),
                                   [&](const KitMessage& m) { return m.number == number; });
  return entry == std::end(kKitMessages) ? std::u16string() : std::u16string(entry->text);
}

void trace(const std::u16string& line) { OutputDebugStringW(line.c_str()); }

}  // namespace

HT_Error::HT_Error(int severity, HINSTANCE resources, int message_number, const char16_t* source,
                   const char* function, const char* version)
    : severity_(severity),
      resources_(resources),
      message_number_(message_number),
      source_(source ? source : u""),
      source_ansi_(winplat::to_cp1252(source_)),
      function_(std::string(function ? function : "").substr(0, kMaxFunctionName)),
      version_(version ? version : "") {}

HT_Error::~HT_Error() = default;

std::u16string HT_Error::message() const {
  // A negative number gives empty text at once, without reaching the UINT cast below.
  if (message_number_ < 0) return {};
  std::u16string text = loadGDIPrnStringResource(resources_, static_cast<UINT>(message_number_));
  // The fallback applies only when the string table gave nothing and the module is the kit's own;
  // a null module never matches.
  if (text.empty() && resources_ != nullptr && resources_ == GetGDIResourceHandle())
    text = kit_message(message_number_);
  return text;
}

HT_Exception::~HT_Exception() = default;

HT_Error_Handler::~HT_Error_Handler() = default;

void HT_Error_Handler::handle(const HT_Error& error) {
  trace(u"kit error " + winplat::from_utf8(std::to_string(error.message_number())) + u" in " +
        winplat::from_utf8(error.function()) + u": " + error.message());
}

void HT_Error_Handler::message(const char16_t* text, const char16_t* title, UINT) {
  trace(std::u16string(title ? title : u"") + u": " + (text ? text : u""));
}

HINSTANCE GetGDIResourceHandle() {
  HMODULE module = nullptr;
  // FROM_ADDRESS finds the module that holds this very function. UNCHANGED_REFCOUNT takes no
  // reference, so nothing has to free it. On failure `module` stays null.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&GetGDIResourceHandle), &module);
  return module;
}

std::u16string loadGDIPrnStringResource(HINSTANCE module, UINT id) {
  if (module == nullptr) return {};
  const WCHAR* text = nullptr;
  // With a buffer size of 0, LoadStringW stores a read-only pointer to the resource text and
  // returns its length. That text need not be null-terminated, so it is copied by length.
  const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}
