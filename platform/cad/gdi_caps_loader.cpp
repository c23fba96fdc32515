/*
 * Fills a plotter definition's capabilities from what the Windows spooler reports for one printer.
 * load binds the definition and copies the printer name, driver name and DEVMODE bytes out of it.
 * It then runs the virtual steps in order: initMetaCaps checks that the printer answers,
 * initResColorMem reads resolutions, ReadPaperList reads papers and set_paper_lists stores them.
 * Every query goes through getDevCap and hdiDeviceCapabilities, which call DeviceCapabilitiesW
 * with the stored DEVMODE, and EntryBytes sizes their buffers. A failing step sets failed_, which
 * load resets at its start and reports at its end.
 */
#include "cad/gdi_caps_loader.h"

#include <algorithm>
#include <cstring>

#include "gdi/wingdi.h"

namespace {

// Bytes of one entry of a capability's answer.
std::size_t EntryBytes(WORD capability) {
  // Sizes are per entry, so a buffer is count times this: three DC_ENUMRESOLUTIONS entries take 3
  // * 2 * 4 = 24 bytes, and two DC_PAPERNAMES entries take 2 * 64 * 2 = 256.
  switch (capability) {
    case DC_PAPERS: return sizeof(WORD);
    case DC_PAPERNAMES: return kPaperNameChars * sizeof(WCHAR);
    case DC_PAPERSIZE:
    case DC_ENUMRESOLUTIONS: return 2 * sizeof(LONG);
    default: return sizeof(DWORD);
  }
}

}  // namespace

GDI_Caps_Loader::GDI_Caps_Loader(HT_Ptr<HT_Error_Handler> errors) : errors_(std::move(errors)) {}

GDI_Caps_Loader::~GDI_Caps_Loader() = default;

DEVMODEW* GDI_Caps_Loader::devmode() {
  // Null unless the stored bytes hold at least a whole DEVMODEW, so a short or empty copy is never
  // read as one.
  return devmode_.size() >= sizeof(DEVMODEW) ? reinterpret_cast<DEVMODEW*>(devmode_.data()) : nullptr;
}

void GDI_Caps_Loader::set_meta_capabilities(HT_Ptr<HT_Meta_Capabilities> meta) {
  // definition_ is set only while load runs, so outside load only the capabilities get the meta.
  // The definition receives its copy before meta is moved from.
  if (definition_) definition_->set_meta_capabilities(meta);
  if (capabilities_) capabilities_->meta = std::move(meta);
}

bool GDI_Caps_Loader::load(HT_GDI_Plotter_Definition& definition) {
  // Reset on each load, so one failed load does not mark later ones.
  failed_ = false;
  definition_ = &definition;
  capabilities_ = definition.plotter_capabilities();
  if (!capabilities_) capabilities_ = new HT_GDI_Plotter_Capabilities;
  HT_Ptr<HT_Meta_Capabilities> meta = definition.meta_capabilities();
  if (!capabilities_ || !meta) {
    // definition_ is cleared on this early return as on the normal one, so it never outlives the
    // call.
    definition_ = nullptr;
    return false;
  }
  printer_ = meta->device_name;
  driver_ = meta->driver_name;
  // Cleared first, so a definition without a configuration queries with no DEVMODE rather than the
  // previous one.
  devmode_.clear();
  if (HT_Ptr<HT_GDI_Plotter_Configuration> configuration = definition.plotter_configuration())
    devmode_ = configuration->devmode;
  // Meta already on the capabilities is kept; the definition's meta is only a fallback.
  if (!capabilities_->meta) capabilities_->meta = meta;
  definition.set_plotter_capabilities(capabilities_);

  // Papers are read only when both earlier steps answered true; otherwise the paper lists keep
  // what they held.
  if (initMetaCaps() && initResColorMem()) {
    std::vector<char16_t> names;
    std::vector<std::uint16_t> ids;
    int name_count = 0;
    int id_count = 0;
    if (ReadPaperList(names, ids, name_count, id_count)) set_paper_lists(names, ids, name_count, id_count);
  }
  definition_ = nullptr;
  return !failed_;
}

int GDI_Caps_Loader::hdiDeviceCapabilities(const std::u16string& printer, WORD capability, void* output) const {
  // The driver receives the DEVMODE only when the bytes can hold one; the port is passed as null.
  const DEVMODEW* mode =
      devmode_.size() >= sizeof(DEVMODEW) ? reinterpret_cast<const DEVMODEW*>(devmode_.data()) : nullptr;
  return DeviceCapabilitiesW(printer.c_str(), nullptr, capability, static_cast<LPWSTR>(output), mode);
}

bool GDI_Caps_Loader::initMetaCaps() {
  // A printer the spooler does not know cannot be plotted on.
  if (hdiDeviceCapabilities(printer_, DC_PAPERS, nullptr) < 0) {
    mark_failed();
    return false;
  }
  return true;
}

std::vector<std::uint8_t> GDI_Caps_Loader::getDevCap(const std::u16string& printer, WORD capability, int& count,
                                                     DWORD& error) {
  error = ERROR_SUCCESS;
  // Asked first with no buffer, the call answers the number of entries; the buffer is then sized
  // and the call repeated. A count of 0 answers empty with ERROR_SUCCESS, and a negative count is
  // kept and takes GetLastError.
  count = hdiDeviceCapabilities(printer, capability, nullptr);
  if (count <= 0) {
    if (count < 0) error = GetLastError();
    return {};
  }
  std::vector<std::uint8_t> answer(static_cast<std::size_t>(count) * EntryBytes(capability));
  count = hdiDeviceCapabilities(printer, capability, answer.data());
  if (count < 0) {
    error = GetLastError();
    return {};
  }
  // Trimmed to the second answer's count: five papers on the first call and four on the second
  // leave 4 * 2 = 8 bytes.
  answer.resize(static_cast<std::size_t>(count) * EntryBytes(capability));
  return answer;
}

bool GDI_Caps_Loader::initResColorMem() {
  if (!capabilities_->res_color_mem) capabilities_->res_color_mem = new HT_ResColorMem_Capabilities;
  if (!capabilities_->res_color_mem) return false;
  int count = 0;
  DWORD error = 0;
  // A failed query leaves count negative and an empty one leaves it 0, so the loop does nothing
  // and the list ends empty while this still answers true.
  const std::vector<std::uint8_t> pairs = getDevCap(printer_, DC_ENUMRESOLUTIONS, count, error);
  std::vector<std::int32_t>& resolutions = capabilities_->res_color_mem->resolutions;
  resolutions.clear();
  for (int i = 0; i < count; ++i) {
    LONG x = 0;
    // Each entry is a pair of LONGs, and only the first of each is kept: (600, 600) and (300, 150)
    // give {600, 300}.
    std::memcpy(&x, pairs.data() + static_cast<std::size_t>(i) * 2 * sizeof(LONG), sizeof x);
    resolutions.push_back(x);
  }
  return true;
}

std::uint16_t GDI_Caps_Loader::paperIdFromDevmode(const DEVMODEW& devmode) {
  return static_cast<std::uint16_t>(devmode.dmPaperSize);
}

bool GDI_Caps_Loader::selectPaperIfMatches(std::uint16_t id, DEVMODEW& devmode, std::uint16_t wanted) {
  if (id != wanted) return false;
  setDevmodePaper(id, devmode);
  return true;
}

void GDI_Caps_Loader::setDevmodePaper(std::uint16_t id, DEVMODEW& devmode) {
  // The DM_PAPERSIZE bit marks dmPaperSize as filled in; drivers read that field only when the bit
  // is set.
  devmode.dmPaperSize = static_cast<short>(id);
  devmode.dmFields |= DM_PAPERSIZE;
}

bool GDI_Caps_Loader::ReadPaperList(std::vector<char16_t>& names, std::vector<std::uint16_t>& ids, int& name_count,
                                    int& id_count) {
  DWORD error = 0;
  const std::vector<std::uint8_t> name_bytes = getDevCap(printer_, DC_PAPERNAMES, name_count, error);
  const std::vector<std::uint8_t> id_bytes = getDevCap(printer_, DC_PAPERS, id_count, error);
  // Both queries run before either is checked, and only a negative count fails. A printer with no
  // papers therefore gives empty lists and true.
  if (name_count < 0 || id_count < 0) return false;
  // Byte counts become element counts: three names of 64 characters arrive as 384 bytes and give
  // 192 char16_t.
  names.assign(name_bytes.size() / sizeof(char16_t), u'\0');
  std::memcpy(names.data(), name_bytes.data(), names.size() * sizeof(char16_t));
  ids.assign(id_bytes.size() / sizeof(std::uint16_t), 0);
  std::memcpy(ids.data(), id_bytes.data(), ids.size() * sizeof(std::uint16_t));
  return true;
}

bool GDI_Caps_Loader::paperUnitsFromName(const std::u16string& text, int& units) {
  // Only the text "mm" decides: "A4 210 x 297 mm" gives 0 and "Letter" gives 4. This always
  // answers true.
  units = text.find(u"mm") != std::u16string::npos ? 0 : 4;
  return true;
}

void GDI_Caps_Loader::set_paper_lists(const std::vector<char16_t>& names, const std::vector<std::uint16_t>& ids,
                                      int name_count, int id_count) {
  capabilities_->paper_names.clear();
  capabilities_->paper_ids.clear();
  // Slots are limited by both the reported count and the bytes held, and a negative count counts
  // as none: a count of 3 with 192 characters gives 3 names.
  const std::size_t slots = std::min(static_cast<std::size_t>(std::max(name_count, 0)), names.size() / kPaperNameChars);
  for (std::size_t i = 0; i < slots; ++i) {
    const char16_t* slot = names.data() + i * kPaperNameChars;
    // Each name ends at its first NUL, or after all 64 characters when the slot has none.
    capabilities_->paper_names.emplace_back(slot, std::find(slot, slot + kPaperNameChars, u'\0'));
  }
  const std::size_t id_entries = std::min(static_cast<std::size_t>(std::max(id_count, 0)), ids.size());
  // The ids are limited the same way, by the reported count and by the entries held.
  capabilities_->paper_ids.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(id_entries));
}
