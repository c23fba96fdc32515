#pragma once
// The fixed pixel rectangles the wizard windows move their controls to.

#include <span>
#include <vector>

#include "ui/afxwin.h"

struct RelayoutRow {
  int left;
  int right;
  int top;
  int bottom;
};

#define RELAYOUT_INSTALL_WIZARD 1
#define RELAYOUT_UNINSTALL_WIZARD 2

// The table of a mode (empty for a mode without one).
std::span<const RelayoutRow> RelayoutTable(int mode);

// Replaces the normal position of the i-th window's placement by row i of the mode's table; windows past the
// table's end, and every window for a mode without a table, keep their placement.
void RelayoutControls(const std::vector<CWnd*>& windows, int mode);
// The same with a window's own table.
void RelayoutControls(const std::vector<CWnd*>& windows, std::span<const RelayoutRow> table);
