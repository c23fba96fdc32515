#pragma once
// The RPC path's link to one controller: loads the client library, connects as a driver client, opens an
// anonymous session, identifies the controller and decides whether this path serves it; then reads the printer
// data the backchannel's questions need and turns it into the result record's blocks. Every request recovers
// once from a lost session or connection; a busy controller is asked again after a short random pause until
// six connect and session attempts together have met it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/handles.h"
#include "profile/component_profile.h"
#include "rpc/kmi_binding.h"
#include "rpc/kmi_path_rules.h"

// One feed as the controller describes it.
struct feedConfig {
  std::int32_t kindCode = -1;       // 11200
  std::int32_t mediaSizeCode = -1;  // 11201
  std::int32_t subKindCode = -1;    // 11202
  std::int32_t mediaTypeCode = -1;  // 11204
  std::int32_t mediaKindCode = -1;  // 11211
  std::int32_t stateCode = -1;      // 11205
  std::int32_t mediaValue = -1;     // 1210
  std::u16string mediaName;         // 21206, printer type 16 only
  std::int32_t extraValue = -1;     // 1208, printer type 20 only
};

// The kind of a feed attribute's value: a text of at most 128 wide characters, or one 32-bit integer.
enum AttributeType : std::int32_t { IntegerAttribute = 0, TextAttribute = 1 };

// A feed request: per attribute its status, number, value buffer (which the library fills) and type.
struct AttributeRequest {
  std::int32_t count = 0;
  std::vector<std::int32_t> statuses;
  std::vector<std::int32_t> numbers;
  std::vector<void*> values;
  std::vector<AttributeType> types;

  // Writes the value of attribute `i` to `target` when it was delivered.
  void TakeInteger(std::size_t i, std::int32_t& target) const;
  void TakeText(std::size_t i, std::u16string& target) const;

 private:
  friend class CKmiPipe;
  std::vector<std::vector<std::int32_t>> buffers_;  // one per attribute, behind `values`
};

struct FinisherDeviceState {
  std::int32_t presence = 0;
  std::int32_t state = -1;
};

inline constexpr std::size_t kListedCodes = 5;

// One status device: its counts, two state attributes and the first codes of its lists.
struct DeviceStateRecord {
  std::int32_t warningsCount = -1;
  std::int32_t waitingsCount = -1;
  std::int32_t errorsCount = -1;
  std::int32_t state10828 = -1;
  std::int32_t state10827 = -1;
  std::int32_t warnings[kListedCodes] = {-1, -1, -1, -1, -1};
  std::int32_t waitings[kListedCodes] = {-1, -1, -1, -1, -1};
  std::int32_t errors[kListedCodes] = {-1, -1, -1, -1, -1};
};

inline constexpr std::size_t kFinisherDevices = 7;
inline constexpr std::size_t kStatusDevices = 4;

class CKmiPipe : public KmiWrapper {
 public:
  // Loads the library at once; a missing one leaves the pipe unable to open (status 2).
  CKmiPipe(const std::u16string& host, const std::u16string& libraryPath, const KmiPathRules& rules);
  ~CKmiPipe() override;

  // Connection, session, identity and support test: 1 when all succeeded; else 0, disconnected, and the status
  // says why.
  int Open();
  int Connect();
  int CreateSession();
  void CloseSession();
  void CloseConnection();
  // Ends session, connection and the library's initialisation; the status stays.
  void Disconnect();
  // From another thread: 1 when the connection is open (the status becomes 7), else the interrupted flag. Later
  // connect and session attempts are not made.
  int Interrupt();
  int IsKmiSupported();
  int AcquireControllerIdentity(int callNumber);
  int AcquireSecondIdentity(int callNumber);
  void DeterminePrinterType();

  std::u16string GetControllerVersion() const { return controllerVersion_; }
  int Status() const { return status_; }
  int PrinterType() const { return printerType_; }

  // Printer data: each acquisition answers 1 when it read what its conversion needs; a conversion writes one
  // block of the result record (each component has its conversions and its blocks, named by its profile).
  int AcquireFeedersConfiguration();
  int GetFeedersConfiguration(PipeFeeders& block);
  int AcquireFinisherDevices();
  int GetFinisherStatus(PipeFinisher& block);
  int AcquireDeviceStates();
  int GetPrinterStatus(PipeStatus& block);
  int AcquireJobDefinitionValue(int callNumber);
  int GetPrinterInformation(PipeInformation& block);
  int AcquireJobDestination(int callNumber);
  int GetParkboxStatus(PipeJobDestinations& block);
  int AcquireAccountingSetting(int callNumber);
  int IsAccountingSettingOn() const;

 private:
  // Whether a retry is traced: always, only by a pipe that is not quiet, or never.
  enum class RetryTrace { always, unlessQuiet, silent };
  // A trace of a connection or session step, which a quiet pipe leaves out.
  void StepTrace(const char16_t* text) const;
  // Runs a request (answering the library's result) and, after a lost session or connection in a first call,
  // opens a new session (or connection and session) and runs it once more.
  int WithOneRetry(int callNumber, RetryTrace trace, const std::function<int()>& request);
  // A connect or session attempt met a busy controller: gives up (false) once six attempts did, else pauses.
  bool PauseBeforeBusyRetry();
  int AcquireIdentity(int callNumber, std::int32_t deviceType, std::u16string& version, std::u16string& model);
  int AcquireFeedCount(int callNumber);
  int AcquireFeederConfig(std::int32_t feedNumber, feedConfig& config, int callNumber);
  // The request for `count` feed attributes of the given numbers and types; without types, or for a count of 0
  // or below, a request without attributes.
  AttributeRequest KmiGetFeedInfoRequest(std::int32_t count, const std::int32_t* numbers, const AttributeType* types);
  // Asks the library for the request's attributes of one feed.
  int RequestFeedInfo(std::int32_t feedNumber, AttributeRequest& request);
  int AcquireDeviceId(int callNumber, std::int32_t deviceType, std::size_t position, std::int32_t* indices);
  int AcquireFinisherDevice(int callNumber, std::size_t position, bool lastDevice);
  int AcquireDeviceState(int callNumber, std::size_t position);
  enum class DeviceList { errors, warnings, waitings };
  int AcquireDeviceList(DeviceList list, int callNumber, std::size_t position);
  bool FinisherPresent(std::size_t position) const { return finisherStates_[position].presence == 1; }
  // One feed's kind, sub-kind and state codes (rpc/kmi_pipe_feeds.cpp).
  struct FeedCodes {
    std::int32_t kind, subKind, state;
  };
  static FeedCodes CodesOfFeed(const feedConfig& feed);
  // The medium of one feed: roll id, media code and value, and the medium name of printer type 16.
  void FillMediumOfFeed(const feedConfig& feed, MediaEntry& media) const;

  const KmiPathRules& rules_;
  bool libraryLoaded_ = false;
  std::atomic<int> interrupted_{0};
  std::uint32_t connectionId_ = 0xFFFFFFFFu;
  std::int32_t sessionId_ = -1;
  int attemptCounter_ = -1;
  std::atomic<bool> connected_{false};  // read by an interruption from another thread
  bool sessionOpen_ = false;
  std::atomic<int> status_{8};
  bool identityAcquired_ = false;
  std::u16string host_;
  std::u16string libraryPath_;
  std::int32_t printerType_ = 0;
  bool tripleCodedMedia_ = false;
  std::u16string controllerVersion_;
  std::u16string model_;
  std::u16string secondVersion_;
  std::u16string secondModel_;
  HANDLE interruption_ = nullptr;  // ends a busy pause early

  // Printer data.
  std::int32_t feedCount_ = -1;
  std::int32_t rollCount_ = -1;
  std::int32_t trayCount_ = -1;
  std::int32_t thirdKindCount_ = -1;
  std::vector<feedConfig> feeds_;
  std::int32_t finisherIndices_[kFinisherDevices] = {-1, -1, -1, -1, -1, -1, -1};
  FinisherDeviceState finisherStates_[kFinisherDevices];
  std::int32_t lastFinisherValue_ = -1;
  std::int32_t statusIndices_[kStatusDevices] = {-1, -1, -1, -1};
  DeviceStateRecord deviceStates_[kStatusDevices];
  std::int32_t jobDefinitionValue_ = -1;
  std::int32_t accountingSetting_ = -1;
  std::int32_t jobDestination_ = -1;
};
