// Feeders with the media loaded in them, media types and roll sizes.

#include "client_object.h"
#include "feature_table.h"
#include "media_join.h"

namespace ulvo::client {
namespace {

// The names passed as the filter of the configuration request; both GetMediaTypes and GetRollSizes
// read only capabilities and constraints.
const FilterList kCapabilitiesAndConstraints{"PrintCapabilities", "PrintConstraints"};

}  // namespace

int UX1::GetFeeders(IFeederList& receiver) {
  // Each query answers UX_NOT_LOGGED_IN before any request while logged_in_ is false.
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  QueueAnswers answers;
  // The join needs both answers. A failing result is passed back unchanged and the receiver gets
  // nothing.
  if (const int result = RequestBoth(answers, RequestOrder::status_first, {}, {}); result != UX_OK) return result;
  JoinFeeders(answers.status, answers.configuration, receiver);
  return UX_OK;
}

int UX1::GetMediaTypes(IMediaTypeList& receiver) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  PrintCapabilitiesBinding proxy;
  apiCap__GetQueueConfigurationResponse configuration;
  if (const int result = RequestQueueConfiguration(configuration, kCapabilitiesAndConstraints, proxy); result != UX_OK)
    return result;
  // With FoldableOnly, the folder byte comes from the positive folder list. Otherwise,
  // FoldableAndTDTable must hold and the bytes come from the negative lists. A server with neither
  // fails the whole query.
  const bool foldable_only = IsFeatureSupported(kFoldableOnly);
  if (!foldable_only && !IsFeatureSupported(kFoldableAndTdTable)) return UX_FAILURE;
  const datCap__PrintSettingConstraint* folder_list =
      last_constraint_named(configuration, "FolderSupportedMediaTypeList");
  ListedIds folder_ids;
  if (folder_list) folder_ids.add(folder_list->constraintValue);
  const ListedIds not_on_folder = ids_listed_by(configuration, "UnsupportedMediaTypesOnFolder");
  const ListedIds not_on_irt = ids_listed_by(configuration, "UnsupportedMediaTypesOnIRT");
  for (const datRes__MediaType* type : resources_of_kind<datRes__MediaType>(configuration.printResources)) {
    MediaTypeInfo info = media_type_record(*type);
    if (foldable_only) {
      // The last folder list decides; without one neither byte is known.
      if (folder_list) {
        // IRT support is reported as 1 whenever a folder list exists.
        info.folder_support = folder_ids.contains(type->resourceId) ? 1 : 0;
        info.irt_support = 1;
      }
    } else {
      // An id absent from both negative lists gets 1 for both folder and IRT.
      info.folder_support = not_on_folder.contains(type->resourceId) ? 0 : 1;
      info.irt_support = not_on_irt.contains(type->resourceId) ? 0 : 1;
    }
    receiver.Add(&info);
  }
  return UX_OK;
}

int UX1::GetRollSizes(IRollSizeList& receiver) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  PrintCapabilitiesBinding proxy;
  apiCap__GetQueueConfigurationResponse configuration;
  if (const int result = RequestQueueConfiguration(configuration, kCapabilitiesAndConstraints, proxy); result != UX_OK)
    return result;
  // Resources of other kinds in the answer are skipped.
  for (const datRes__RollSize* size : resources_of_kind<datRes__RollSize>(configuration.printResources)) {
    RollSizeInfo info = record_of_resource<RollSizeInfo>(*size);
    info.roll_width = size->rollWidth;
    info.media_series = size->mediaSeries;
    // Only the first listed sheet size of each orientation is reported, and an empty list leaves
    // the record's default.
    if (!size->portraitSheetSizeId.empty()) info.portrait_sheet_size_id = size->portraitSheetSizeId.front();
    if (!size->landscapeSheetSizeId.empty()) info.landscape_sheet_size_id = size->landscapeSheetSizeId.front();
    receiver.Add(&info);
  }
  return UX_OK;
}

}  // namespace ulvo::client
