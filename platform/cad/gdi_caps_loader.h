#pragma once
// The capabilities loader: reads what a Windows printer offers (papers, resolutions) into a plotter
// definition's capabilities through the device-capabilities call. A plug-in derives its own loader and
// replaces the operations (slots) below that read or map papers.

#include <cstdint>
#include <string>
#include <vector>

#include "cad/ht_plotter_definition.h"

class WINPLAT_VISIBLE GDI_Caps_Loader : public HT_Counted_Object {
 public:
  explicit GDI_Caps_Loader(HT_Ptr<HT_Error_Handler> errors);
  ~GDI_Caps_Loader() override;

  // Reads the printer the definition's meta capabilities name into the definition's capabilities (made when
  // missing); false when the loader failed.
  bool load(HT_GDI_Plotter_Definition& definition);

  // The device-capabilities call for the loader's printer with its DEVMODE (or none).
  int hdiDeviceCapabilities(const std::u16string& printer, WORD capability, void* output) const;

  // Slots a plug-in may replace.
  virtual bool initMetaCaps();
  // The answer of one capability as bytes, `count` its number of entries (-1 failed, `error` the reason).
  virtual std::vector<std::uint8_t> getDevCap(const std::u16string& printer, WORD capability, int& count,
                                              DWORD& error);
  virtual bool initResColorMem();
  virtual std::uint16_t paperIdFromDevmode(const DEVMODEW& devmode);
  virtual bool selectPaperIfMatches(std::uint16_t id, DEVMODEW& devmode, std::uint16_t wanted);
  virtual void setDevmodePaper(std::uint16_t id, DEVMODEW& devmode);
  // Names (64 wide characters a slot) and ids of the papers, with their counts.
  virtual bool ReadPaperList(std::vector<char16_t>& names, std::vector<std::uint16_t>& ids, int& name_count,
                             int& id_count);
  // The units of a paper given by name: 0 millimetres, 4 inches.
  virtual bool paperUnitsFromName(const std::u16string& text, int& units);

  bool failed() const { return failed_; }
  const std::u16string& printer_name() const { return printer_; }
  const std::u16string& driver_name() const { return driver_; }
  // The loader's DEVMODE (null when the configuration has none).
  DEVMODEW* devmode();
  const HT_Ptr<HT_Error_Handler>& error_handler() const { return errors_; }
  const HT_Ptr<HT_GDI_Plotter_Capabilities>& capabilities() const { return capabilities_; }
  void set_meta_capabilities(HT_Ptr<HT_Meta_Capabilities> meta);

 protected:
  void mark_failed() { failed_ = true; }
  // The list holders: where ReadPaperList's lists end up.
  void set_paper_lists(const std::vector<char16_t>& names, const std::vector<std::uint16_t>& ids, int name_count,
                       int id_count);

 private:
  HT_Ptr<HT_Error_Handler> errors_;
  HT_GDI_Plotter_Definition* definition_ = nullptr;  // during load only
  HT_Ptr<HT_GDI_Plotter_Capabilities> capabilities_;
  std::u16string printer_;
  std::u16string driver_;
  std::vector<std::uint8_t> devmode_;
  bool failed_ = false;
};

// Wide characters of one paper name slot, its terminator included.
inline constexpr std::size_t kPaperNameChars = 64;
