#pragma once
// The plot driver's capabilities loader: the kit's loader with every paper the printer can also print turned
// offered a second time (papers/rotated_papers.h), image quality choices withdrawn where the printer driver
// defines the quality, and paper units from the printer driver's private capability.
//
// What it learns of the printer is kept for the whole module: the host loads one printer at a time.

#include "cad/gdi_caps_loader.h"

class GDI_Caps_Loader_Jiv : public GDI_Caps_Loader {
 public:
  explicit GDI_Caps_Loader_Jiv(HT_Ptr<HT_Error_Handler> errors);
  ~GDI_Caps_Loader_Jiv() override;

  bool initMetaCaps() override;
  std::vector<std::uint8_t> getDevCap(const std::u16string& printer, WORD capability, int& count,
                                      DWORD& error) override;
  bool initResColorMem() override;
  std::uint16_t paperIdFromDevmode(const DEVMODEW& devmode) override;
  bool selectPaperIfMatches(std::uint16_t id, DEVMODEW& devmode, std::uint16_t wanted) override;
  void setDevmodePaper(std::uint16_t id, DEVMODEW& devmode) override;
  bool ReadPaperList(std::vector<char16_t>& names, std::vector<std::uint16_t>& ids, int& name_count,
                     int& id_count) override;
  bool paperUnitsFromName(const std::u16string& text, int& units) override;

 private:
  // 2 when the printer turns papers (its limit and bits are then known), 1 when it does not.
  int QueryRotationLimit();
  bool BuildRotatedPaperList(std::vector<char16_t>& names, std::vector<std::uint16_t>& ids, int& count);
  std::vector<std::uint8_t> RotatedSizes(const std::u16string& printer, int& count);
};
