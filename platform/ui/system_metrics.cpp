// System metrics: the one the machine profile answers (the R2 release of Windows Server 2003), and the sizes
// of window parts that the kit draws as Windows does at 96 dpi.

#include "base/seams.h"
#include "ui/winuser.h"

namespace {

constexpr int kEdgeWidth = 2;             // a 3-D border
constexpr int kVerticalScrollWidth = 17;  // a vertical scroll bar

}  // namespace

WINBASEAPI int WINAPI GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_SERVERR2:
      return winplat::seams::os_profile().server_r2 ? 1 : 0;
    case SM_CXEDGE:
      return kEdgeWidth;
    case SM_CXVSCROLL:
      return kVerticalScrollWidth;
    default:
      return 0;
  }
}
