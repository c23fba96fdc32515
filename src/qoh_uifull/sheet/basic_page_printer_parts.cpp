// The Basic page's handlers of the printer information tree and the document workflow group: each hands the
// page and the context to the part that keeps the state.

#include "settings/debug_trace.h"
#include "sheet/basic_printer_query.h"
#include "sheet/basic_property_page.h"
#include "sheet/parkbox_address.h"

void CBasicPropertyPage::OnRefresh() {
  // The query rebuilt the description's media lists only when the printer answered.
  if (!RunRefreshPrinterQuery(*context_, *this, query_, infoTree_)) return;
  RefillMediaCombos();
  UpdateCutSizeAndMediaType();
}

void CBasicPropertyPage::OnExpandAll() { infoTree_.ExpandAll(*this); }

void CBasicPropertyPage::OnCollapseAll() { infoTree_.CollapseAll(*this); }

void CBasicPropertyPage::OnSelchangingTree(NMHDR*, LRESULT* result) { *result = CPrinterInfoTree::RefuseSelection; }

void CBasicPropertyPage::ReloadWorkflowGroup() {
  const bool byName = Description().ParkSupp == 1;
  if (byName) workflow_.ShowDevModeParkName(*this, *context_);
  workflow_.UpdateWorkflowGroup(*this, *context_, query_.host, true);
  if (byName) workflow_.ReadBackInboxName(*this, *context_);
}

void CBasicPropertyPage::OnToInbox() { SetModified(); }

void CBasicPropertyPage::OnDirectPrint() { SetModified(); }

void CBasicPropertyPage::OnOpenParkbox() { OpenParkbox(*this, *context_, query_); }

void CBasicPropertyPage::OnCbnSelchangeEditParkName() {
  DebugTrace("----->OnCbnSelchangeEditParkName call");
  SetModified();
}

void CBasicPropertyPage::SetfocusEditParkName() { workflow_.OnSetfocusParkName(*this, *context_); }

void CBasicPropertyPage::KillfocusEditParkName() { workflow_.OnKillfocusParkName(*this); }

void CBasicPropertyPage::OnCbnEditchangeEditParkName() {
  workflow_.OnEditchangeParkName(*this, *context_);
  SetModified();
}

void CBasicPropertyPage::OnCbnCloseupEditParkName() { workflow_.OnCloseupParkName(*this); }
