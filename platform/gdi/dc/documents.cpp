// Documents and pages: StartDocW, StartPage, EndPage, EndDoc and AbortDoc. Each step raises its document
// event, tells the spooler and then the graphics driver, in the order GDI keeps.

#include "gdi/dc/documents.h"

#include "base/winerror.h"
#include "spooler/winspool.h"

using namespace winplat::gdi::dc;
using Document = DeviceContext::Document;

namespace winplat::gdi::dc {

void abort_document(DeviceContext& dc) {
  raise_document_event(dc, DOCUMENTEVENT_ABORTDOC, 0, nullptr, 0, nullptr);
  dc.device->abort();
  dc.device->end_doc(ED_ABORTDOC);
  AbortPrinter(dc.printer);
  dc.document = Document::none;
  dc.job_id = 0;
}

}  // namespace winplat::gdi::dc

namespace {

int fail(DWORD error) {
  SetLastError(error);
  return SP_ERROR;
}

// The printer device context in the document state a call needs, or null with the last error set.
std::shared_ptr<DeviceContext> in_state(HDC hdc, Document needed) {
  auto dc = drawing_dc_of(hdc);
  if (dc && dc->document != needed) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return dc;
}

// The page's end as EndPage has it: the event, the driver's DrvSendPage, the spooler's page.
bool end_page(DeviceContext& dc) {
  if (raise_document_event(dc, DOCUMENTEVENT_ENDPAGE, 0, nullptr, 0, nullptr) == DOCUMENTEVENT_FAILURE) {
    SetLastError(ERROR_PRINT_CANCELLED);
    return false;
  }
  const BOOL sent = dc.device->send_page();
  EndPagePrinter(dc.printer);
  dc.document = Document::open;
  if (!sent) SetLastError(ERROR_WRITE_FAULT);
  return sent;
}

}  // namespace

int WINAPI StartDocW(HDC hdc, const DOCINFOW* lpdi) {
  auto dc = in_state(hdc, Document::none);
  if (!dc) return SP_ERROR;
  if (!lpdi) return fail(ERROR_INVALID_PARAMETER);
  const DOCINFOW* info = lpdi;
  if (raise_document_event(*dc, DOCUMENTEVENT_STARTDOCPRE, sizeof(info), &info, 0, nullptr) == DOCUMENTEVENT_FAILURE)
    return fail(ERROR_PRINT_CANCELLED);
  std::u16string name = info->lpszDocName ? info->lpszDocName : u"";
  std::u16string output = info->lpszOutput ? info->lpszOutput : u"";
  std::u16string datatype = info->lpszDatatype ? info->lpszDatatype : u"";
  DOC_INFO_1W job{name.data(), output.empty() ? nullptr : output.data(), datatype.empty() ? nullptr : datatype.data()};
  DWORD job_id = StartDocPrinterW(dc->printer, 1, reinterpret_cast<LPBYTE>(&job));
  if (job_id == 0) return SP_ERROR;
  if (!dc->device->start_doc(name, job_id)) {
    const DWORD error = GetLastError();
    AbortPrinter(dc->printer);
    return fail(error ? error : ERROR_INVALID_PARAMETER);
  }
  dc->document = Document::open;
  dc->job_id = job_id;
  if (raise_document_event(*dc, DOCUMENTEVENT_STARTDOCPOST, sizeof(job_id), &job_id, 0, nullptr) ==
      DOCUMENTEVENT_FAILURE) {
    abort_document(*dc);
    return fail(ERROR_PRINT_CANCELLED);
  }
  return static_cast<int>(job_id);
}

int WINAPI StartPage(HDC hdc) {
  auto dc = in_state(hdc, Document::open);
  if (!dc) return SP_ERROR;
  if (raise_document_event(*dc, DOCUMENTEVENT_STARTPAGE, 0, nullptr, 0, nullptr) == DOCUMENTEVENT_FAILURE)
    return fail(ERROR_PRINT_CANCELLED);
  if (!StartPagePrinter(dc->printer)) return SP_ERROR;
  if (!dc->device->start_page()) {
    EndPagePrinter(dc->printer);
    return fail(ERROR_WRITE_FAULT);
  }
  dc->document = Document::page;
  return 1;
}

int WINAPI EndPage(HDC hdc) {
  auto dc = in_state(hdc, Document::page);
  if (!dc) return SP_ERROR;
  return end_page(*dc) ? 1 : SP_ERROR;
}

int WINAPI EndDoc(HDC hdc) {
  auto dc = drawing_dc_of(hdc);
  if (!dc) return SP_ERROR;
  if (dc->document == Document::none) return fail(ERROR_INVALID_PARAMETER);
  // A page left open ends with the document.
  if (dc->document == Document::page && !end_page(*dc)) {
    abort_document(*dc);
    return SP_ERROR;
  }
  if (raise_document_event(*dc, DOCUMENTEVENT_ENDDOCPRE, 0, nullptr, 0, nullptr) == DOCUMENTEVENT_FAILURE) {
    abort_document(*dc);
    return fail(ERROR_PRINT_CANCELLED);
  }
  const BOOL ended = dc->device->end_doc(0);
  const BOOL spooled = EndDocPrinter(dc->printer);
  // The caller reads the spooler's answer, whatever the driver does on the event.
  const DWORD spooler_error = spooled ? ERROR_SUCCESS : GetLastError();
  dc->document = Document::none;
  dc->job_id = 0;
  raise_document_event(*dc, DOCUMENTEVENT_ENDDOCPOST, 0, nullptr, 0, nullptr);
  if (!ended) return fail(ERROR_WRITE_FAULT);
  return spooled ? 1 : fail(spooler_error);
}

int WINAPI AbortDoc(HDC hdc) {
  auto dc = drawing_dc_of(hdc);
  if (!dc) return SP_ERROR;
  if (dc->document == Document::none) return fail(ERROR_INVALID_PARAMETER);
  abort_document(*dc);
  return 1;
}
