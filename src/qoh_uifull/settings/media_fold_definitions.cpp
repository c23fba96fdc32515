#include "settings/media_fold_definitions.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "base/modules.h"
#include "entry/user_language.h"
#include "settings/acquired_merge.h"
#include "settings/definition_file.h"
#include "settings/description_lists.h"
#include "settings/queue_caps_parser.h"
#include "settings/xml_managment.h"
#include "sheet/property_sheet_context.h"

namespace {

// Names the media in the user's language; the language module is released with it.
class MediaTypeNamer {
 public:
  explicit MediaTypeNamer(HANDLE printer) : devMode_(std::make_unique<DriverDevMode>()) {
    devMode_->LanguageIndex = UserLanguageIndex(printer);
    context_.printer = printer;
    context_.devMode = devMode_.get();
    parser_.SetContext(&context_);
  }
  ~MediaTypeNamer() {
    if (context_.languageModule != nullptr) FreeLibrary(context_.languageModule);
  }
  MediaTypeNamer(const MediaTypeNamer&) = delete;
  MediaTypeNamer& operator=(const MediaTypeNamer&) = delete;

  CString Name(std::int32_t mediaId) { return parser_.GetMediaTypeTextById(mediaId); }

 private:
  std::unique_ptr<DriverDevMode> devMode_;  // carries only the language
  PropertySheetContext context_;
  CQueueCapsParser parser_;
};

std::u16string_view TextOf(const CString& text) {
  return {text.GetString(), static_cast<std::size_t>(text.GetLength())};
}

void ApplyDefinitionMediaTypes(PrinterDescription& d, HANDLE printer) {
  const std::int32_t count = std::clamp(d.MTypeNum, 0, static_cast<std::int32_t>(std::size(d.MTypeVal)));
  if (!AllocateAcquiredMediaLists(d, count)) return;
  std::u16string text;
  ReadDefinitionFile(printer, text);
  if (text.empty()) return;
  CXMLManagment definition(text);
  MediaTypeNamer namer(printer);
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t foldMask = 0;
    const std::int32_t mediaId = i == 0 ? definition.ReadIntPair(u"MTypeVal", u"MediaFold", foldMask)
                                        : definition.GetNextIndexedIntPair(u"MTypeVal", u"MediaFold", foldMask);
    d.AcqMediaFlags[i] = foldMask;
    d.AcqMediaNames[i] = NewAcquiredText(TextOf(namer.Name(mediaId)));
    d.AcqMediaKeys[i] = NewAcquiredText(TextOf(CQueueCapsParser::FindMediaTypeKey(mediaId)));
  }
}

}  // namespace

void ApplyMediaFoldDefinitions(PrinterDescription& description, HANDLE printer, const MediaEntryList& mediaTypes,
                               BOOL fromPrinter) {
  if (fromPrinter) {
    ApplyAcquiredMediaTypes(description, mediaTypes);
  } else {
    ApplyDefinitionMediaTypes(description, printer);
  }
}
