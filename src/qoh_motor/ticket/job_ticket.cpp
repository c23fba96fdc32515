// The job ticket ahead of the first page: every line is built first, then the framing, the byte-order mark
// and the lines in the ticket kind's encoding go out together.

#include <new>
#include <vector>

#include "output/output_stream.h"
#include "ticket/job_header.h"
#include "ticket/ticket_context.h"

namespace {

constexpr int kTicketIn8BitText = 1;
constexpr int kTicketInUtf16 = 2;

void WriteLine(PDEV* pdev, char16_t* line, int kind) {
  const std::size_t length = std::char_traits<char16_t>::length(line);
  if (kind == kTicketInUtf16) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(line[i] & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(line[i] >> 8));
    }
    WriteSpoolBytes(pdev, bytes.data(), static_cast<int>(bytes.size()));
  } else if (kind == kTicketIn8BitText) {
    std::vector<char> bytes(length + 1);
    ULONG written = 0;
    EngUnicodeToMultiByteN(bytes.data(), static_cast<ULONG>(length), &written, reinterpret_cast<PWSTR>(line),
                           static_cast<ULONG>(length * sizeof(char16_t)));
    WriteSpoolBytes(pdev, bytes.data(), static_cast<int>(written));
  }
}

void WriteTicket(PDEV* pdev, const TicketBuilder& ticket, bool framed, int kind) {
  if (framed) WriteSpoolText(pdev, "*JivJobBegin\r\n");
  constexpr std::uint8_t kByteOrderMark[] = {0xFF, 0xFE};
  WriteSpoolBytes(pdev, kByteOrderMark, sizeof kByteOrderMark);
  for (char16_t* line : ticket.lines().Lines) {
    if (!line) break;
    WriteLine(pdev, line, kind);
  }
  if (framed) WriteSpoolText(pdev, "\n*JivJobData\n");
}

bool BuildTicket(TicketBuilder& ticket, TicketContext& context, const char16_t* document_name,
                 const char16_t* parameter_text) {
  if (!AddTicketHeading(ticket, context, document_name, parameter_text)) return false;
  AddJobTypeAndInbox(ticket, context);
  AddAccountingLines(ticket, context);
  AddBlock(ticket, context);
  AddColourAndQuality(ticket, context);
  AddPageHandling(ticket, context);
  AddFinishing(ticket, context);
  if (context.ticket_on && context.dm.StampExist != 0) {
    // The stamp value ends without a line feed: the next line begins with one.
    if (const std::optional<std::u16string> stamp = BuildStampValue(context.pdev)) {
      ticket.Add(u"stamp ", *stamp, TicketValueForm::Raw);
    }
  }
  if (context.framed) {
    ticket.Add(u"\nEndOutput");
    ticket.Add(u"EndTicket");
  }
  return !ticket.failed();
}

}  // namespace

TicketContext::TicketContext(const PDEV& device)
    : pdev(device),
      dm(device.DevMode),
      definition(*device.Definition),
      ticket_on(device.DevMode.TicketAv != 0),
      framed(IsTicketFramed(device)),
      model(device.DevMode.StrVerM),
      metric(device.DevMode.UnitsMM != 0),
      paper(LeadingNumber(FieldText(device.DevMode.CurMediaName))),
      auto_layout(definition.BackchannelFlag != 0 && dm.FoldedAv != 0 && dm.SupJFM != 0),
      fixed_turn(definition.BackchannelFlag != 0 && dm.FoldedAv != 0 && dm.SupJFM == 0) {}

char16_t** TicketBuilder::NextSlot() {
  if (failed_ || count_ == list_.Lines.size()) {
    failed_ = true;
    return nullptr;
  }
  return &list_.Lines[count_];
}

void TicketBuilder::Add(std::u16string_view key, std::u16string_view value, TicketValueForm form) {
  char16_t** slot = NextSlot();
  if (!slot) return;
  if (AddTicketLine(slot, key, value, form)) {
    ++count_;
  } else {
    failed_ = true;
  }
}

void TicketBuilder::AddQuoted(std::u16string_view key, std::u16string_view raw_value) {
  Add(key, EscapeTicketPath(raw_value), TicketValueForm::Quoted);
}

void TicketBuilder::AddUnsplit(std::u16string_view key, std::u16string_view value, TicketValueForm form) {
  char16_t** slot = NextSlot();
  if (!slot) return;
  if (AddTicketLineUnsplit(slot, key, value, form)) {
    ++count_;
  } else {
    failed_ = true;
  }
}

bool IsTicketFramed(const PDEV& pdev) { return pdev.DevMode.TicketAv != 0 || pdev.DevMode.NumJobs != 0; }

int WriteJobTicket(PDEV* pdev, const char16_t* document_name, int kind, const char16_t* parameter_text) {
  if (!pdev || !pdev->Definition) return 0;
  try {
    TicketBuilder ticket;
    TicketContext context(*pdev);
    if (!BuildTicket(ticket, context, document_name, parameter_text)) return 0;
    WriteTicket(pdev, ticket, context.framed, kind);
    return 1;
  } catch (const std::bad_alloc&) {
    // A ticket that cannot be built whole is not written at all.
    return 0;
  }
}
