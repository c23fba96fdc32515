// The media manager: the feeder, media-type and roll-size lists, each filled by a new query.

#include <new>

#include "filled_objects.h"
#include "managers.h"

namespace ulvo::api {
namespace {

class MediaManager final : public CMediaManager {
 public:
  explicit MediaManager(UX* client) : client_(client) {}

  CFeederList* GetFeederList() override { return Filled(NewFeederList(), client_, &UX::GetFeeders); }
  CMediaTypeList* GetMediaTypeList() override { return Filled(NewMediaTypeList(), client_, &UX::GetMediaTypes); }
  CRollSizeList* GetRollSizeList() override { return Filled(NewRollSizeList(), client_, &UX::GetRollSizes); }

 private:
  UX* client_;
};

}  // namespace

CMediaManager* NewMediaManager(UX* client) { return new (std::nothrow) MediaManager(client); }
void DeleteManager(CMediaManager* manager) { delete static_cast<MediaManager*>(manager); }

}  // namespace ulvo::api
