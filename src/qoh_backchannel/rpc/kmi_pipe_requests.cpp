// The pipe's printer-data requests: feeds, finisher devices, status devices with their lists, the job
// definition's values and the accounting setting. A value is taken only when its attribute status is 0.

#include <algorithm>
#include <array>
#include <vector>

#include "base/trace.h"
#include "rpc/kmi_pipe.h"
#include "rpc/kmi_results.h"

namespace {

constexpr std::int32_t kMostFeeds = 256;         // a count beyond this is not a controller's
constexpr std::int32_t kMostListedCodes = 1024;  // the capacity lent for one device list
constexpr std::int32_t kJobDefinition = 2005;
// The presence attribute 10825 must be delivered with status 0 and carry this value for a finisher
// device to count as present.
constexpr std::int32_t kPresentValue = 80;
// Its order is the order of FinisherPosition in kmi_pipe_lists.h, by which the conversions index
// finisherStates_; the last entry is the one whose extra attribute is read.
constexpr std::int32_t kFinisherDeviceTypes[kFinisherDevices] = {804, 808, 810, 805, 818, 819, 806};
constexpr std::size_t kLastFinisherPosition = kFinisherDevices - 1;
// Its order matches StatusPosition in kmi_pipe_lists.h, by which the conversions index
// deviceStates_.
constexpr std::int32_t kStatusDeviceTypes[kStatusDevices] = {800, 801, 802, 804};
constexpr std::size_t kFeedTextChars = 128;

void Trace(const char16_t* text) { OutputDebugStringW(text); }

// Integer attributes of one request: numbers, values, statuses and the value pointers the library fills.
template <std::size_t N>
struct IntegerRequest {
  // Each pointer points at this object's own slot in values, so the library writes there. The
  // object is used where it was built, since a copy would still point at the original's values.
  explicit IntegerRequest(const std::array<std::int32_t, N>& numbers) : ids(numbers) {
    for (std::size_t i = 0; i < N; ++i) pointers[i] = &values[i];
  }
  // Runs at the start of every attempt, so a retry after a lost session never keeps a value or
  // status from the failed attempt.
  void Reset() {
    values.fill(-1);
    statuses.fill(-1);
  }
  // Writes the value of attribute `i` to `target` when it was delivered.
  void Take(std::size_t i, std::int32_t& target) const {
    if (statuses[i] == 0) target = values[i];
  }
  std::array<std::int32_t, N> ids;
  std::array<std::int32_t, N> values{};
  std::array<std::int32_t, N> statuses{};
  std::array<void*, N> pointers{};
};

// 128 wide characters of 2 bytes each fill 64 32-bit words, the size of a text attribute's buffer.
constexpr std::size_t kTextAttributeWords = kFeedTextChars * sizeof(char16_t) / sizeof(std::int32_t);
constexpr std::array<std::int32_t, 7> kFeedAttributes = {11200, 11201, 11202, 11204, 11211, 11205, 1210};
// Value-initialised, so all seven entries are IntegerAttribute (0).
constexpr std::array<AttributeType, 7> kFeedAttributeTypes{};  // all integers
constexpr std::int32_t kMediaNameAttribute = 21206;            // printer type 16
constexpr std::int32_t kExtraValueAttribute = 1208;            // printer type 20

}  // namespace

void AttributeRequest::TakeInteger(std::size_t i, std::int32_t& target) const {
  // When the index is out of range or the value was not delivered, target keeps its value; the -1
  // defaults of feedConfig rely on this.
  if (i < statuses.size() && statuses[i] == 0) target = *static_cast<const std::int32_t*>(values[i]);
}

void AttributeRequest::TakeText(std::size_t i, std::u16string& target) const {
  // Leaves target unchanged unless attribute i was delivered and is a text.
  if (i >= statuses.size() || statuses[i] != 0 || types[i] != TextAttribute) return;
  const auto* text = static_cast<const char16_t*>(values[i]);
  // At most 127 characters: the last of the buffer stays for the terminator.
  target.assign(text, std::find(text, text + kFeedTextChars - 1, u'\0'));
}

// Each value pointer points into that attribute's own buffer in buffers_. Returning the request
// moves the vectors, whose storage moves with them, so the pointers stay valid. For example, a
// text attribute gets a zeroed 64-word buffer and an integer one a single word.
AttributeRequest CKmiPipe::KmiGetFeedInfoRequest(std::int32_t count, const std::int32_t* numbers,
                                                 const AttributeType* types) {
  Trace(u"KmiGetFeedInfoRequest(int nAttributes, int * pAttributesID, AttributeType * pAttributeType) IN\n");
  AttributeRequest request;
  request.count = count;
  if (count > 0 && numbers && types) {
    const auto n = static_cast<std::size_t>(count);
    request.statuses.assign(n, -1);
    request.numbers.assign(numbers, numbers + n);
    request.types.assign(types, types + n);
    request.buffers_.resize(n);
    request.values.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      request.buffers_[i].assign(types[i] == TextAttribute ? kTextAttributeWords : 1, 0);
      request.values[i] = request.buffers_[i].data();
    }
  }
  Trace(u"KmiGetFeedInfoRequest(int nAttributes, int * pAttributesID, AttributeType * pAttributeType) OUT\n");
  return request;
}

// The count sent is the size of numbers, so a request built without attributes asks for none.
int CKmiPipe::RequestFeedInfo(std::int32_t feedNumber, AttributeRequest& request) {
  return KmiGetFeedInfo(static_cast<KmiSession>(sessionId_), feedNumber,
                        static_cast<std::int32_t>(request.numbers.size()), request.numbers.data(),
                        request.values.data(), request.statuses.data());
}

// count is reset in each attempt. Only a full success with a count from 0 to kMostFeeds is kept;
// for example, 300, or any partial answer, leaves feedCount_ at -1 and gives 0.
int CKmiPipe::AcquireFeedCount(int callNumber) {
  std::int32_t count = -1;
  const int result = WithOneRetry(callNumber, RetryTrace::always, [&] {
    count = -1;
    return KmiFeedCount(static_cast<KmiSession>(sessionId_), &count);
  });
  feedCount_ = result == kKmiSuccess && count >= 0 && count <= kMostFeeds ? count : -1;
  return feedCount_ != -1 ? 1 : 0;
}

// A controller with no feeds counts as a failure, and feedCount_ goes back to -1. feeds_ is
// rebuilt from defaults; when one feed fails, 0 is answered and the kind counts keep their earlier
// values.
int CKmiPipe::AcquireFeedersConfiguration() {
  if (rules_.tracesFeedAcquisition) Trace(u"TAMSIN_DEBUG CKmiPipe::AcquireFeedersConfiguration() entered");
  if (!AcquireFeedCount(1)) return 0;
  if (feedCount_ == 0) {
    feedCount_ = -1;
    return 0;
  }
  feeds_.assign(static_cast<std::size_t>(feedCount_), feedConfig{});
  // The library numbers feeds from 1, while feeds_ is indexed from 0.
  for (std::int32_t feed = 1; feed <= feedCount_; ++feed) {
    if (!AcquireFeederConfig(feed, feeds_[static_cast<std::size_t>(feed - 1)], 1)) return 0;
  }
  const auto counted = [&](std::int32_t kindCode) {
    return static_cast<std::int32_t>(
        std::count_if(feeds_.begin(), feeds_.end(), [&](const feedConfig& f) { return f.kindCode == kindCode; }));
  };
  // A feed with any other kind code is in none of these counts, though the total in
  // GetFeedersConfiguration includes it.
  rollCount_ = counted(1270);
  trayCount_ = counted(1271);
  thirdKindCount_ = counted(1272);
  return 1;
}

int CKmiPipe::AcquireFeederConfig(std::int32_t feedNumber, feedConfig& config, int callNumber) {
  // The whole lambda, traces included, runs again on a retry; config is reset inside it, so a
  // second attempt starts from the -1 defaults.
  const int result = WithOneRetry(callNumber, RetryTrace::always, [&] {
    Trace(u"TAMSIN_DEBUG CKmiPipe::AcquireFeederConfig(int nFeed, feedConfig &Config, int nNumCall) entered\n");
    AttributeRequest request = KmiGetFeedInfoRequest(static_cast<std::int32_t>(kFeedAttributes.size()),
                                                     kFeedAttributes.data(), kFeedAttributeTypes.data());
    Trace(
        u"TAMSIN_DEBUG CKmiPipe::AcquireFeederConfig(int nFeed, feedConfig &Config, int nNumCall) reequests "
        u"created\n");
    config = feedConfig{};
    const int first = RequestFeedInfo(feedNumber, request);
    std::int32_t* fields[7] = {&config.kindCode,      &config.mediaSizeCode, &config.subKindCode, &config.mediaTypeCode,
                               &config.mediaKindCode, &config.stateCode,     &config.mediaValue};
    // Each of the seven integers is written only when its status is 0; otherwise its -1 stays.
    for (std::size_t i = 0; i < 7; ++i) request.TakeInteger(i, *fields[i]);
    // Type 16 combines two requests. Both succeeding gives success; a first answer of success or
    // partial, or a second success, gives partial; otherwise the first request's code reaches
    // WithOneRetry, so a lost session still triggers the retry. Example: a first answer of 4 and a
    // second of 0 give partial, with no retry.
    if (printerType_ == 16) {
      const AttributeType text = TextAttribute;
      AttributeRequest name = KmiGetFeedInfoRequest(1, &kMediaNameAttribute, &text);
      const int second = RequestFeedInfo(feedNumber, name);
      if (KmiSucceeded(second)) name.TakeText(0, config.mediaName);
      if (first == kKmiSuccess) return second == kKmiSuccess ? kKmiSuccess : kKmiPartial;
      if (first == kKmiPartial || KmiSucceeded(second)) return kKmiPartial;
      return first;
    }
    // The type 20 extra value is optional: a failed request leaves extraValue at -1, and the
    // answer is success or partial whatever the first request returned.
    if (printerType_ == 20) {
      const AttributeType integer = IntegerAttribute;
      AttributeRequest extra = KmiGetFeedInfoRequest(1, &kExtraValueAttribute, &integer);
      if (KmiSucceeded(RequestFeedInfo(feedNumber, extra))) extra.TakeInteger(0, config.extraValue);
      return first == kKmiSuccess ? kKmiSuccess : kKmiPartial;
    }
    return first;
  });
  return KmiSucceeded(result) ? 1 : 0;
}

// count goes in as room for one index and comes back as the number found. A success with at least
// one stores the index. A success with none, or the unknown-device or no-device code, stores -1
// and still answers 1, so an absent device is not a failure. Any other failure answers 0 and
// leaves indices[position] unchanged.
int CKmiPipe::AcquireDeviceId(int callNumber, std::int32_t deviceType, std::size_t position, std::int32_t* indices) {
  std::int32_t count = 1, index = -1;
  const int result = WithOneRetry(callNumber, RetryTrace::unlessQuiet, [&] {
    count = 1;
    return KmiGetDeviceTypeInfo(static_cast<KmiSession>(sessionId_), deviceType, &count, &index);
  });
  if (KmiSucceeded(result) && count >= 1) {
    indices[position] = index;
    return 1;
  }
  if (KmiSucceeded(result) || result == kKmiUnknownDevice || result == kKmiNoDevice) {
    indices[position] = -1;
    return 1;
  }
  return 0;
}

// All indices are read before any device state, and the first failure stops the rest.
int CKmiPipe::AcquireFinisherDevices() {
  for (std::size_t position = 0; position < kFinisherDevices; ++position) {
    if (!AcquireDeviceId(1, kFinisherDeviceTypes[position], position, finisherIndices_)) return 0;
  }
  for (std::size_t position = 0; position < kFinisherDevices; ++position) {
    if (!AcquireFinisherDevice(1, position, position == kLastFinisherPosition)) return 0;
  }
  return 1;
}

int CKmiPipe::AcquireFinisherDevice(int callNumber, std::size_t position, bool lastDevice) {
  FinisherDeviceState& device = finisherStates_[position];
  const std::int32_t index = finisherIndices_[position];
  // An absent device is not asked for: the library would refuse its index.
  if (index == -1) {
    device.presence = 0;
    return 1;
  }
  IntegerRequest<3> request({10825, 10828, 1040});
  // The library gets only the first two ids, except for the last device, which also asks for 1040
  // into lastFinisherValue_.
  const std::int32_t count = lastDevice ? 3 : 2;
  const int result = WithOneRetry(callNumber, RetryTrace::unlessQuiet, [&] {
    request.Reset();
    return KmiGetDeviceInfo(static_cast<KmiSession>(sessionId_), index, count, request.ids.data(),
                            request.pointers.data(), request.statuses.data());
  });
  if (!KmiSucceeded(result)) return 0;
  // Any status other than 0, or any other value, gives presence 0.
  device.presence = request.statuses[0] == 0 && request.values[0] == kPresentValue ? 1 : 0;
  request.Take(1, device.state);
  if (lastDevice) request.Take(2, lastFinisherValue_);
  return 1;
}

// Order matters: indices first, then each device's states and counts, then the lists, because
// AcquireDeviceList sizes its buffers from the counts just read.
int CKmiPipe::AcquireDeviceStates() {
  for (std::size_t position = 0; position < kStatusDevices; ++position) {
    if (!AcquireDeviceId(1, kStatusDeviceTypes[position], position, statusIndices_)) return 0;
  }
  for (std::size_t position = 0; position < kStatusDevices; ++position) {
    if (!AcquireDeviceState(1, position)) return 0;
  }
  for (std::size_t position = 0; position < kStatusDevices; ++position) {
    for (const DeviceList list : {DeviceList::errors, DeviceList::warnings, DeviceList::waitings}) {
      if (!AcquireDeviceList(list, 1, position)) return 0;
    }
  }
  return 1;
}

int CKmiPipe::AcquireDeviceState(int callNumber, std::size_t position) {
  DeviceStateRecord& record = deviceStates_[position];
  const std::int32_t index = statusIndices_[position];
  // An absent device is not asked for and reports nothing.
  if (index == -1) {
    // Back to all -1, so the conversions see no counts and no codes for this device.
    record = DeviceStateRecord{};
    return 1;
  }
  IntegerRequest<5> request({10827, 10828, 829, 830, 831});
  const int result = WithOneRetry(callNumber, RetryTrace::unlessQuiet, [&] {
    request.Reset();
    return KmiGetDeviceInfo(static_cast<KmiSession>(sessionId_), index, 5, request.ids.data(), request.pointers.data(),
                            request.statuses.data());
  });
  if (!KmiSucceeded(result)) return 0;
  request.Take(0, record.state10827);
  request.Take(1, record.state10828);
  request.Take(2, record.errorsCount);
  request.Take(3, record.warningsCount);
  request.Take(4, record.waitingsCount);
  return 1;
}

int CKmiPipe::AcquireDeviceList(DeviceList list, int callNumber, std::size_t position) {
  DeviceStateRecord& record = deviceStates_[position];
  const std::int32_t total = list == DeviceList::errors     ? record.errorsCount
                             : list == DeviceList::warnings ? record.warningsCount
                                                            : record.waitingsCount;
  // An unknown or zero count, or an absent device, asks for nothing and leaves the kept list as it
  // was.
  if (total <= 0 || statusIndices_[position] == -1) return 1;
  // At most kMostListedCodes slots are offered; for example, a count of 3000 offers 1024.
  const std::int32_t capacity = std::min(total, kMostListedCodes);
  std::vector<std::int32_t> codes, details;
  std::int32_t count = capacity;
  const KmiSession session = static_cast<KmiSession>(sessionId_);
  const std::int32_t index = statusIndices_[position];
  const int result = WithOneRetry(callNumber, RetryTrace::unlessQuiet, [&] {
    // Buffers are refilled with -1 in each attempt, so slots the library does not write read as
    // -1. Error details are requested but not kept.
    codes.assign(static_cast<std::size_t>(capacity), -1);
    details.assign(static_cast<std::size_t>(capacity), -1);
    count = capacity;
    switch (list) {
      case DeviceList::errors:
        return KmiGetDeviceErrors(session, index, &count, codes.data(), details.data());
      case DeviceList::warnings:
        return KmiGetDeviceWarnings(session, index, &count, codes.data());
      case DeviceList::waitings:
        return KmiGetDeviceWaitings(session, index, &count, codes.data());
    }
    return kKmiUnbound;
  });
  if (!KmiSucceeded(result)) return 0;
  std::int32_t* kept = list == DeviceList::errors     ? record.errors
                       : list == DeviceList::warnings ? record.warnings
                                                      : record.waitings;
  // Only the first kListedCodes slots are kept. For example, a count of 3 copies three codes, and
  // the other two places stay -1.
  const std::size_t listed = std::min<std::size_t>(static_cast<std::size_t>(capacity), kListedCodes);
  std::fill(kept, kept + kListedCodes, -1);
  std::copy_n(codes.begin(), listed, kept);
  return 1;
}

// Cleared first, so a failed or undelivered read leaves -1; the retry of this request is never
// traced.
int CKmiPipe::AcquireJobDefinitionValue(int callNumber) {
  jobDefinitionValue_ = -1;
  IntegerRequest<1> request({11019});
  const int result = WithOneRetry(callNumber, RetryTrace::silent, [&] {
    request.Reset();
    return KmiGetJobDefInfo(static_cast<KmiSession>(sessionId_), kJobDefinition, 1, request.ids.data(),
                            request.pointers.data(), request.statuses.data());
  });
  if (!KmiSucceeded(result)) return 0;
  // 82 becomes 1 and 83 becomes 0; any other delivered value gives -1.
  if (request.statuses[0] == 0) jobDefinitionValue_ = request.values[0] == 82 ? 1 : request.values[0] == 83 ? 0 : -1;
  return 1;
}

// Not cleared first: an undelivered destination keeps its earlier value, which GetParkboxStatus
// then maps.
int CKmiPipe::AcquireJobDestination(int callNumber) {
  IntegerRequest<1> request({12075});
  const int result = WithOneRetry(callNumber, RetryTrace::unlessQuiet, [&] {
    request.Reset();
    return KmiGetJobDefInfo(static_cast<KmiSession>(sessionId_), kJobDefinition, 1, request.ids.data(),
                            request.pointers.data(), request.statuses.data());
  });
  if (!KmiSucceeded(result)) return 0;
  request.Take(0, jobDestination_);
  return 1;
}

// The setting keeps its earlier value unless attribute 11633 is delivered with status 0.
int CKmiPipe::AcquireAccountingSetting(int callNumber) {
  IntegerRequest<1> request({11633});
  const int result = WithOneRetry(callNumber, RetryTrace::unlessQuiet, [&] {
    request.Reset();
    return KmiGetSetting(static_cast<KmiSession>(sessionId_), 1, request.ids.data(), request.pointers.data(),
                         request.statuses.data());
  });
  if (!KmiSucceeded(result)) return 0;
  request.Take(0, accountingSetting_);
  return 1;
}

// Only 80 and 84 count as on; -1, the value before any delivery, counts as off.
int CKmiPipe::IsAccountingSettingOn() const { return accountingSetting_ == 80 || accountingSetting_ == 84 ? 1 : 0; }
