#include "entry/document_events.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "base/handles.h"
#include "entry/document_event_job.h"
#include "entry/document_event_printer.h"
#include "entry/job_answer_items.h"
#include "entry/job_handoff_mapping.h"
#include "entry/job_handoff_parse.h"
#include "entry/job_handoff_program.h"
#include "entry/job_parameter_items.h"
#include "entry/job_parameter_store.h"
#include "settings/debug_trace.h"
#include "settings/definition_keys.h"
#include "settings/field_text.h"
#include "spooler/winddiui.h"
#include "spooler/winspool.h"
#include "ui/afxwin.h"

namespace {

// This process's creator handle of the document's block, closed at the end of the event, whatever path it
// takes.
class HeldCreatorHandle {
 public:
  explicit HeldCreatorHandle(const OpenedJobMapping& mapping) : handle_(FindCreatorHandle(mapping)) {}
  ~HeldCreatorHandle() {
    if (handle_) CloseHandle(*handle_);
  }
  HeldCreatorHandle(const HeldCreatorHandle&) = delete;
  HeldCreatorHandle& operator=(const HeldCreatorHandle&) = delete;

  // True when this process made the block: only then does it hold the program's answer to our document.
  bool Created() const { return handle_.has_value(); }

 private:
  std::optional<HANDLE> handle_;
};

// The creator's default security for the block, with a handle the hand-off program inherits.
SECURITY_ATTRIBUTES InheritableAttributes() {
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof attributes;
  attributes.lpSecurityDescriptor = nullptr;
  attributes.bInheritHandle = TRUE;
  return attributes;
}

void CancelJob(HANDLE printer, DWORD jobId) {
  if (!SetJobW(printer, jobId, 0, nullptr, JOB_CONTROL_DELETE)) {
    DebugTrace("In DOCUMENTEVENT_STARTDOCPOST - Cancel job failed");
  }
}

}  // namespace

int OnStartDoc(HANDLE printer, const DOCINFOW* const* docInfo) {
  DebugTrace("----->in DrvDocumentEvent");
  DebugTrace("----->in DOCUMENTEVENT_STARTDOC call");
  const std::int32_t modelCode = ReadModelCode(printer);
  const bool serverModel = modelCode == kServerModelCode;
  const int state = IsJobInfoRequired(printer, serverModel ? 1 : 0, modelCode, 0);
  if (state == kJobInfoNone && !serverModel) return 1;
  // A job printed to a file gets no hand-off; on the server model only such a job gets a block.
  const bool printToFile = IsJobPrintedToFile(printer, docInfo) != 0;
  if (printToFile != serverModel) return 1;
  const auto name = JobMappingName(printer);
  if (!name) return 1;

  SECURITY_ATTRIBUTES attributes = InheritableAttributes();
  if (serverModel) {
    // The creator's handle stays open in the process until the post-start or abort event closes it.
    CreateJobMapping(name->c_str(), &attributes, nullptr, 1);
    return 1;
  }
  const std::u16string documentName = GetDocumentName(docInfo);
  // Without a block of its own the program could only answer into another document's.
  if (CreateJobMapping(name->c_str(), &attributes, documentName.c_str(), 0) == INVALID_HANDLE_VALUE) return 1;
  StartJobHelper(printer, 0, *name);
  return 1;
}

void OnStartDocPost(HANDLE printer, DWORD jobId, std::u16string& jobParameters) {
  DebugTrace("----->in DrvDocumentEvent");
  DebugTrace("----->in DOCUMENTEVENT_STARTDOCPOST call");
  jobParameters.clear();
  const std::int32_t modelCode = ReadModelCode(printer);
  const bool serverModel = modelCode == kServerModelCode;
  const auto name = JobMappingName(printer);
  if (!name) return;
  DebugTrace("----->in DOCUMENTEVENT_STARTDOCPOST call - OpenFileMapping");
  const OpenedJobMapping mapping(*name);
  const HeldCreatorHandle creator(mapping);
  DebugTrace("----->in DOCUMENTEVENT_STARTDOCPOST call - After OpenFileMapping");

  auto copy = std::make_unique<DriverDevMode>();
  if (!GetJobDevMode(printer, jobId, copy.get())) return;
  const int state = IsJobInfoRequired(printer, serverModel ? 1 : 0, modelCode, copy->LanguageIndex);
  AddBackchannelJobTags(printer, *copy, jobParameters);
  if (UpdateDevModeUserName(copy.get())) AppendTaggedItem(jobParameters, u'A', FieldText(copy->UserName));

  if (serverModel) return;

  const bool answerPresent = creator.Created();
  const std::u16string_view block = answerPresent ? JobMappingText(mapping.view()) : std::u16string_view();

  JobHandoffAnswer answer;
  InitJobHandoffAnswer(&answer);
  const int keep = answerPresent ? ParseJobMappingAnswer(block, &answer, state) : 1;
  if (ApplyJobAnswer(*copy, jobParameters, answerPresent ? &answer : nullptr, keep, state, printer) == kCancelJob) {
    CancelJob(printer, jobId);
    return;
  }
  if (state != kJobInfoInDevMode) AddColorFeelItem(*copy, jobParameters, printer);
}

void OnAbortDoc(HANDLE printer) {
  if (const auto name = JobMappingName(printer)) ReleaseCreatorHandle(*name);
}

DLLEXPORT int DrvDocumentEvent(HANDLE hPrinter, HDC, int iEsc, ULONG cbIn, PVOID pvIn, ULONG, PVOID) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  switch (iEsc & 0xFFFF) {
    case DOCUMENTEVENT_STARTDOC: {
      const bool given = pvIn && cbIn >= sizeof(const DOCINFOW*);
      OnStartDoc(hPrinter, given ? static_cast<const DOCINFOW* const*>(pvIn) : nullptr);
      break;
    }
    case DOCUMENTEVENT_STARTDOCPOST: {
      if (!pvIn || cbIn < sizeof(DWORD)) break;
      const DWORD jobId = *static_cast<const DWORD*>(pvIn);
      std::u16string jobParameters;
      OnStartDocPost(hPrinter, jobId, jobParameters);
      if (!jobParameters.empty()) StoreJobParameters(jobParameters, hPrinter, jobId);
      break;
    }
    case DOCUMENTEVENT_ABORTDOC:
      OnAbortDoc(hPrinter);
      break;
    default:
      break;
  }
  return DOCUMENTEVENT_SUCCESS;
}
