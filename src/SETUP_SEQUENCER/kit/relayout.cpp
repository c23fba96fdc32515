/*
 * Holds fixed control rectangles for each wizard mode and moves a list of windows to them by
 * position. Window i gets row i through the normal rectangle of its placement, so the window list
 * and the table must be in the same order.
 */
#include "kit/relayout.h"

#include <array>

namespace {

// Rows are in left, right, top, bottom order and are matched by index to the install wizard's
// window list.
constexpr std::array<RelayoutRow, 32> kInstallWizard = {{
    {314, 389, 397, 420}, {407, 482, 397, 420}, {125, 488, 110, 372}, {218, 293, 397, 420}, {128, 485, 146, 162},
    {128, 484, 171, 187}, {128, 485, 198, 240}, {128, 455, 242, 265}, {464, 485, 112, 131}, {92, 109, 367, 386},
    {132, 443, 343, 361}, {120, 495, 140, 330}, {158, 404, 167, 190}, {134, 281, 319, 335}, {135, 489, 195, 247},
    {135, 354, 141, 161}, {135, 462, 248, 280}, {135, 185, 286, 302}, {254, 315, 286, 302}, {134, 235, 148, 270},
    {254, 355, 148, 270}, {374, 475, 148, 270}, {134, 287, 327, 353}, {135, 471, 276, 299}, {135, 471, 325, 341},
    {152, 478, 302, 320}, {150, 416, 349, 370}, {431, 484, 353, 373}, {314, 482, 335, 355}, {137, 406, 323, 343},
    {135, 483, 353, 374}, {140, 314, 306, 327},
}};

constexpr std::array<RelayoutRow, 9> kUninstallWizard = {{
    {314, 389, 397, 420},
    {407, 482, 397, 420},
    {218, 293, 397, 420},
    {92, 109, 367, 378},
    {140, 470, 161, 364},
    {131, 482, 184, 381},
    {125, 496, 141, 364},
    {126, 201, 364, 384},
    {224, 299, 364, 384},
}};

}  // namespace

// An unknown mode yields an empty span, so the loop below moves nothing.
std::span<const RelayoutRow> RelayoutTable(int mode) {
  switch (mode) {
    case RELAYOUT_INSTALL_WIZARD:
      return kInstallWizard;
    case RELAYOUT_UNINSTALL_WIZARD:
      return kUninstallWizard;
    default:
      return {};
  }
}

void RelayoutControls(const std::vector<CWnd*>& windows, int mode) { RelayoutControls(windows, RelayoutTable(mode)); }

void RelayoutControls(const std::vector<CWnd*>& windows, std::span<const RelayoutRow> table) {
  // The shorter of the list and the table bounds the loop; a null entry is skipped but still uses
  // up its row.
  for (std::size_t i = 0; i < windows.size() && i < table.size(); ++i) {
    if (windows[i] == nullptr) continue;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // A window whose placement cannot be read stays where it is.
    if (!windows[i]->GetWindowPlacement(&placement)) continue;
    // Reorders the row into RECT's left, top, right, bottom: {314, 389, 397, 420} becomes left
    // 314, top 397, right 389, bottom 420.
    placement.rcNormalPosition = RECT{table[i].left, table[i].top, table[i].right, table[i].bottom};
    windows[i]->SetWindowPlacement(&placement);
  }
}
