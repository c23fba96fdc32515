// The page layout of a device: where the printable area lies, whether the printer turns the page, and how
// the plot axes run. Computed once per device from the paper and the job's settings.

#include "output/output_stream.h"
#include "page/page_setup.h"

namespace {

constexpr std::int32_t kLandscape = 2;  // DMORIENT_LANDSCAPE

// Only a landscape page that would not fit the printer across can be fed short edge first.
bool FitsShortEdgeFirst(std::int32_t width, std::int32_t length, const DriverDevMode& devmode) {
  return devmode.AutoShortEdgeFirstAv != 0 && width <= devmode.MaxPlotWidth && devmode.MaxPlotWidth < length;
}

bool TurnsByRotation(std::int32_t width, std::int32_t length, const DriverDevMode& devmode) {
  const std::int32_t rotation = devmode.TicketAv == 0 ? kNotSet : devmode.Rotation;
  if (rotation == kNotSet || rotation == 4 || rotation == 5) return FitsShortEdgeFirst(width, length, devmode);
  return rotation == 8;
}

// Folded output of a turned page is delivered from the other edge, so its bands run backwards.
bool IsFoldedDelivery(const DriverDevMode& devmode) {
  const bool folded = devmode.TicketAv != 0 && devmode.FoldedAv != 0 && devmode.FoldMethod == 1 &&
                      devmode.NoEricssonCompensation == 0;
  return devmode.Extra180 != 0 ? !folded : folded;
}

struct PageRectangles {
  SIZEL size;
  RECTL printable;
};

PageRectangles FromGeometry(const PageGeometry& geometry) {
  return {{geometry.PaperWidth, geometry.PaperLength},
          {geometry.PrintLeft, geometry.PrintTop, geometry.PrintRight, geometry.PrintBottom}};
}

void TurnOneWay(PageRectangles* page) { RotateRectangle(&page->size, &page->printable, 2); }

}  // namespace

std::uint8_t ChooseTurnMode(std::int32_t paper_width, std::int32_t paper_length, const DriverDevMode& devmode,
                            bool* turn) {
  *turn = paper_length >= paper_width && devmode.dmPublic.dmOrientation == kLandscape &&
          TurnsByRotation(paper_width, paper_length, devmode);
  if (!*turn) return 0;
  return IsFoldedDelivery(devmode) ? 2 : 1;
}

int ComputePageLayout(PageLayout* layout, const PageGeometry& geometry, const DriverDevMode& devmode,
                      bool no_margin) {
  *layout = PageLayout{};
  bool turned = false;
  const std::uint8_t mode = ChooseTurnMode(geometry.PaperWidth / 100, geometry.PaperLength / 100, devmode, &turned);
  const std::int32_t offset_x = no_margin ? 0 : geometry.PrintLeft;
  const std::int32_t offset_y = no_margin ? 0 : geometry.PrintTop;

  // A: the page as the application draws it; B: the page as it goes through the printer.
  PageRectangles a = FromGeometry(geometry);
  PageRectangles b = a;
  if (devmode.dmPublic.dmOrientation == kLandscape && geometry.PaperWidth != geometry.PaperLength) {
    TurnOneWay(&a);
    if (!turned) TurnOneWay(&b);
  }

  if (no_margin && devmode.UseMargins == 1) {
    layout->ExtentX = b.printable.right - b.printable.left;
    layout->ExtentY = b.printable.bottom - b.printable.top;
  } else {
    layout->ExtentX = b.size.cx;
    layout->ExtentY = b.size.cy;
  }
  layout->PrintLeft = a.printable.left;
  layout->PrintTop = a.printable.top;
  layout->PaperWidth = a.size.cx;
  layout->PaperLength = a.size.cy;
  layout->PrintWidth = a.printable.right - a.printable.left;
  layout->PrintHeight = a.printable.bottom - a.printable.top;
  layout->OffsetX = layout->OffsetX2 = offset_x;
  layout->OffsetY = layout->OffsetY2 = offset_y;

  const bool wide = layout->ExtentX > layout->ExtentY;
  bool spans_across = false;  // a turned tall page runs its first plot axis along the paper
  if (wide) {
    layout->LayoutFlags = turned ? (mode == 2 ? 3 : 5) : 2;
  } else if (turned) {
    layout->LayoutFlags = mode == 2 ? 2 : 4;
    spans_across = true;
  } else {
    layout->LayoutFlags = 5;
  }
  layout->Turned = turned ? 1 : 0;
  layout->SpanX = (spans_across ? layout->ExtentY : layout->ExtentX) - offset_x;
  layout->SpanY = (spans_across ? layout->ExtentX : layout->ExtentY) - offset_y;
  layout->TurnMode = mode;
  return 1;
}
