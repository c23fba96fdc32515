#pragma once
// What describes a plotter to the host: its capabilities (the meta capabilities naming the printer and its
// driver, the resolution/colour/memory choices, the paper list) and the plot configuration the user chose
// (the DEVMODE and the resolution/colour/memory settings with the image quality levels).

#include <cstdint>
#include <string>
#include <vector>

#include "cad/ht_object.h"

class WINPLAT_VISIBLE HT_Meta_Capabilities : public HT_Counted_Object {
 public:
  ~HT_Meta_Capabilities() override;
  std::u16string device_name;  // the printer
  std::u16string driver_name;
  // Whether the host offers every paper turned itself; a plug-in that lists turned papers switches it off.
  bool host_turns_papers = true;
};

// Choices of the resolution/colour/memory capabilities a plug-in can withdraw.
inline constexpr int kChoiceRasterQuality = 11;
inline constexpr int kChoiceOleQuality = 12;
inline constexpr int kChoiceMemoryLimit = 15;

class WINPLAT_VISIBLE HT_ResColorMem_Capabilities : public HT_Counted_Object {
 public:
  ~HT_ResColorMem_Capabilities() override;
  std::vector<std::int32_t> resolutions;  // dots per inch
  // Offers (`offered` not 0) or withdraws a choice.
  void set_choice(int offered, int choice);
  bool offers(int choice) const;

 private:
  std::vector<int> withdrawn_;
};

class WINPLAT_VISIBLE HT_GDI_Plotter_Capabilities : public HT_Counted_Object {
 public:
  ~HT_GDI_Plotter_Capabilities() override;
  HT_Ptr<HT_Meta_Capabilities> meta;
  HT_Ptr<HT_ResColorMem_Capabilities> res_color_mem;
  std::vector<std::uint16_t> paper_ids;
  std::vector<std::u16string> paper_names;
};

// Image quality levels run from 1 (finest) to 6; 0 is not set.
inline constexpr std::uint8_t kMaxQualityLevel = 6;

class WINPLAT_VISIBLE HT_ResColorMem_Configuration : public HT_Counted_Object {
 public:
  ~HT_ResColorMem_Configuration() override;
  std::int32_t resolution = 0;
  std::uint8_t raster_quality = 0;  // raster images (ISM)
  std::int32_t raster_memory_pair[2] = {0, 0};
  std::uint8_t ole_quality = 0;
  std::int32_t ole_memory_pair[2] = {0, 0};
};

class WINPLAT_VISIBLE HT_GDI_Plotter_Configuration : public HT_Counted_Object {
 public:
  ~HT_GDI_Plotter_Configuration() override;
  std::vector<std::uint8_t> devmode;  // the printer's DEVMODEW with its private part; empty: the printer's own
  HT_Ptr<HT_ResColorMem_Configuration> res_color_mem;
};
