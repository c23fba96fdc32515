#pragma once
// What the ticket tests share: a job whose settings write no optional ticket line, and the ticket text read
// back from the job's bytes. Header-only, because every *_test.cpp is a test source of its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// Printer data of the device's printer, written or (without a value) deleted through a handle with the
// administrator's rights that writing printer data needs.
inline void SetPrinterDword(const PDEV& pdev, const char16_t* name, std::optional<std::uint32_t> value) {
  const DWORD result = value ? motor_testing::SetPrinterDword(pdev.PrinterHandle, name, *value)
                             : motor_testing::DeletePrinterValue(pdev.PrinterHandle, name);
  ASSERT_EQ(result, static_cast<DWORD>(ERROR_SUCCESS));
}

}  // namespace ticket_testing
