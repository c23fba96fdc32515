// Feeders with the media loaded in them, media types and roll sizes.

#include "client_object.h"
#include "feature_table.h"
#include "queue_answers.h"

namespace ulvo::client {
namespace {

const FilterList kCapabilitiesAndConstraints{"PrintCapabilities", "PrintConstraints"};

MediaTypeInfo media_type_record(const datRes__MediaType& resource) {
  MediaTypeInfo info = record_of_resource<MediaTypeInfo>(resource);
  info.weight = resource.weight;
  info.material = resource.material;
  info.thickness = resource.thickness;
  info.color = resource.color;
  return info;
}

// Whether the folder takes a media type, by the last constraint that lists the folder's media types; `flag`
// keeps its value without one.
void apply_folder_list(const apiCap__GetQueueConfigurationResponse& configuration, const std::string& id,
                       std::uint8_t& flag) {
  for (const datCap__PrintSettingConstraint* constraint : queue_constraints_of(configuration)) {
    if (constraint && constraint->constraintName == "FolderSupportedMediaTypeList")
      flag = is_listed(id, constraint->constraintValue) ? 1 : 0;
  }
}

// Clears `flag` when a constraint of that name lists the media type.
void apply_exclusion_list(const apiCap__GetQueueConfigurationResponse& configuration, const char* name,
                          const std::string& id, std::uint8_t& flag) {
  for (const datCap__PrintSettingConstraint* constraint : queue_constraints_of(configuration)) {
    if (constraint && constraint->constraintName == name && is_listed(id, constraint->constraintValue)) flag = 0;
  }
}

// The roll loaded in a feeder, joined with its media type and roll size from the configuration answer.
void join_roll(const datRes__Roll& roll, const apiCap__GetQueueConfigurationResponse& configuration,
               FeederInfo& feeder) {
  feeder.media_type->resource_id = roll.mediaTypeId;
  feeder.media_size->roll_size_id = roll.rollSizeId;
  for (const datRes__Resource* resource : resources_of(configuration.printResources)) {
    if (const auto* type = dynamic_cast<const datRes__MediaType*>(resource);
        type && type->resourceId == roll.mediaTypeId) {
      *feeder.media_type = media_type_record(*type);
      apply_folder_list(configuration, roll.mediaTypeId, feeder.media_type->folder_support);
    } else if (const auto* size = dynamic_cast<const datRes__RollSize*>(resource);
               size && size->resourceId == feeder.media_size->roll_size_id) {
      feeder.media_size->width = size->rollWidth;
      feeder.media_size->media_series = size->mediaSeries;
    }
  }
}

}  // namespace

int UX1::GetFeeders(IFeederList& receiver) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  QueueAnswers answers;
  if (const int result = RequestBoth(answers, RequestOrder::status_first, {}, {}); result != UX_OK) return result;
  const ns1__PrinterStatus* printer = first_printer_status(answers.status);
  if (!printer) return UX_OK;
  int index = 0;
  for (const ns1__FeederStatus* feeder : printer->feederStatus) {
    const int feeder_index = index++;
    if (!feeder) continue;
    MediaTypeInfo media_type;
    MediaSizeInfo media_size;
    FeederInfo info;
    info.media_type = &media_type;
    info.media_size = &media_size;
    if (feeder->mediaLevel) info.media_level = *feeder->mediaLevel;
    info.feeder_state = feeder->feederState;
    if (feeder->mediaId) info.media_id = *feeder->mediaId;
    info.feeder_index = feeder_index;
    info.feeder_type = feeder->feederType;
    // Every matching resource applies in turn; the last one wins.
    for (const datRes__Resource* resource : resources_of(answers.status.printResources)) {
      if (!resource || resource->resourceId != info.media_id) continue;
      info.media_short_description = resource->shortDescription;
      info.media_long_description = resource->longDescription;
      if (const auto* roll = dynamic_cast<const datRes__Roll*>(resource)) join_roll(*roll, answers.configuration, info);
    }
    receiver.Add(&info);
  }
  return UX_OK;
}

int UX1::GetMediaTypes(IMediaTypeList& receiver) {
  if (!logged_in_) return UX_NOT_LOGGED_IN;
  PrintCapabilitiesBinding proxy;
  apiCap__GetQueueConfigurationResponse configuration;
  if (const int result = RequestQueueConfiguration(configuration, kCapabilitiesAndConstraints, proxy); result != UX_OK)
    return result;
  const bool foldable_only = IsFeatureSupported(kFoldableOnly);
  if (!foldable_only && !IsFeatureSupported(kFoldableAndTdTable)) return UX_FAILURE;
  for (const datRes__MediaType* type : resources_of_kind<datRes__MediaType>(configuration.printResources)) {
    MediaTypeInfo info = media_type_record(*type);
    if (foldable_only) {
      // Without the folder's list neither byte is known.
      for (const datCap__PrintSettingConstraint* constraint : queue_constraints_of(configuration)) {
        if (!constraint || constraint->constraintName != "FolderSupportedMediaTypeList") continue;
        info.folder_support = is_listed(type->resourceId, constraint->constraintValue) ? 1 : 0;
        info.irt_support = 1;
      }
    } else {
      info.folder_support = 1;
      info.irt_support = 1;
      apply_exclusion_list(configuration, "UnsupportedMediaTypesOnFolder", type->resourceId, info.folder_support);
      apply_exclusion_list(configuration, "UnsupportedMediaTypesOnIRT", type->resourceId, info.irt_support);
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
  for (const datRes__RollSize* size : resources_of_kind<datRes__RollSize>(configuration.printResources)) {
    RollSizeInfo info = record_of_resource<RollSizeInfo>(*size);
    info.roll_width = size->rollWidth;
    info.media_series = size->mediaSeries;
    if (!size->portraitSheetSizeId.empty()) info.portrait_sheet_size_id = size->portraitSheetSizeId.front();
    if (!size->landscapeSheetSizeId.empty()) info.landscape_sheet_size_id = size->landscapeSheetSizeId.front();
    receiver.Add(&info);
  }
  return UX_OK;
}

}  // namespace ulvo::client
