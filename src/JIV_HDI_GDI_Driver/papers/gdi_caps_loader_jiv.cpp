/*
 * Extends the kit's capabilities loader so that papers the printer can turn appear twice: in the
 * paper list, in the sizes list and in the paper id read from a DEVMODE. It also withdraws choices
 * and answers paper units by name. ReadPaperList asks the driver for its rotation and builds the
 * turned ids and names, keeping the listed names and unit values. getDevCap then expands
 * DC_PAPERSIZE the same way, but only once a paper count has been recorded, so the sizes follow
 * the list only when the list was read first. All of this lives in one module-wide PrinterPapers
 * record that every loader instance shares.
 */
#include "papers/gdi_caps_loader_jiv.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "definition/printer_information.h"
#include "device/escape_words.h"
#include "device/private_escapes.h"
#include "papers/paper_units.h"
#include "papers/rotated_papers.h"
#include "papers/rotation_query.h"

// The name slots this loader reads must be as wide as the slots PaperNameInSlot and
// AddRotatedNames walk; the build fails otherwise.
static_assert(kPaperNameChars == jiv_gdi::kPaperNameSlot);

namespace {

constexpr WORD kPaperUnitsCapability = 20480;

// kNotAsked holds only until the first query; QueryRotationLimit itself answers only kNoRotation
// or kRotation.
enum RotationMode { kNotAsked = 0, kNoRotation = 1, kRotation = 2 };

// What the loaders of this module know of the printer.
struct PrinterPapers {
  // Once this is kNoRotation, neither getDevCap nor ReadPaperList asks the driver again, since
  // both test for it before querying; nothing here sets it back to kNotAsked.
  int rotation_mode = kNotAsked;
  // getDevCap expands sizes only while this is positive, so the initial 0 keeps the kit's sizes
  // until a list has been read.
  int paper_count = 0;  // -1 after a failed query
  // Set only by a successful QueryRotationLimit; a failed query leaves the previous value, and the
  // default limit of 0 turns no paper of positive length.
  jiv_gdi::PaperRotation rotation;
  // Kept unexpanded so paperUnitsFromName can find a listed name inside a suffixed one.
  std::vector<char16_t> listed_names;  // as the printer lists them
  // Unit value i belongs to listed name i.
  std::vector<std::int32_t> paper_units;
};

// A function-local static, so every loader instance in the module reads and writes the same
// record, created on first use.
PrinterPapers& Papers() {
  static PrinterPapers papers;
  return papers;
}

// Copies raw capability bytes into whole entries and drops trailing bytes that do not fill one, so
// 20 bytes give two 8-byte PaperSize entries; Entry must be trivially copyable.
template <class Entry>
std::vector<Entry> Entries(const std::vector<std::uint8_t>& bytes) {
  std::vector<Entry> entries(bytes.size() / sizeof(Entry));
  std::memcpy(entries.data(), bytes.data(), entries.size() * sizeof(Entry));
  return entries;
}

template <class Entry>
std::vector<std::uint8_t> Bytes(const std::vector<Entry>& entries) {
  std::vector<std::uint8_t> bytes(entries.size() * sizeof(Entry));
  std::memcpy(bytes.data(), entries.data(), bytes.size());
  return bytes;
}

}  // namespace

// Clearing units means that, when a driver does not answer the units capability, no values are
// left over from an earlier loader.
GDI_Caps_Loader_Jiv::GDI_Caps_Loader_Jiv(HT_Ptr<HT_Error_Handler> errors) : GDI_Caps_Loader(std::move(errors)) {
  Papers().paper_units.clear();
}

// With no listed names, PaperUnitsFromName searches no paper and answers inches until the next
// list is built.
GDI_Caps_Loader_Jiv::~GDI_Caps_Loader_Jiv() { Papers().listed_names.clear(); }

// The kit's result is returned unchanged; the meta capabilities are edited only when they loaded
// without failure, whether or not this printer turns papers.
bool GDI_Caps_Loader_Jiv::initMetaCaps() {
  const bool answer = GDI_Caps_Loader::initMetaCaps();
  if (!failed() && capabilities() && capabilities()->meta) {
    HT_Ptr<HT_Meta_Capabilities> meta = capabilities()->meta;
    meta->host_turns_papers = false;  // the list offers the turned papers itself
    set_meta_capabilities(meta);
  }
  return answer;
}

// No device context, or no answer to the rotation escape, gives kNoRotation and leaves the stored
// rotation as it was.
int GDI_Caps_Loader_Jiv::QueryRotationLimit() {
  const jiv_gdi::PrinterInformation printer(driver_name(), printer_name(), devmode());
  const std::optional<jiv_gdi::PaperRotation> rotation =
      printer.dc() ? jiv_gdi::AskPaperRotation(printer.dc()) : std::nullopt;
  if (!rotation) return kNoRotation;
  Papers().rotation = *rotation;
  return kRotation;
}

// Reads the listed sizes through the kit, bypassing this class's getDevCap. For lengths 2970,
// 9144, 9145 and 150000 with limit 9144, the first two gain turned copies and count becomes 6. A
// count of 0 or less returns nothing.
std::vector<std::uint8_t> GDI_Caps_Loader_Jiv::RotatedSizes(const std::u16string& printer, int& count) {
  DWORD error = 0;
  const std::vector<std::uint8_t> listed = GDI_Caps_Loader::getDevCap(printer, DC_PAPERSIZE, count, error);
  Papers().paper_count = count;
  if (count <= 0) return {};
  const auto sizes = jiv_gdi::AddRotatedSizes(Entries<jiv_gdi::PaperSize>(listed), Papers().rotation);
  count = static_cast<int>(sizes.size());
  return Bytes(sizes);
}

// Expanded sizes are served only after a paper count was recorded, so entry i lines up with entry
// i of BuildRotatedPaperList's ids and names. error is set here because the kit's error inside
// RotatedSizes is dropped; an empty expansion falls back to the kit.
std::vector<std::uint8_t> GDI_Caps_Loader_Jiv::getDevCap(const std::u16string& printer, WORD capability, int& count,
                                                         DWORD& error) {
  if (capability == DC_PAPERSIZE && Papers().rotation_mode != kNoRotation) {
    if (Papers().rotation_mode == kNotAsked) Papers().rotation_mode = QueryRotationLimit();
    if (Papers().rotation_mode == kRotation && Papers().paper_count > 0) {
      std::vector<std::uint8_t> sizes = RotatedSizes(printer, count);
      if (count > 0) {
        error = ERROR_SUCCESS;
        return sizes;
      }
    }
  }
  return GDI_Caps_Loader::getDevCap(printer, capability, count, error);
}

// host_levels starts at 1, so the quality choices stay offered when no device context opens.
bool GDI_Caps_Loader_Jiv::initResColorMem() {
  const bool answer = GDI_Caps_Loader::initResColorMem();
  const HT_Ptr<HT_ResColorMem_Capabilities> choices = capabilities() ? capabilities()->res_color_mem : nullptr;
  if (!choices) return answer;
  std::array<std::int32_t, 1> host_levels{1};
  {
    // The braces end the PrinterInformation's life before the choices are changed.
    const jiv_gdi::PrinterInformation printer(driver_name(), printer_name(), devmode());
    if (printer.dc()) {
      // A positive answer to the host-levels escape writes the flag directly. Otherwise a nonzero
      // quality-table answer gives 0, and no table answer keeps 1.
      if (ExtEscape(printer.dc(), jiv_gdi::kEscapeHostLevels, 0, nullptr, sizeof host_levels,
                    reinterpret_cast<LPSTR>(host_levels.data())) <= 0) {
        std::array<std::int32_t, 1> table_defined{};
        jiv_gdi::AskEscape(printer.dc(), jiv_gdi::kEscapeQualityTable, &table_defined);
        host_levels[0] = table_defined[0] == 0 ? 1 : 0;
      }
    }
  }
  if (host_levels[0] == 0) {  // the driver defines the image quality
    choices->set_choice(0, kChoiceRasterQuality);
    choices->set_choice(0, kChoiceOleQuality);
  }
  // Withdrawn on every path that has choices, whatever the quality answer.
  choices->set_choice(0, kChoiceMemoryLimit);
  return answer;
}

// Without an active rotation, ids carry no rotation bits, so the DEVMODE's paper size is returned
// as it is, even in landscape.
std::uint16_t GDI_Caps_Loader_Jiv::paperIdFromDevmode(const DEVMODEW& devmode) {
  if (Papers().rotation_mode != kRotation) return static_cast<std::uint16_t>(devmode.dmPaperSize);
  return jiv_gdi::PaperIdFromDevmode(devmode, Papers().rotation);
}

// The DEVMODE is written only on a match, so a mismatch leaves dmFields untouched.
bool GDI_Caps_Loader_Jiv::selectPaperIfMatches(std::uint16_t id, DEVMODEW& devmode, std::uint16_t wanted) {
  if (id != wanted) return false;
  setDevmodePaper(id, devmode);
  return true;
}

void GDI_Caps_Loader_Jiv::setDevmodePaper(std::uint16_t id, DEVMODEW& devmode) {
  devmode.dmPaperSize = static_cast<short>(id);
  devmode.dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
}

// kNotAsked also takes the rotated path; both counts are the expanded length because ids and names
// are expanded in step.
bool GDI_Caps_Loader_Jiv::ReadPaperList(std::vector<char16_t>& names, std::vector<std::uint16_t>& ids, int& name_count,
                                        int& id_count) {
  int count = 0;
  if (Papers().rotation_mode != kNoRotation && BuildRotatedPaperList(names, ids, count)) {
    name_count = id_count = count;
    return true;
  }
  return GDI_Caps_Loader::ReadPaperList(names, ids, name_count, id_count);
}

bool GDI_Caps_Loader_Jiv::BuildRotatedPaperList(std::vector<char16_t>& names, std::vector<std::uint16_t>& ids,
                                                int& count) {
  PrinterPapers& papers = Papers();
  // Queried on every build, not only when the mode is kNotAsked.
  papers.rotation_mode = QueryRotationLimit();
  if (papers.rotation_mode != kRotation) return false;
  // Without the width and length flags, the DEVMODE selects its paper by dmPaperSize and
  // orientation.
  if (DEVMODEW* mode = devmode()) {
    mode->dmFields &= ~(DM_PAPERWIDTH | DM_PAPERLENGTH);
    mode->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
  }
  int id_count = 0;
  int name_count = 0;
  int size_count = 0;
  DWORD error = 0;
  // The kit's getDevCap is called directly, so DC_PAPERSIZE comes back unexpanded; this class's
  // override would expand it.
  const auto listed_ids = Entries<std::uint16_t>(GDI_Caps_Loader::getDevCap(printer_name(), DC_PAPERS, id_count, error));
  const auto listed_names = Entries<char16_t>(GDI_Caps_Loader::getDevCap(printer_name(), DC_PAPERNAMES, name_count, error));
  const auto sizes =
      Entries<jiv_gdi::PaperSize>(GDI_Caps_Loader::getDevCap(printer_name(), DC_PAPERSIZE, size_count, error));
  papers.paper_count = size_count;
  // Ids and names must match in number and be present, else the kit's list is used; sizes may be
  // shorter, and papers past them get no turned copy.
  if (id_count != name_count || id_count <= 0 || listed_ids.size() != static_cast<std::size_t>(id_count))
    return false;

  papers.listed_names = listed_names;
  // The units list has its own length, which need not be the papers'.
  const int unit_count = hdiDeviceCapabilities(printer_name(), kPaperUnitsCapability, nullptr);
  if (unit_count > 0) {
    std::vector<std::int32_t> units(static_cast<std::size_t>(unit_count));
    const int filled = hdiDeviceCapabilities(printer_name(), kPaperUnitsCapability, units.data());
    if (filled > 0) {
      // Keeps the shortest of the buffer, what the driver filled and kMaxPaperUnits; 300 values
      // for two papers leave 100.
      units.resize(std::min({units.size(), static_cast<std::size_t>(filled), jiv_gdi::kMaxPaperUnits}));
      papers.paper_units = units;
    }
  }
  // All three lists use the same sizes and limit, so each turned copy sits right after its paper
  // in every list.
  ids = jiv_gdi::AddRotatedIds(listed_ids, sizes, papers.rotation);
  names = jiv_gdi::AddRotatedNames(listed_names, sizes, papers.rotation);
  count = static_cast<int>(ids.size());
  return true;
}

// Always reports success; a text with no listed name gives inches.
bool GDI_Caps_Loader_Jiv::paperUnitsFromName(const std::u16string& text, int& units) {
  units = jiv_gdi::PaperUnitsFromName(text, Papers().listed_names, Papers().paper_units);
  return true;
}
