#include "media_join.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ulvo::client {
namespace {

// The configuration answer's media types and roll sizes by id (the last of an id wins, as in a walk in order)
// and the folder's list of media types, gathered once per answer.
class MediaConfiguration {
 public:
  explicit MediaConfiguration(const apiCap__GetQueueConfigurationResponse& configuration) {
    const auto& resources = resources_of(configuration.printResources);
    media_types_.reserve(resources.size());
    roll_sizes_.reserve(resources.size());
    for (const datRes__Resource* resource : resources) {
      if (const auto* type = dynamic_cast<const datRes__MediaType*>(resource))
        media_types_[type->resourceId] = type;
      else if (const auto* size = dynamic_cast<const datRes__RollSize*>(resource))
        roll_sizes_[size->resourceId] = size;
    }
    // The last list decides; without one the folder byte keeps its value.
    folder_list_ = last_constraint_named(configuration, "FolderSupportedMediaTypeList");
    if (folder_list_) folder_ids_.add(folder_list_->constraintValue);
  }

  // The roll loaded in a feeder, joined with its media type and roll size.
  void join_roll(const datRes__Roll& roll, MediaTypeInfo& media_type, MediaSizeInfo& media_size) const {
    media_type.resource_id = roll.mediaTypeId;
    media_size.roll_size_id = roll.rollSizeId;
    if (const auto type = media_types_.find(roll.mediaTypeId); type != media_types_.end()) {
      media_type = media_type_record(*type->second);
      if (folder_list_) media_type.folder_support = folder_ids_.contains(roll.mediaTypeId) ? 1 : 0;
    }
    if (const auto size = roll_sizes_.find(roll.rollSizeId); size != roll_sizes_.end()) {
      media_size.width = size->second->rollWidth;
      media_size.media_series = size->second->mediaSeries;
    }
  }

 private:
  std::unordered_map<std::string_view, const datRes__MediaType*> media_types_;
  std::unordered_map<std::string_view, const datRes__RollSize*> roll_sizes_;
  const datCap__PrintSettingConstraint* folder_list_ = nullptr;
  ListedIds folder_ids_;
};

// What a feeder's record takes from the resources of its media id.
struct JoinedMedia {
  std::string short_description;
  std::string long_description;
  MediaTypeInfo media_type;
  MediaSizeInfo media_size;
};

// The media joined for each media id that feeders name, each joined once however many feeders name it.
class FeederMedia {
 public:
  FeederMedia(const datRes__PrintResources* status_resources, const MediaConfiguration& configuration)
      : configuration_(configuration) {
    const auto& resources = resources_of(status_resources);
    resources_by_id_.reserve(resources.size());
    for (const datRes__Resource* resource : resources) {
      if (resource) resources_by_id_[resource->resourceId].push_back(resource);
    }
  }

  const JoinedMedia& of(const std::string& media_id) {
    const auto [joined, added] = joined_.try_emplace(media_id);
    if (!added) return joined->second;
    const auto resources = resources_by_id_.find(media_id);
    if (resources == resources_by_id_.end()) return joined->second;
    // Every matching resource applies in turn; the last one wins.
    for (const datRes__Resource* resource : resources->second) {
      joined->second.short_description = resource->shortDescription;
      joined->second.long_description = resource->longDescription;
      if (const auto* roll = dynamic_cast<const datRes__Roll*>(resource))
        configuration_.join_roll(*roll, joined->second.media_type, joined->second.media_size);
    }
    return joined->second;
  }

 private:
  const MediaConfiguration& configuration_;
  std::unordered_map<std::string_view, std::vector<const datRes__Resource*>> resources_by_id_;
  std::unordered_map<std::string, JoinedMedia> joined_;
};

}  // namespace

MediaTypeInfo media_type_record(const datRes__MediaType& resource) {
  MediaTypeInfo info = record_of_resource<MediaTypeInfo>(resource);
  info.weight = resource.weight;
  info.material = resource.material;
  info.thickness = resource.thickness;
  info.color = resource.color;
  return info;
}

void JoinFeeders(const ns2__GetQueueStatusResponse& status, const apiCap__GetQueueConfigurationResponse& configuration,
                 IFeederList& receiver) {
  const ns1__PrinterStatus* printer = first_printer_status(status);
  if (!printer) return;
  const MediaConfiguration media_configuration(configuration);
  FeederMedia media(status.printResources, media_configuration);
  int index = 0;
  for (const ns1__FeederStatus* feeder : printer->feederStatus) {
    const int feeder_index = index++;
    if (!feeder) continue;
    FeederInfo info;
    if (feeder->mediaLevel) info.media_level = *feeder->mediaLevel;
    info.feeder_state = feeder->feederState;
    if (feeder->mediaId) info.media_id = *feeder->mediaId;
    info.feeder_index = feeder_index;
    info.feeder_type = feeder->feederType;
    const JoinedMedia& joined = media.of(info.media_id);
    info.media_short_description = joined.short_description;
    info.media_long_description = joined.long_description;
    MediaTypeInfo media_type = joined.media_type;
    MediaSizeInfo media_size = joined.media_size;
    info.media_type = &media_type;
    info.media_size = &media_size;
    receiver.Add(&info);
  }
}

}  // namespace ulvo::client
