#pragma once
// The value objects the lists hand out: each reads one record copy of a list. They share the copy with the
// list, so a value object stays readable after the list, or the value object it came from, was released.

#include <memory>

#include "controller_client_api.h"

namespace ulvo::api {

// A feeder's record copy with copies of its media type and size, to which the feeder record points.
struct FeederCopy {
  explicit FeederCopy(const FeederInfo& feeder);
  FeederCopy(const FeederCopy&) = delete;
  FeederCopy& operator=(const FeederCopy&) = delete;

  MediaTypeInfo media_type;
  MediaSizeInfo media_size;
  FeederInfo feeder;
};

// Each returns null when memory is short.
CFeeder* NewFeeder(std::shared_ptr<const FeederCopy> copy);
CMediaType* NewMediaType(std::shared_ptr<const MediaTypeInfo> copy);
CRollSize* NewRollSize(std::shared_ptr<const RollSizeInfo> copy);
CFinisher* NewFinisher(std::shared_ptr<const FinisherInfo> copy);

}  // namespace ulvo::api
