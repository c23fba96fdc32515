// Free printer and share names: the name itself, else the name with "_Copy_" and a number.

#include <new>
#include <string>

#include "printers/printer_services_class.h"
#include "system/missing_text.h"

namespace {

// Up to 99 numbered copies are tried before the name counts as taken.
constexpr int kLastCopyNumber = 99;
constexpr char16_t kCopy[] = u"_Copy_";

// std::to_string gives ASCII digits, and each is widened to a character, so 12 becomes u"12".
std::u16string Number(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

template <typename Used>
std::optional<std::u16string> CPrinterServices::FreeName(const WCHAR* name, std::size_t limit, Used used) {
  // name is not null: ProposeName has already refused a missing name.
  const std::u16string base = name;
  if (!used(base)) return base;
  for (int n = 1; n <= kLastCopyNumber; ++n) {
    // The name gives way to the suffix, so that no proposal reaches the limit the installation refuses.
    const std::u16string suffix = kCopy + Number(n);
    // Example: limit 80 and n 1 give suffix "_Copy_1" of 7 characters, so the base is cut to 80 -
    // 1 - 7 = 72 characters and the candidate has at most 79; a shorter base is kept whole.
    const std::u16string candidate = base.substr(0, limit - 1 - suffix.size()) + suffix;
    if (!used(candidate)) return candidate;
  }
  return std::nullopt;
}

IPrinter* CPrinterServices::ProposeName(const WCHAR* name, bool share) {
  lastError_ = kPrinterNoError;
  if (IsMissing(name)) {
    lastError_ = kPrinterMissingArgument;
    return nullptr;
  }
  const std::u16string_view text = name;
  const std::size_t limit = share ? kShareNameLimit : kPrinterNameLimit;
  // A name that reaches the limit is refused, so names have at most limit - 1 characters, which
  // the cut in FreeName relies on.
  if (text.size() >= limit) {
    lastError_ = share ? kPrinterShareTooLong : kPrinterNameTooLong;
    return nullptr;
  }
  // Share names refuse a backslash, a slash or a comma; printer names refuse a backslash, an
  // exclamation mark or a comma.
  if (text.find_first_of(share ? u"\\/," : u"\\!,") != std::u16string_view::npos) {
    lastError_ = share ? kPrinterShareForbiddenCharacter : kPrinterNameForbiddenCharacter;
    return nullptr;
  }
  const std::optional<std::u16string> free = FreeName(name, limit, [&](const std::u16string& candidate) {
    return share ? IsShareNameUsed(candidate) : IsPrinterNameUsed(candidate);
  });
  if (!free) {
    lastError_ = share ? kPrinterShareTaken : kPrinterNameTaken;
    return nullptr;
  }
  // The caller gets a new printer that holds only the free name, as its share name or as its
  // printer name.
  CPrinter* printer = new (std::nothrow) CPrinter();
  if (!printer) {
    lastError_ = kPrinterNoMemory;
    return nullptr;
  }
  if (share)
    printer->SetShareName(free->c_str());
  else
    printer->SetName(free->c_str());
  return printer;
}

IPrinter* CPrinterServices::ValidatePrinterName(const WCHAR* name) { return ProposeName(name, false); }

IPrinter* CPrinterServices::ValidateShareName(const WCHAR* shareName) { return ProposeName(shareName, true); }
