// The job's opening (ticket or older header) before its first page, and the ticket's end line.

#include "flow/document_flow.h"
#include "output/output_stream.h"
#include "ticket/job_header.h"

int WriteJobHeader(PDEV* pdev, const char16_t* document_name, const char16_t* parameter_text) {
  if (pdev->DevMode.TicketAv == 0 && pdev->DevMode.AccountingChoice == 0) return 1;
  const std::uint8_t kind = GetTicketKind(*pdev->Definition);
  int written = 0;
  if (kind != 0) {
    written = WriteJobTicket(pdev, document_name, kind, parameter_text);
    if (written && IsTicketFramed(*pdev)) pdev->Flags |= kJobTicketWritten;
  } else {
    written = WriteRcfHeader(pdev);
  }
  FlushSpoolBuffer(pdev);
  return written;
}

int WriteJobTrailer(PDEV* pdev) {
  if (pdev->DevMode.TicketAv == 0 && pdev->DevMode.NumJobs == 0) return 1;
  // The end line closes a framed ticket (only tickets set the flag); without one it would end a job the
  // printer never saw opened.
  if (pdev->Flags & kJobTicketWritten)
    WriteSpoolText(pdev, "\n*JivJobEnd\n");
  FlushSpoolBuffer(pdev);
  return 1;
}
