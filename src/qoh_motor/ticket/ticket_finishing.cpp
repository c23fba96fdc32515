// The finishing lines of the ticket: the folder unit's fold program, the standard folder, legend folding
// and the delivery of the sheets.

#include "ticket/ticket_context.h"

namespace {

constexpr std::int32_t kFoldProgramUsed = 0x1;
constexpr std::int32_t kFoldActionDefaultsToFirst = 0x4;

// The fold program names its unit by UnitsMM 1 exactly.
std::u16string_view FoldUnit(const DriverDevMode& dm) { return LengthUnitText(dm.UnitsMM == 1); }

void AddFoldProgram(TicketBuilder& ticket, const TicketContext& context) {
  const DriverDevMode& dm = context.dm;
  ticket.Add(u"Fold", u"on");
  if (dm.VornFoldProgram_bUseDefault == 1) return;

  const std::int32_t stored_action = dm.VornFoldProgram_eFoldAction;
  std::int32_t action = stored_action;
  if (action == kNotSet) action = (dm.FoldProgramFlags & kFoldActionDefaultsToFirst) != 0 ? 0 : 1;
  switch (action) {
    case 0: ticket.Add(u"Fold", u"type first method zfold"); break;
    case 1: ticket.Add(u"Fold", u"type second method zfold"); ticket.Add(u"Reinforce", u"off"); break;
    case 2: ticket.Add(u"Fold", u"type second method zfold"); ticket.Add(u"Reinforce", u"on"); break;
    default: break;
  }

  if (dm.VornFoldProgram_bUseDefaultPacketSize == 0) {
    std::u16string size = u"size ";
    FormatTenths(size, dm.VornFoldProgram_iWidth, context.metric);
    if (stored_action == 1 || stored_action == 2) {
      size += u' ';
      FormatTenths(size, dm.VornFoldProgram_iHeight, context.metric);
    }
    size += FoldUnit(dm);
    ticket.Add(u"Fold", size);
  }
  ticket.Add(u"MediaDeposit", u"belt");

  switch (dm.VornFoldProgram_eFoldMethod) {
    case 0:
    case kNotSet: ticket.Add(u"Fold", u"backpanel none edge 0 mm"); break;
    case 2: ticket.Add(u"Fold", u"backpanel covered edge 0 mm"); break;
    case 3: {
      std::u16string edge = u"backpanel covered edge ";
      FormatTenths(edge, dm.VornFoldProgram_iBindingStrip, context.metric);
      edge += FoldUnit(dm);
      ticket.Add(u"Fold", edge);
      break;
    }
    default: break;
  }
}

void AddStandardFold(TicketBuilder& ticket, const TicketContext& context) {
  const DriverDevMode& dm = context.dm;
  std::u16string fold;
  switch (dm.FoldMethod) {
    case 0: fold = u"method standard"; break;
    case 1: fold = u"method ericsson"; break;
    case 2: fold = u"method afnor"; break;
    default: ticket.Add(u"Fold", u"on"); return;
  }
  fold += dm.PortraitFold != 0 ? u" orientation portrait" : u" orientation auto";
  if (dm.FoldPackSize != 0) {
    fold += u" size ";
    FormatPageSize(context.pdev, fold);
  }
  if (dm.BindingEdge == 1 && dm.BindingEdgeValue != kNotSet) {
    fold += u" edge ";
    FormatLengthText(context.pdev, fold);
  } else if (dm.BindingEdge == 2) {
    fold += context.metric ? u" edge 0 mm" : u" edge 0 inch";
  }

  const char16_t* type = nullptr;
  const char16_t* punch = u"off";
  const char16_t* reinforce = u"off";
  switch (dm.FoldOption) {
    case 4: type = u" type second"; break;
    case 5: type = u" type first"; break;
    case 6: type = u" type second"; punch = u"on"; break;
    case 7: type = u" type second"; reinforce = u"on"; break;
    default: break;
  }
  if (type) {
    fold += type;
    ticket.Add(u"Fold", fold);
    ticket.Add(u"Punch", punch);
    ticket.Add(u"Reinforce", reinforce);
  }

  if (dm.FoldOption != 5) {
    switch (dm.DeliveryOption) {
      case 8: ticket.Add(u"MediaDeposit", u"stacker"); break;
      case 9: ticket.Add(u"MediaDeposit", u"belt 1"); break;
      case 10: ticket.Add(u"MediaDeposit", u"belt 2"); break;
      case 11: ticket.Add(u"MediaDeposit", u"belt"); break;
      default: break;
    }
  }
}

void AddLegendFolding(TicketBuilder& ticket, const TicketContext& context) {
  const DriverDevMode& dm = context.dm;
  switch (dm.PageCorn) {
    case 0: ticket.Add(u"Legend position ", u"auto"); break;
    case 1: ticket.Add(u"Legend position ", u"ul"); break;
    case 2: ticket.Add(u"Legend position ", u"ur"); break;
    case 3: ticket.Add(u"Legend position ", u"ll"); break;
    case 4: ticket.Add(u"Legend position ", u"lr"); break;
    default: break;
  }
  const std::u16string_view imagetop =
      dm.Rotation != 6 ? u"top" : (dm.Extra180 != 0 ? u"right" : u"left");
  ticket.Add(u"Legend imagetop ", imagetop);

  if (dm.FoldConf != 1) {
    ticket.Add(u"Fold", u"on");
    return;
  }
  ticket.Add(u"Fold method", u"zfold");
  if (dm.FoldOption == 5) ticket.Add(u"Fold type", u"first");
  if (dm.FoldOption == 4) ticket.Add(u"Fold type", u"second");
  if (dm.DeliveryOption == 8) ticket.Add(u"MediaDeposit", u"stacker");
  if (dm.DeliveryOption == 9) ticket.Add(u"MediaDeposit", u"belt");
  std::u16string size = u"Fold size ";
  FormatPageSize(context.pdev, size);
  ticket.Add(size);
  switch (dm.FoldPref) {
    case 0: ticket.Add(u"Fold ", u"exact"); break;
    case 1: ticket.Add(u"Fold ", u"backpanel covered"); break;
    case 2: {
      std::u16string edge = u"edge ";
      FormatLengthText(context.pdev, edge);
      edge += u" edgeposition ";
      edge += dm.FoldPos != 0 ? u"left" : u"top";
      ticket.Add(u"Fold ", edge);
      break;
    }
    default: break;
  }
  ticket.Add(u"Fold orientation ", dm.FoldOrien != 0 ? u"landscape" : u"portrait");
}

}  // namespace

void AddFinishing(TicketBuilder& ticket, const TicketContext& context) {
  if (!context.ticket_on) return;
  const DriverDevMode& dm = context.dm;
  if (dm.FoldedAv != 0) {
    if ((dm.FoldProgramFlags & kFoldProgramUsed) != 0) {
      AddFoldProgram(ticket, context);
    } else {
      AddStandardFold(ticket, context);
    }
  } else if (dm.IRTAv != 0 || dm.CDTAv != 0 || dm.HVSAv != 0 || dm.FinNon != 0 || dm.Tdt != 0 || dm.Ext != 0 ||
             dm.Lrt != 0 || dm.FinVal == 7 || dm.FinVal == 8 || dm.FinVal == 12) {
    ticket.Add(u"Fold", u"off");
  }
  if (dm.FinVal == 11) AddLegendFolding(ticket, context);

  if (dm.FoldedAv != 0 && dm.FoldMethod == kNotSet && context.model == 23) ticket.Add(u"MediaDeposit", u"stacker ");
  if (dm.IRTAv != 0 || dm.Tdt != 0 || dm.FinVal == 7) ticket.Add(u"MediaDeposit", u"stacker 1");
  if (dm.CDTAv != 0 || dm.HVSAv != 0 || dm.Ext != 0 || dm.Back != 0 || dm.Lrt != 0 || dm.FinVal == 8) {
    ticket.Add(u"MediaDeposit", u"stacker 2");
  }
}
