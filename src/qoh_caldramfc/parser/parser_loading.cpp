// CXMLParser: construction, the texts it holds, loading and releasing the document.

#include "frame/error_dialogs.h"
#include "frame/language_texts.h"
#include "frame/text_boxes.h"
#include "parser/doctype_cut.h"
#include "parser/failure_trace.h"
#include "parser/field_index.h"
#include "parser/xml_parser.h"
#include "ui/winuser.h"

namespace {

constexpr int kComponentMissingError = 1012;
constexpr UINT kLoadFailureCaptionText = 6280;
constexpr UINT kLoadFailureMessageText = 6281;

constexpr FailureLines kInitLines = {"CXMLParser::InitParser: Exception with error: %s",
                                     "CXMLParser::InitParser: Exception"};
constexpr FailureLines kReleaseLines = {"XMLParser::ReleaseParser: exception", "XMLParser::ReleaseParser: exception"};

}  // namespace

CXMLParser::CXMLParser() = default;

// Only this constructor turns on reporting of load failures, by error dialog.
CXMLParser::CXMLParser(const std::u16string& text) : xmlText(text), reportLoadErrors(1), reportByErrorDialog(1) {}

CXMLParser::~CXMLParser() = default;

void CXMLParser::SetXMLText(const std::u16string& text) { xmlText = text; }

void CXMLParser::SetUserContext(const std::u16string& name, int useUserNameFlag, int useSovantaFlag) {
  useUserName = useUserNameFlag;
  useSovanta = useSovantaFlag;
  // The name is kept only when the flag asks for it and is emptied otherwise.
  userName = useUserNameFlag ? name : std::u16string();
}

// With an empty filePath the held xmlText is parsed after CutDoctype; otherwise the file is
// loaded. Answers 1 only when the DOM reports that the load succeeded.
int CXMLParser::InitParser(std::u16string_view filePath) {
  // A thread already in the other apartment refuses; then there is nothing of ours to give back.
  const bool comTaken = SUCCEEDED(CoInitialize(nullptr));
  bool loaded = false;
  bool notCreatedOrThrown = true;
  // The old index is dropped before the document changes, so Fields() builds a new one for the new
  // document.
  fieldIndex_.reset();
  try {
    document = nullptr;
    if (SUCCEEDED(document.CreateInstance(u"Msxml2.DOMDocument", nullptr, CLSCTX_ALL))) {
      // External resolution, validation and asynchronous loading are switched off, so the call
      // below returns only after the whole document has been parsed.
      document->PutresolveExternals(VARIANT_FALSE);
      document->PutvalidateOnParse(VARIANT_FALSE);
      document->Putasync(VARIANT_FALSE);
      const VARIANT_BOOL result = filePath.empty()
                                      ? document->loadXML(_bstr_t(CutDoctype(xmlText).c_str()))
                                      : document->load(_variant_t(std::u16string(filePath).c_str()));
      loaded = result == VARIANT_TRUE;
      // Reached only when creation worked and nothing threw, so a text that merely fails to parse
      // leaves this false.
      notCreatedOrThrown = false;
    }
  } catch (...) {
    TraceCurrentFailure(kInitLines);
  }
  if (loaded) {
    // A successful CoInitialize is kept until ReleaseParser undoes it; on failure it is undone at
    // once.
    if (comTaken) ++heldComInitializations_;
    return 1;
  }
  ReportLoadFailure(notCreatedOrThrown);
  if (comTaken) CoUninitialize();
  return 0;
}

void CXMLParser::ReportLoadFailure(bool notCreatedOrThrown) const {
  if (!reportLoadErrors) return;
  try {
    if (reportByErrorDialog) {
      // A text that does not parse is the caller's to tell; a missing component is the user's to mend.
      if (notCreatedOrThrown) ShowErrorDialog(printer, language, kComponentMissingError, nullptr);
      return;
    }
    // Without the dialog setting, any failure, a parse failure included, shows the text box.
    ShowTextBox(kLoadFailureCaptionText, kLoadFailureMessageText, nullptr, language, printer);
  } catch (...) {
    TraceCurrentFailure(kInitLines);
  }
}

void CXMLParser::ReleaseParser() {
  fieldIndex_.reset();
  try {
    document = nullptr;
  } catch (...) {
    TraceCurrentFailure(kReleaseLines);
  }
  // Undoes every CoInitialize that InitParser kept, including those of repeated loads.
  for (; heldComInitializations_ > 0; --heldComInitializations_) CoUninitialize();
}

IXMLDOMElementPtr CXMLParser::Root() const { return document ? document->GetdocumentElement() : nullptr; }

// Null when no document root exists; otherwise the index is built on the first field query and
// reused afterwards.
const FieldIndex* CXMLParser::Fields() {
  if (!Root()) return nullptr;
  // Rebuilds when no index exists yet or when it was made for another document, for example after
  // a new load.
  if (!fieldIndex_ || !fieldIndex_->Indexes(document)) {
    fieldIndex_.reset();
    fieldIndex_ = std::make_unique<FieldIndex>(document);
  }
  return fieldIndex_.get();
}
