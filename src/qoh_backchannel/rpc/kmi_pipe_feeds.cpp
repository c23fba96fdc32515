// One feed as both components' feeder entries describe it: its kind, sub-kind and state, and its medium.

#include "driver/query_texts.h"
#include "driver/roll_name_table.h"
#include "rpc/kmi_pipe.h"
#include "rpc/media_code_tables.h"

namespace {

constexpr std::int32_t kRollKind = 1270;
constexpr std::int32_t kTrayKind = 1271;
constexpr std::int32_t kManualKind = 1272;
constexpr std::int32_t kPlainMediaKind = 2430;
constexpr std::int32_t kNamedMediaCode = 33;

}  // namespace

// Maps the controller's codes to small numbers, with every unknown code giving 0. For example,
// kindCode 1271 gives kind 2, and stateCode 1311 gives state 3 while 1312 gives 2.
CKmiPipe::FeedCodes CKmiPipe::CodesOfFeed(const feedConfig& feed) {
  FeedCodes codes{};
  codes.kind = feed.kindCode == kRollKind ? 1 : feed.kindCode == kTrayKind ? 2 : feed.kindCode == kManualKind ? 3 : 0;
  codes.state = feed.stateCode == 1310 ? 1 : feed.stateCode == 1311 ? 3 : feed.stateCode == 1312 ? 2 : 0;
  codes.subKind = feed.subKindCode == 1280 ? 1 : feed.subKindCode == 1281 ? 2 : 0;
  return codes;
}

// The media code is chosen one of three ways: by the triple table when tripleCodedMedia_ is set,
// by type and value for plain media, else by the kind alone, in which case mediaValue is not
// written. On printer type 16 a non-empty name then replaces the code with 33 and keeps the value.
void CKmiPipe::FillMediumOfFeed(const feedConfig& feed, MediaEntry& media) const {
  media.rollId = RollNameTable::RollIdOfCode(feed.mediaSizeCode);
  if (tripleCodedMedia_) {
    media.mediaValue = feed.mediaValue;
    media.mediaCode = MediaTripleTable(feed.mediaTypeCode, feed.mediaValue, feed.mediaKindCode);
  } else if (feed.mediaKindCode == kPlainMediaKind) {
    media.mediaValue = feed.mediaValue;
    media.mediaCode = MediaCodeTable(feed.mediaTypeCode, feed.mediaValue, rules_.laterMediaCodeRows);
  } else {
    media.mediaCode = MediaCodeTable(feed.mediaKindCode, 0, rules_.laterMediaCodeRows);
  }
  if (printerType_ == 16 && !feed.mediaName.empty()) {
    SetFieldText(media.mediaTypeName, feed.mediaName);
    media.mediaCode = kNamedMediaCode;
  }
}
