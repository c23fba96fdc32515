// CXMLParser: saving the loaded document, as the definition cache or where the user chooses.

#include "frame/error_dialogs.h"
#include "frame/folder_paths.h"
#include "frame/language_texts.h"
#include "parser/failure_trace.h"
#include "parser/xml_parser.h"
#include "store/accounting_store.h"
#include "store/definition_cache.h"

namespace {

constexpr int kSaved = 400;
constexpr int kAccessDenied = 300;
constexpr int kNotSaved = 2;
constexpr int kFileSaveError = 1018;
constexpr UINT kSaveFolderTitleText = 3204;

constexpr FailureLines kWriteLines = {"CXMLParser::WriteXMLOnDisk: Exception with error: %s",
                                      "CXMLParser::WriteXMLOnDisk: Exception with error: %d"};

}  // namespace

// Answers kSaved on S_OK and otherwise the HRESULT itself as an int; an exception with access
// denied answers kAccessDenied, and any other exception answers kNotSaved.
int CXMLParser::WriteXMLOnDisk() {
  try {
    if (!Root()) return kNotSaved;
    const HRESULT result = document->save(_variant_t(savePath.c_str()));
    return result == S_OK ? kSaved : static_cast<int>(result);
  } catch (const _com_error& error) {
    TraceCurrentFailure(kWriteLines);
    return error.Error() == E_ACCESSDENIED ? kAccessDenied : kNotSaved;
  } catch (...) {
    TraceCurrentFailure(kWriteLines);
    return kNotSaved;
  }
}

int CXMLParser::SaveToCache() {
  try {
    const std::u16string path = CacheFilePath(printer);
    // With no cache path nothing is written and 0 is answered.
    if (path.empty()) return 0;
    savePath = path;
    switch (WriteXMLOnDisk()) {
      case kSaved:
        // The timestamp and path are recorded only after a successful write.
        WriteCacheTimestamp(printer);
        WriteCachePath(path, printer);
        return 1;
      case kAccessDenied:
        ShowErrorDialog(printer, language, kFileSaveError, nullptr);
        return 0;
      default:
        return 0;
    }
  } catch (...) {
    return 0;
  }
}

int CXMLParser::SaveAs(const std::u16string& path) {
  try {
    // The title and store name are fetched first, so a failure there answers 0 before anything is
    // written.
    const std::u16string title = LoadTextById(kSaveFolderTitleText, nullptr, language, printer);
    std::u16string storeName;
    GetPrinterStoreName(printer, storeName);
    savePath = path;
    // Only an empty path or an access-denied write leads on to the folder choice.
    if (!savePath.empty() && WriteXMLOnDisk() != kAccessDenied) return 1;
    // Nowhere to write: the user names the folder, and the next SaveToCache writes the file there.
    std::u16string folder;
    if (!BrowseForFolder(title, folder, nullptr)) return 0;
    // Ensures a separator, so folder D:\out with store name S records D:\out\S.
    if (!folder.ends_with(u'\\')) folder += u'\\';
    WriteCachePath(folder + storeName, printer);
    return 1;
  } catch (...) {
    // Nothing was recorded.
    return 0;
  }
}
