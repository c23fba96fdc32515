#pragma once
// What the host draws with: a rendition (the current attributes of a drawing, here its clip polygon), the
// renderer options (the colour system of the plot) and the progress object through which the host shows
// and cancels a plot. The renderer data passed to every drawing operation brings them together.

#include <vector>

#include "cad/ht_image.h"

class WINPLAT_VISIBLE HT_Rendition : public HT_Counted_Object {
 public:
  ~HT_Rendition() override;
  // The clip polygons' points one after the other; `polygon_sizes` says how many points each has.
  std::vector<HT_Point> clip_points;
  std::vector<int> polygon_sizes;
  bool has_clip_polygon() const { return !clip_points.empty(); }
};

// Colour systems of a plot.
inline constexpr int kColorSystemTrueColor = 1;
inline constexpr int kColorSystemMonochrome = 2;
inline constexpr int kColorSystemPalette = 3;

struct HT_Renderer_Options {
  int color_system = kColorSystemTrueColor;
};

// Plot statuses the host is told.
inline constexpr int kProgressCancelled = 1;
inline constexpr int kProgressFailed = 2;

class WINPLAT_VISIBLE HT_Progress : public HT_Counted_Object {
 public:
  ~HT_Progress() override;
  // Asked with 0: whether the user cancelled the plot.
  virtual bool query_status(int what);
  virtual void set_status(int status);
  int status() const { return status_; }

 private:
  int status_ = 0;
};

struct HT_Renderer_Data {
  HT_Renderer_Options options;
  HT_Ptr<HT_Progress> progress;  // may be null
};
