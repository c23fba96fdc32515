// The media sources (bins) of the device capabilities: "Automatic" first, then each source of the model's
// list by its number.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/modules.h"
#include "entry/device_capabilities_answers.h"
#include "entry/translated_string.h"
#include "gdi/wingdi.h"
#include "settings/number_text.h"
#include "settings/option_tables.h"

namespace {

// Example: a source whose name reads "3" is reported as bin 259.
constexpr WORD kAutomaticBin = 256;  // DMBIN_USER: the sources follow as 256 + their number
constexpr UINT kAutomaticText = 7000;
constexpr std::size_t kBinNameChars = 24;

// Parses the source's Name up to its first NUL (or the whole array when there is none) as a
// decimal number.
std::int32_t SourceNumber(const MediaDefinition& source) {
  const auto* end = std::find(std::begin(source.Name), std::end(source.Name), u'\0');
  return TextToInt(std::u16string_view(source.Name, static_cast<std::size_t>(end - std::begin(source.Name))), 10);
}

// A name cut to 23 characters, the rest of its slot zeroed.
void WriteBinName(WCHAR* slot, const CString& text) {
  // Example: a 30-character name copies 23 characters and writes 24 − 23 = 1 NUL. A 5-character
  // name writes 19 NULs. Every slot therefore ends in at least one NUL.
  const std::u16string& name = text.str();
  const std::size_t length = std::min(name.size(), kBinNameChars - 1);
  std::fill_n(std::copy_n(name.begin(), length, slot), kBinNameChars - length, u'\0');
}

// Slot 0 holds the translated "Automatic" text and slot i+1 holds source i, matching the order of
// AnswerBinCapability. A source number missing from the name table gets an empty, all-NUL slot.
// One language module handle is reused across all loads and freed once at the end.
void WriteBinNames(HANDLE printer, const PrinterDescription& d, WCHAR* output) {
  const int language = ReadUserSettingsOrDefaults(printer).language;
  HMODULE languageModule = nullptr;
  CString text;
  LoadTranslatedString(text, kAutomaticText, language, printer, &languageModule);
  WriteBinName(output, text);
  for (std::int32_t i = 0; i < d.MSrcNum; ++i) {
    const MediaNameRow* row = FindMediaNameRow(MediaSourceNameTable(), SourceNumber(d.MediaList[i]));
    text = CString();
    if (row) LoadTranslatedString(text, static_cast<UINT>(row->textId), language, printer, &languageModule);
    WriteBinName(output + static_cast<std::size_t>(i + 1) * kBinNameChars, text);
  }
  if (languageModule) FreeLibrary(languageModule);
}

}  // namespace

DWORD AnswerBinCapability(HANDLE printer, const PrinterDescription& d, WORD capability, void* output) {
  // Without a media source list there is no bin at all, not even "Automatic".
  if (!d.MedSource || !d.MediaList || d.MSrcNum <= 0) return 0;
  // Example: 3 sources give 4 bins, "Automatic" included.
  const auto count = static_cast<DWORD>(d.MSrcNum) + 1;
  if (!output) return count;
  if (capability == DC_BINNAMES) {
    WriteBinNames(printer, d, static_cast<WCHAR*>(output));
    return count;
  }
  // DC_BINS: the codes in the same order as the names.
  auto* bins = static_cast<WORD*>(output);
  bins[0] = kAutomaticBin;
  for (std::int32_t i = 0; i < d.MSrcNum; ++i) {
    bins[i + 1] = static_cast<WORD>(kAutomaticBin + SourceNumber(d.MediaList[i]));
  }
  return count;
}
