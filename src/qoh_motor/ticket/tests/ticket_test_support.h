#pragma once
// What the ticket tests share: a job whose settings write no optional ticket line, the ticket text read
// back from the job's bytes, its lines' keys and the job's framing lines. Header-only, because every
// *_test.cpp is a test source of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/pdev.h"
#include "registry/registry.h"
#include "spooler/winspool.h"
#include "testing/printer_data.h"
#include "ticket/ticket_texts.h"

namespace ticket_testing {

inline constexpr std::string_view kFramingStart = "*JivJobBegin\r\n";
inline constexpr std::string_view kFramingEnd = "\n*JivJobData\n";
inline constexpr std::string_view kByteOrderMark = "\xFF\xFE";

// Ticket on, version 2.0, model 12, one copy, 600 dpi, and every other value such that it gives no line
// except "Size".
inline void SetQuietJob(PDEV& pdev) {
  DriverDevMode& dm = pdev.DevMode;
  PlotterDefinition& definition = *pdev.Definition;
  definition.TicketMajor = 2;
  definition.TicketMinor = 0;
  definition.ParkboxSupport = 0;
  definition.PresentBorder = 2;
  definition.BackchannelFlag = 0;
  definition.BackchannelValueB = 3;
  pdev.Resolution = 600;
  dm.TicketAv = 1;
  dm.NumJobs = 0;
  dm.AccountingChoice = 0;
  dm.AccountingChoiceCopy = 0;
  dm.dmPublic.dmCopies = 1;
  dm.dmPublic.dmCollate = 1;
  dm.StrVerM = 12;
  dm.UnitsMM = 0;
  for (std::int32_t* value : {&dm.PrintContent, &dm.Mirror, &dm.Rotation, &dm.ScaleMode, &dm.Alignment,
                              &dm.DuplexPos, &dm.CutMethod, &dm.MediaType, &dm.Quality, &dm.PageCorn}) {
    *value = kNotSet;
  }
  for (std::int32_t* value : {&dm.InkedArea, &dm.HShiftAv, &dm.VShiftAv, &dm.LEdgeAv, &dm.TEdgeAv, &dm.FoldedAv,
                              &dm.IRTAv, &dm.CDTAv, &dm.HVSAv, &dm.FinNon, &dm.Tdt, &dm.Ext, &dm.Lrt, &dm.Back,
                              &dm.LOTAv, &dm.FinVal, &dm.StampExist, &dm.ColFeelAv, &dm.JobValue9, &dm.SupJFM,
                              &dm.ToInbox, &dm.DirPrint}) {
    *value = 0;
  }
  SetTextField(dm.CurMediaName, u"9999");
  SetTextField(dm.MediaDyn, u"");
}

inline std::string Utf16Bytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// The UTF-16 lines of a ticket of kind 2 between the byte-order mark and the closing framing (or the end).
inline std::u16string TicketText(const std::string& output) {
  std::size_t start = output.find(kByteOrderMark);
  if (start == std::string::npos) return {};
  start += kByteOrderMark.size();
  std::size_t end = output.find(kFramingEnd, start);
  if (end == std::string::npos) end = output.size();
  std::u16string text;
  for (std::size_t i = start; i + 1 < end; i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(output[i]) |
                                  (static_cast<unsigned char>(output[i + 1]) << 8));
  }
  return text;
}

// Whether the ticket text holds the whole line (without its line feed).
inline bool HasLine(const std::u16string& ticket, std::u16string_view line) {
  const std::u16string framed = u"\n" + ticket;
  return framed.find(u"\n" + std::u16string(line) + u"\n") != std::u16string::npos;
}

// The key (first word) of every line of a ticket text, in order; blank lines and continuation lines ("+ ")
// have none.
inline std::vector<std::u16string> LineKeys(std::u16string_view ticket) {
  std::vector<std::u16string> keys;
  for (std::size_t start = 0; start < ticket.size();) {
    const std::size_t end = std::min(ticket.find(u'\n', start), ticket.size());
    std::u16string_view line = ticket.substr(start, end - start);
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    if (!line.empty() && !line.starts_with(u"+ ")) keys.emplace_back(line.substr(0, line.find(u' ')));
    start = end + 1;
  }
  return keys;
}

// The lines of a job's bytes (read as 8-bit text) that begin with "*Jiv", without their carriage returns:
// the framing lines that the controller reads as the job's structure.
inline std::vector<std::string> FramingLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    std::string_view line = bytes.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with("*Jiv")) lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// Printer data of the device's printer, written or (without a value) deleted through a handle with the
// administrator's rights that writing printer data needs.
inline void SetPrinterDword(const PDEV& pdev, const char16_t* name, std::optional<std::uint32_t> value) {
  const DWORD result = value ? motor_testing::SetPrinterDword(pdev.PrinterHandle, name, *value)
                             : motor_testing::DeletePrinterValue(pdev.PrinterHandle, name);
  ASSERT_EQ(result, static_cast<DWORD>(ERROR_SUCCESS));
}

// The user's accounting values of the device's printer, where the accounting DLL keeps them: in the per-user
// key that the printer data "F3218" names (named here when the printer has no name yet), as its ticket values
// "F3218" and display values "F3219", each a text with its terminator and one more zero unit. A text whose
// items are all shorter than 256 characters is stored as it is.
inline void StoreAccountingValues(const PDEV& pdev, std::u16string_view values) {
  char16_t name[40] = {};
  DWORD needed = 0;
  if (GetPrinterDataW(pdev.PrinterHandle, const_cast<LPWSTR>(u"F3218"), nullptr, reinterpret_cast<LPBYTE>(name),
                      sizeof name - sizeof name[0], &needed) != ERROR_SUCCESS) {
    const std::u16string fresh = u"7d1e4b20-9c3a-4f58-b6e2-0a5c8d913f47";
    ASSERT_EQ(motor_testing::SetPrinterBytes(pdev.PrinterHandle, u"F3218", REG_SZ, fresh.c_str(),
                                             static_cast<DWORD>((fresh.size() + 1) * sizeof(char16_t))),
              static_cast<DWORD>(ERROR_SUCCESS));
    std::copy(fresh.begin(), fresh.end(), name);
  }
  const std::u16string path = u"Printers\\Information\\Nimbel\\" + std::u16string(name);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  std::u16string stored(values);
  stored.append(2, u'\0');
  for (const char16_t* value : {u"F3218", u"F3219"}) {
    EXPECT_EQ(RegSetValueExW(key, value, 0, REG_BINARY, reinterpret_cast<const BYTE*>(stored.data()),
                             static_cast<DWORD>(stored.size() * sizeof(char16_t))),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
}

}  // namespace ticket_testing
