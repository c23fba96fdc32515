/*
 * Builds the request for the sheet's finishing page. The page kind is chosen from the
 * description's folder type and flavour, and the request carries the context's pointers, language
 * and result. Only for the integrated folder is the stored finisher option word read and mirrored
 * into the settings. That step also resets unknown fold action and method values to kNotSet before
 * the action is copied into the request.
 */
#include "sheet/finishing_page_request.h"

#include <iterator>

#include "settings/driver_devmode.h"
#include "settings/printer_configuration.h"

namespace {

constexpr std::int32_t kIntegratedFolderType = 1;
constexpr std::int32_t kSecondFolderFamilyType = 2;
constexpr int kFolderWordIndex = 10;  // F11 of the stored finisher options
constexpr int kFolderFlagBits[] = {0, 2, 3, 4, 5};
// Each listed bit position fills one entry of folderBits, so the two arrays must have the same
// length.
static_assert(std::size(kFolderFlagBits) == std::size(FinishingPageRequest{}.folderBits));

// Actions 0, 1 and 2 and kNotSet are kept; any other value becomes kNotSet.
bool KnownFoldAction(std::int32_t action) { return (action >= 0 && action <= 2) || action == kNotSet; }

// Methods 0, 2 and 3 and kNotSet are kept; 1 and any other value become kNotSet.
bool KnownFoldMethod(std::int32_t method) { return method == 0 || method == 2 || method == 3 || method == kNotSet; }

void PrepareIntegratedFolder(FinishingPageRequest& request, DriverDevMode& devMode, CRegistryOperations& store) {
  FinisherOptions options{};
  // A nonzero return from ReadFinisherOptions leaves the word at 0, so every folder bit reads as
  // off.
  const std::int32_t word = store.ReadFinisherOptions(&options) == 0 ? options.F[kFolderWordIndex] : 0;
  request.unitsMM = devMode.UnitsMM;
  request.folderWord = word;
  // Example: word 0x0D has bits 0, 2 and 3 set, which gives folderBits {1, 1, 1, 0, 0}.
  for (std::size_t i = 0; i < std::size(kFolderFlagBits); ++i) request.folderBits[i] = (word >> kFolderFlagBits[i]) & 1;
  devMode.FoldProgramFlags = word;
  if (!KnownFoldAction(devMode.VornFoldProgram_eFoldAction)) devMode.VornFoldProgram_eFoldAction = kNotSet;
  if (!KnownFoldMethod(devMode.VornFoldProgram_eFoldMethod)) devMode.VornFoldProgram_eFoldMethod = kNotSet;
  request.foldAction = devMode.VornFoldProgram_eFoldAction;
}

}  // namespace

FinishingPageKind FinishingPageKindFor(const PrinterDescription& description) {
  // Type 2 is tested first, so the flavour matters only for type 1; type 1 without flavour bit 0
  // gets the general page.
  if (description.FolderType == kSecondFolderFamilyType) return FinishingPageKind::SecondFolderFamily;
  if (description.FolderType == kIntegratedFolderType && (description.FolderFlavor & 1) != 0) {
    return FinishingPageKind::IntegratedFolder;
  }
  return FinishingPageKind::General;
}

FinishingPageRequest MakeFinishingPageRequest(PropertySheetContext& context, CRegistryOperations& store) {
  FinishingPageRequest request;
  // The context's description and settings are dereferenced without checks, so both must be set.
  request.kind = FinishingPageKindFor(*context.description);
  request.context = &context;
  request.devMode = context.devMode;
  request.printer = context.printer;
  request.description = context.description;
  request.languageIndex = context.devMode->LanguageIndex;
  request.result = context.result;
  if (request.kind == FinishingPageKind::IntegratedFolder) PrepareIntegratedFolder(request, *context.devMode, store);
  return request;
}
