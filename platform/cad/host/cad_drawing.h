#pragma once
// The drawing format of winplat-cadplot: plain text, one element a line, words separated by blanks, '#'
// starts a comment line. Coordinates are the kit's whole device pixels: x from the page's left edge, y
// upwards from its bottom edge.
//
//   line X Y X Y ...                       a polyline
//   clip X Y X Y X Y ... | clip none       one clip polygon for the elements that follow
//   image FORMAT KIND X Y W H PATTERN [transparent] [ole] [dci]
//       FORMAT   the image record's format (plug-ins draw format 8 themselves; others go to the kit)
//       KIND     bitonal | indexed | gray | truecolor
//       X Y      the image's top-left corner (its largest y); W H its size in pixels
//       PATTERN  gradient | checker N R G B (squares of N pixels, dark ones in the colour) | solid R G B
//       transparent: its white pixels are not drawn; ole: an embedded object that draws its own frame where
//       it can; dci: handed over as a DCI image

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/gdi_plotter_device.h"
#include "cad/host/pattern_image.h"

namespace winplat::cad_host {

class CadDrawing {
 public:
  // The drawing, or none with "line N: reason" in *error.
  static std::optional<CadDrawing> parse(std::string_view text, std::string* error);

  // Hands every element to the device inside a started document, images with the renderer data.
  void play(GDI_Plotter_Device& device, HT_Renderer_Data& renderer) const;

  std::size_t image_count() const;

 private:
  struct Element {
    std::vector<HT_Point> line;  // a polyline, when there is no image
    std::shared_ptr<PatternImage> pattern;
    HT_Ptr<HT_Shared_Image> image;
    bool dci = false;
    HT_Point corner;
    HT_Ptr<HT_Rendition> clip;
  };
  std::vector<Element> elements_;
};

}  // namespace winplat::cad_host
