// System metrics: the one the machine profile answers (the R2 release of Windows Server 2003).

#include "base/seams.h"
#include "ui/winuser.h"

WINBASEAPI int WINAPI GetSystemMetrics(int nIndex) {
  return nIndex == SM_SERVERR2 && winplat::seams::os_profile().server_r2 ? 1 : 0;
}
