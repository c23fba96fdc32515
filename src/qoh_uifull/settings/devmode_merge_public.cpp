#include <cstring>
#include <string>

#include "settings/devmode_merge.h"
#include "settings/devmode_numbers.h"
#include "sheet/page_size.h"

namespace {

constexpr std::int32_t kPaperCodeBase = 258;
constexpr std::int32_t kLastCustomCode = 257;
constexpr std::int32_t kMatchTolerance = 100;  // micrometres
constexpr std::size_t kPaperNameLength = 31;

struct PaperLimits {
  std::int32_t minWidth, maxWidth, minLength, maxLength;  // tenths of a millimetre
  bool Contain(std::int32_t width, std::int32_t length) const {
    return width >= minWidth && width <= maxWidth && length >= minLength && length <= maxLength;
  }
};

bool NearlyEqual(std::int32_t listValue, std::int32_t value) {
  const std::int32_t difference = listValue - value;
  return difference == 0 || difference == kMatchTolerance || difference == -kMatchTolerance;
}

std::int32_t FindBySize(const CPageSize& papers, std::int32_t widthUm, std::int32_t lengthUm) {
  for (std::int32_t i = 0; i < papers.GetCount(); ++i) {
    if (NearlyEqual(papers.GetWidth(i), widthUm) && NearlyEqual(papers.GetLength(i), lengthUm)) return i;
  }
  return -1;
}

std::int32_t FindByName(const CPageSize& papers, std::u16string_view name) {
  for (std::int32_t i = 0; i < papers.GetCount(); ++i) {
    if (papers.GetName(i) == name) return i;
  }
  return -1;
}

bool ValidIndex(const CPageSize& papers, std::int32_t index) { return index >= 0 && index < papers.GetCount(); }

void TakeEntryInto(DriverDevMode& d, const CPageSize& papers, std::int32_t index) {
  d.PaperList = ClampToWord(index);
  SetTextField(d.dmPublic.dmFormName, papers.GetName(index));
  SetTextField(d.CpszName, papers.GetName(index));
  d.CpszWidth = papers.GetWidth(index);
  d.CpszLength = papers.GetLength(index);
}

// Selects list entry i for the output; answers the paper size in micrometres through the geometry.
void SelectEntry(DriverDevMode& output, PageGeometry* geometry, const CPageSize& papers, std::int32_t index) {
  TakeEntryInto(output, papers, index);
  output.dmPublic.dmPaperSize = ClampToShort(std::int64_t{index} + kPaperCodeBase);
  output.dmPublic.dmPaperWidth = ClampToShort((std::int64_t{papers.GetWidth(index)} + 50) / 100);
  output.dmPublic.dmPaperLength = ClampToShort((std::int64_t{papers.GetLength(index)} + 50) / 100);
  if (geometry) {
    geometry->PaperWidth = papers.GetWidth(index);
    geometry->PaperLength = papers.GetLength(index);
  }
}

void FillPrintArea(const DriverDevMode& scratch, PageGeometry& geometry) {
  geometry.PrintLeft = scratch.LMar;
  geometry.PrintTop = scratch.TMar;
  geometry.PrintRight = geometry.PaperWidth - scratch.RMar;
  geometry.PrintBottom = geometry.PaperLength - scratch.BMar;
}

void TakeCallerPaper(const DriverDevMode& scratch, DriverDevMode& output, PageGeometry& geometry) {
  output.dmPublic.dmPaperSize = scratch.dmPublic.dmPaperSize;
  output.dmPublic.dmPaperWidth = scratch.dmPublic.dmPaperWidth;
  output.dmPublic.dmPaperLength = scratch.dmPublic.dmPaperLength;
  output.PaperList = scratch.PaperList;
  std::memcpy(output.dmPublic.dmFormName, scratch.dmPublic.dmFormName, sizeof output.dmPublic.dmFormName);
  std::memcpy(output.CpszName, scratch.CpszName, sizeof output.CpszName);
  output.CpszWidth = scratch.CpszWidth;
  output.CpszLength = scratch.CpszLength;
  geometry.PaperWidth = scratch.CpszWidth;
  geometry.PaperLength = scratch.CpszLength;
}

// The paper of the scratch record into the output; true when a paper was selected.
bool MergePaper(DriverDevMode& scratch, DriverDevMode& output, PageGeometry* geometry,
                const PrinterDescription& p, BOOL fromCaller, const CPageSize& papers) {
  DEVMODEW& s = scratch.dmPublic;
  if (fromCaller && geometry && s.dmPaperSize == scratch.PaperList + kPaperCodeBase &&
      std::u16string_view(s.dmFormName) == std::u16string_view(scratch.CpszName)) {
    TakeCallerPaper(scratch, output, *geometry);
    return true;
  }
  const PaperLimits limits{p.FWMin * 10, p.FWMax * 10, p.FLMin * 10, p.FLMax * 10};
  const std::int32_t code = s.dmPaperSize;
  if (code >= 0 && code <= kLastCustomCode && limits.Contain(s.dmPaperWidth, s.dmPaperLength)) {
    const std::int32_t widthUm = s.dmPaperWidth * 100;
    const std::int32_t lengthUm = s.dmPaperLength * 100;
    const std::int32_t match = FindBySize(papers, widthUm, lengthUm);
    if (match >= 0) {
      SelectEntry(output, geometry, papers, match);
      return true;
    }
    output.dmPublic.dmPaperWidth = s.dmPaperWidth;
    output.dmPublic.dmPaperLength = s.dmPaperLength;
    output.dmPublic.dmPaperSize = 0;
    if (geometry) {
      geometry->PaperWidth = widthUm;
      geometry->PaperLength = lengthUm;
      FillPrintArea(scratch, *geometry);
    }
    return false;
  }
  if (code == 0) return false;
  std::int32_t index = code - kPaperCodeBase;
  if (!ValidIndex(papers, index)) index = FindByName(papers, s.dmFormName);
  if (index < 0) return false;
  SelectEntry(output, geometry, papers, index);
  return true;
}

DWORD MergeOrientation(DriverDevMode& scratch, DriverDevMode& output, const CPageSize& papers) {
  DEVMODEW& s = scratch.dmPublic;
  const PaperCodeInput decoded = DecodePaperCode(s.dmPaperSize);
  if (decoded.orientation != 0) {
    s.dmOrientation = decoded.orientation;
    s.dmPaperSize = static_cast<SHORT>(decoded.paper);
    const std::int32_t index = decoded.paper - kPaperCodeBase;
    if (ValidIndex(papers, index)) TakeEntryInto(scratch, papers, index);
  }
  if (!(s.dmFields & DM_ORIENTATION)) return 0;
  if (s.dmOrientation != DMORIENT_PORTRAIT && s.dmOrientation != DMORIENT_LANDSCAPE) return DM_ORIENTATION;
  output.dmPublic.dmOrientation = s.dmOrientation;
  output.dmPublic.dmFields |= DM_ORIENTATION;
  return 0;
}

DWORD MergeJobFields(const DEVMODEW& s, DEVMODEW& out, const PrinterDescription& p) {
  DWORD rejected = 0;
  out.dmScale = s.dmScale;
  if ((s.dmFields & DM_COPIES) && s.dmCopies > 0 && s.dmCopies <= p.CopMax) {
    out.dmCopies = s.dmCopies;
    out.dmFields |= DM_COPIES;
  }
  if (s.dmFields & DM_COLLATE) {
    if (s.dmCollate > 1) {
      rejected |= DM_COLLATE;
    } else {
      out.dmCollate = s.dmCollate;
      out.dmFields |= DM_COLLATE;
    }
  }
  if (s.dmFields & DM_DEFAULTSOURCE) {
    out.dmDefaultSource = s.dmDefaultSource;
    out.dmFields |= DM_DEFAULTSOURCE;
  }
  if (s.dmFields & DM_COLOR) {
    if (s.dmColor == DMCOLOR_MONOCHROME || s.dmColor == DMCOLOR_COLOR) {
      out.dmColor = s.dmColor;
      out.dmFields |= DM_COLOR;
    } else {
      rejected |= DM_COLOR;
    }
  }
  return rejected;
}

}  // namespace

DWORD MergePublicPart(HANDLE printer, const DriverDevMode& input, DriverDevMode& scratch, DriverDevMode& output,
                      PageGeometry* geometry, const PrinterDescription& description, BOOL fromCaller) {
  ApplySeriesUpgrade(input, scratch, output);
  const std::int32_t seriesBlock[4] = {scratch.Iso, scratch.Ansi, scratch.Archi, scratch.Jis};
  const CPageSize papers(printer, seriesBlock, scratch.Japan, scratch.Media, scratch.IsoA, scratch.IsoB,
                        &description);
  DWORD rejected = MergeOrientation(scratch, output, papers);
  scratch.dmPublic.dmFormName[kPaperNameLength] = u'\0';
  scratch.CpszName[kPaperNameLength] = u'\0';
  if (MergePaper(scratch, output, geometry, description, fromCaller, papers) && geometry) {
    FillPrintArea(scratch, *geometry);
  }
  rejected |= MergeJobFields(scratch.dmPublic, output.dmPublic, description);
  return rejected;
}
