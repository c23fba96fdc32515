/*
 * Writes the Basic page's job options into the DEVMODE and sets the DM_COPIES, DM_COLLATE and
 * DM_ORIENTATION bits; the copies count goes, clamped, into both the public short field and the
 * driver's word field.
 */
#include "sheet/basic_page_job_options.h"

#include "settings/devmode_numbers.h"

void SaveJobOptionsToDevMode(const JobOptionControls& controls, const PrinterDescription& description,
                             DriverDevMode& devMode) {
  devMode.ToInbox = description.ToInboxAv != 0 && controls.toInbox ? 1 : 0;
  // DirPrint is left as it was when the printer has no Parkbox.
  if (description.ParkSupp != 0) devMode.DirPrint = controls.directPrint ? 1 : 0;
  devMode.dmPublic.dmFields |= DM_COPIES | DM_COLLATE | DM_ORIENTATION;
  devMode.dmPublic.dmCopies = ClampToShort(controls.copies);
  devMode.Copy = ClampToWord(controls.copies);
  devMode.dmPublic.dmCollate = controls.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
  devMode.PageOrder = controls.pageOrder;
  devMode.dmPublic.dmOrientation = controls.portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
}
