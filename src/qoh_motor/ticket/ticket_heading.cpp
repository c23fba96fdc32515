// The ticket from its version line to the output section: job identity, inbox, accounting, copies, emulation
// and the segment block.

#include "ticket/ticket_context.h"

namespace {

// The version line by TicketMinor; none for a version the driver does not know.
std::optional<std::u16string_view> VersionLine(const TicketContext& context) {
  switch (context.definition.TicketMinor) {
    case 0: return u"BeginTicket 2.0\n";
    case 1: return u"BeginTicket 2.1\n";
    case 3:
      if (context.model == 28 || context.model == 29 || context.model == 30) return u"BeginTicket 2.7\n";
      if (context.IsModel(18, 26)) return u"BeginTicket 2.5\n";
      if (context.dm.ColFeelAv != 0 && context.dm.JobValue9 != 0) return u"BeginTicket 2.4\n";
      return u"BeginTicket 2.3\n";
    default: return std::nullopt;
  }
}

void AddJobName(TicketBuilder& ticket, const TicketContext& context, const char16_t* document_name) {
  if (context.dm.NumJobs == 2) {
    std::u16string name(FieldText(context.dm.TruncDocName));
    name += u' ' + DecimalText(context.dm.CaldraID);
    ticket.AddQuoted(u"JobName", name);
  } else {
    ticket.AddQuoted(u"JobName", DocumentNameText(document_name));
  }
}

// Layout corners 1 to 4 (ul, ur, ll, lr), moved one corner with the page turn.
std::u16string_view LegendCorner(std::int32_t corner, std::uint8_t turn_mode) {
  constexpr std::u16string_view kCorners[] = {u"ul", u"ur", u"ll", u"lr"};
  constexpr int kClockwise[] = {1, 3, 0, 2};       // ul>ur, ur>lr, ll>ul, lr>ll
  constexpr int kAnticlockwise[] = {2, 0, 3, 1};   // ul>ll, ur>ul, ll>lr, lr>ur
  int index = corner - 1;
  if (turn_mode == 1) index = kClockwise[index];
  if (turn_mode == 2) index = kAnticlockwise[index];
  return kCorners[index];
}

void AddLegendLayout(TicketBuilder& ticket, const TicketContext& context) {
  const std::int32_t corner = context.dm.PageCorn;
  if (context.dm.SupJFM != 0 || corner == 0) {
    ticket.Add(u"Legend", u"layout custom imagetop auto");
  } else if (corner == kNotSet) {
    ticket.Add(u"Legend", u"layout custom imagetop top");
  } else if (corner >= 1 && corner <= 4) {
    std::u16string value = u"layout custom imagetop top position ";
    value += LegendCorner(corner, context.pdev.Layout.TurnMode);
    ticket.Add(u"Legend", value);
  }
}

}  // namespace

bool AddTicketHeading(TicketBuilder& ticket, TicketContext& context, const char16_t* document_name,
                      const char16_t* parameter_text) {
  if (!context.framed) return true;
  if (context.definition.TicketMajor == 0) return false;
  const std::optional<std::u16string_view> version = VersionLine(context);
  if (!version) return false;
  context.style = context.definition.TicketMinor == 0 ? 0 : 1;
  ticket.Add(*version);

  if (context.ticket_on && IsBackchannelModel(context.model)) {
    ticket.Add(u"JobCopies", DecimalText(context.dm.dmPublic.dmCopies));
  }
  AddJobName(ticket, context, document_name);
  // The rest of the job parameters is the accounting text, in continuation lines of its own.
  if (context.dm.NumJobs != 2 && parameter_text && *parameter_text) {
    ticket.Add(WithContinuationBreaksOnly(parameter_text));
  }
  return true;
}

void AddJobTypeAndInbox(TicketBuilder& ticket, const TicketContext& context) {
  if (!context.ticket_on) return;
  const DriverDevMode& dm = context.dm;
  const PlotterDefinition& definition = context.definition;
  if (definition.ParkboxSupport == 0) {
    if (context.style == 1) ticket.Add(dm.ToInbox != 0 ? u"JobType interactive" : u"JobType automatic");
    return;
  }
  const bool backchannel_known = definition.BackchannelValueB != 3;
  if (backchannel_known) ticket.Add(dm.DirPrint != 0 ? u"JobType automatic" : u"JobType interactive");
  if (definition.ParkboxSupport == 1 && backchannel_known) {
    ticket.AddQuoted(u"JobStore boxname ", FieldText(dm.ParkName));
  }
  if (definition.ParkboxSupport == 2 && dm.AccountingChoiceCopy == 0) {
    ticket.AddQuoted(u"UserName", FieldText(dm.ParkName));
  }
}

void AddAccountingLines(TicketBuilder& ticket, const TicketContext& context) {
  const DriverDevMode& dm = context.dm;
  if (context.ticket_on && dm.AccountingChoiceCopy != 0) {
    if (FieldText(dm.AccountID) != u"0") ticket.AddQuoted(u"AccountId", FieldText(dm.AccountID));
    ticket.AddQuoted(u"UserName", FieldText(dm.UserName));
    if (FieldText(dm.UserID) != u"0") ticket.AddQuoted(u"UserId", FieldText(dm.UserID));
  }
  if (dm.NumJobs != 2 && dm.AccountingChoice == 1) {
    // The accounting text arrives escaped from the user-interface DLL, in continuation lines of its own.
    if (const std::optional<std::u16string> value = BuildAccountingValue(context.pdev)) {
      ticket.AddUnsplit(u"Custom", *value, TicketValueForm::Plain);
    }
  }
}

void AddBlock(TicketBuilder& ticket, const TicketContext& context) {
  const DriverDevMode& dm = context.dm;
  const std::int16_t copies = dm.dmPublic.dmCopies;
  const std::int16_t collate = dm.dmPublic.dmCollate;
  if (context.ticket_on && context.style == 1 && copies > 1) {
    if (collate == 1) ticket.Add(u"JobCollate", u"on");
    if (collate == 0) ticket.Add(u"JobCollate", u"off");
  }
  if (context.framed) ticket.Add(u"\nBeginBlock block01\n");
  if (context.ticket_on) {
    if (!IsBackchannelModel(context.model)) ticket.Add(u"Copies", DecimalText(copies));
    if (context.style == 0) {
      if (collate == 1 && copies > 1) ticket.Add(u"Collate", u"on");
      if (collate == 0) ticket.Add(u"Collate", u"off");
    }
    ticket.Add(context.style == 1 ? u"Emulation HPGL2" : u"InputEmulation HPGL2");
    ticket.Add(u"HPGL2 origin lowerright");
    ticket.Add(u"Resolution ", DecimalText(context.pdev.Resolution));
  }
  if (context.framed) {
    ticket.Add(context.style == 1 ? u"Type segment" : u"InputType segment");
    ticket.Add(context.style == 1 ? u"Segment 1" : u"InputSegment 1");
  }
  if (context.ticket_on) {
    ticket.Add(u"Pens off");
    if (context.IsModel(28, 30) && dm.FoldedAv != 0) AddLegendLayout(ticket, context);
  }
  if (context.framed) {
    ticket.Add(u"\nEndBlock\n");
    ticket.Add(u"\nBeginOutput output01\n");
    ticket.Add(u"IncludeBlock block01\n");
  }
}
