#pragma once
// The contract between the web-service client jivfykux1v6.dll, the client API jivfykulvo.dll that loads it and
// the backchannel that hands it its key provider: the client's abstract class UX, its result codes, the key
// provider callback, the plain records the queries deliver and the receiver interfaces they deliver them to.
// The three libraries pass standard-library strings by reference, so they are built with one compiler and one
// standard library; the order of UX's operations is the layout both sides rely on.

#include <cstdint>
#include <string>

// Only the web-service client itself exports UX; its users see a plain class.
#if defined(JIVFYKUX1V6_BUILDING)
#define ULVO_UX_API __attribute__((visibility("default")))
#else
#define ULVO_UX_API
#endif

// ---- Result codes ------------------------------------------------------------------------------------
enum UxResult : std::int32_t {
  UX_OK = 0,
  UX_FAILURE = 1,  // SOAP fault, malformed answer, no SOAP context, or another failure
  UX_INVALID_ARGUMENT = 2,
  UX_NOT_LOGGED_IN = 3,
  UX_HTTP_ERROR = 4,     // the transport failed at the HTTP level, or the controller answered 404
  UX_TCP_ERROR = 5,      // no connection to the controller
  UX_NOT_SUPPORTED = 6,  // the controller's interface version or answer lacks the capability
};

// ---- Key provider ------------------------------------------------------------------------------------
// Four items, each a byte buffer with its length: the client's public key (DER), the client signature, the
// client's private key (encrypted PEM text) and its pass phrase (ending in a zero byte, counted). Called first
// with null buffers, when it writes the four sizes; then with buffers of those sizes, which it fills. Answers
// 0 on success.
using UlvoKeyProviderFn = int (*)(std::uint8_t* public_key, std::uint32_t* public_key_length, std::uint8_t* signature,
                                  std::uint32_t* signature_length, std::uint8_t* private_key,
                                  std::uint32_t* private_key_length, std::uint8_t* pass_phrase,
                                  std::uint32_t* pass_phrase_length);

// ---- Records -----------------------------------------------------------------------------------------
// Each ends with a link through which a receiver's list chains its own copies; producers leave it null.

struct MediaTypeInfo {
  std::string resource_id;
  int weight = 0;
  std::string material;
  int thickness = 0;
  std::string color;
  std::string short_description;
  std::string long_description;
  std::uint8_t folder_support = 0;  // 0 or 1
  std::uint8_t irt_support = 0;     // 0 or 1: the receiving tray takes it
  MediaTypeInfo* next = nullptr;
};

// The size of the roll loaded in a feeder.
struct MediaSizeInfo {
  int width = 0;
  int reserved_value_1 = 0;
  int reserved_value_2 = 0;
  std::string media_series;
  std::string roll_size_id;
  MediaSizeInfo* next = nullptr;
};

struct FeederInfo {
  std::string media_id;  // empty when the controller names no medium
  std::string media_short_description;
  std::string media_long_description;
  std::string feeder_type;   // the controller's word, e.g. "RollFeeder"
  std::string feeder_state;  // the controller's word, e.g. "Loaded"
  int media_level = -1;      // -1 when the controller gives none
  int reserved_value_1 = 0;
  int reserved_value_2 = 0;
  int feeder_index = 0;                 // position in the controller's answer, from 0
  MediaTypeInfo* media_type = nullptr;  // present in every delivered record
  MediaSizeInfo* media_size = nullptr;  // present in every delivered record
  FeederInfo* next = nullptr;
};

struct RollSizeInfo {
  std::string resource_id;
  std::string short_description;
  std::string long_description;
  int roll_width = 0;
  std::string media_series;
  std::string portrait_sheet_size_id;   // the first one the controller lists
  std::string landscape_sheet_size_id;  // the first one the controller lists
  RollSizeInfo* next = nullptr;
};

struct FinisherInfo {
  std::string resource_id;
  std::string short_description;
  std::string long_description;
  std::string type;  // e.g. "Folder"
  std::string model;
  std::uint8_t fold_program = 0;  // each flag 0 or 1
  std::uint8_t cross_fold = 0;
  std::uint8_t reinforcement_strip = 0;
  std::uint8_t fold_package_width = 0;
  std::uint8_t fold_package_height = 0;
  FinisherInfo* next = nullptr;
};

// ---- Receivers -----------------------------------------------------------------------------------------
// The client calls them during a query, in the order of the controller's answer. Records and texts live only
// for the call: a receiver copies what it keeps. `Add` answers the count after the call (no caller reads it).
//
// The client API jivfykulvo.dll implements them and exports them whole (constructors and assignment, defined
// in that library); to every other module they are plain classes with the compiler's own members.
#if defined(JIVFYKULVO_BUILDING)
#define ULVO_RECEIVER_API __attribute__((visibility("default")))
#define ULVO_RECEIVER_MEMBERS(Class) \
 public:                              \
  Class();                            \
  Class(const Class& other);          \
  Class& operator=(const Class& other);
#else
#define ULVO_RECEIVER_API
#define ULVO_RECEIVER_MEMBERS(Class)
#endif

class ULVO_RECEIVER_API IFeederList {
  ULVO_RECEIVER_MEMBERS(IFeederList)

 public:
  virtual int Add(const FeederInfo* feeder) = 0;

 protected:
  ~IFeederList() = default;
};

class ULVO_RECEIVER_API IMediaTypeList {
  ULVO_RECEIVER_MEMBERS(IMediaTypeList)

 public:
  virtual int Add(const MediaTypeInfo* media_type) = 0;

 protected:
  ~IMediaTypeList() = default;
};

class ULVO_RECEIVER_API IRollSizeList {
  ULVO_RECEIVER_MEMBERS(IRollSizeList)

 public:
  virtual int Add(const RollSizeInfo* roll_size) = 0;

 protected:
  ~IRollSizeList() = default;
};

class ULVO_RECEIVER_API IFinisherList {
  ULVO_RECEIVER_MEMBERS(IFinisherList)

 public:
  virtual int Add(const FinisherInfo* finisher) = 0;

 protected:
  ~IFinisherList() = default;
};

// Declared with the others; no query delivers to them.
class ULVO_RECEIVER_API IMediaList {
  ULVO_RECEIVER_MEMBERS(IMediaList)

 public:
  virtual int Add(const MediaTypeInfo* media_type, const MediaSizeInfo* media_size) = 0;

 protected:
  ~IMediaList() = default;
};

class ULVO_RECEIVER_API IMediaSizeList {
  ULVO_RECEIVER_MEMBERS(IMediaSizeList)

 public:
  virtual int Add(const MediaSizeInfo* media_size) = 0;

 protected:
  ~IMediaSizeList() = default;
};

class ULVO_RECEIVER_API IPrinterInformation {
  ULVO_RECEIVER_MEMBERS(IPrinterInformation)

 public:
  virtual int SetPrinterModel(const std::string& model) = 0;
  virtual int SetControllerVersion(const std::string& version) = 0;

 protected:
  ~IPrinterInformation() = default;
};

// A state word with its reasons: `SetState`, then one `AddReason` per reason (answers the reason count).
class ULVO_RECEIVER_API IPrinterStatuses {
  ULVO_RECEIVER_MEMBERS(IPrinterStatuses)

 public:
  virtual int SetState(const std::string& state) = 0;
  virtual int AddReason(const std::string& reason) = 0;

 protected:
  ~IPrinterStatuses() = default;
};

class ULVO_RECEIVER_API IQueueStatuses {
  ULVO_RECEIVER_MEMBERS(IQueueStatuses)

 public:
  virtual int SetState(const std::string& state) = 0;
  virtual int AddReason(const std::string& reason) = 0;

 protected:
  ~IQueueStatuses() = default;
};

class ULVO_RECEIVER_API IFinisherStatuses {
  ULVO_RECEIVER_MEMBERS(IFinisherStatuses)

 public:
  virtual int SetState(const std::string& state) = 0;
  virtual int AddReason(const std::string& reason) = 0;

 protected:
  ~IFinisherStatuses() = default;
};

class ULVO_RECEIVER_API IInk {
  ULVO_RECEIVER_MEMBERS(IInk)

 public:
  // The level points at the controller's value; answers 0 when the id named a colour, -1 otherwise.
  virtual int SetLevel(const std::string& ink_id, int* level) = 0;

 protected:
  ~IInk() = default;
};

// ---- The client ----------------------------------------------------------------------------------------
// One controller connection: log in, query, log out. Made by the library's `GetClass`, ended by `Release`
// only (the object lives in the library's heap and the class has no virtual destructor). Every operation
// blocks on the caller's thread; none takes a lock or starts a thread.
class ULVO_UX_API UX {
 public:
  UX();
  UX(const UX& other);
  UX& operator=(const UX& other);

  // Indices: language and country 0 to 17, unit 0 or 1 (they select the localisation of every query).
  virtual int Login(const std::string& client_name, const std::string& host, const std::int32_t& port,
                    const std::int32_t& language, const std::int32_t& country, const std::int32_t& unit) = 0;
  virtual int Logout() = 0;
  virtual int GetFeeders(IFeederList& receiver) = 0;
  virtual int GetMediaTypes(IMediaTypeList& receiver) = 0;
  virtual int GetRollSizes(IRollSizeList& receiver) = 0;
  // 0 or 1.
  virtual int SetKeyProvider(UlvoKeyProviderFn provider) = 0;
  virtual int GetPrinterModels(IPrinterInformation& receiver) = 0;
  virtual int GetPrinterFirmware(IPrinterInformation& receiver) = 0;
  virtual int GetPrinterState(IPrinterStatuses& receiver) = 0;
  virtual int GetQueueState(IQueueStatuses& receiver) = 0;
  virtual int GetInkLevels(IInk& receiver) = 0;
  // "AsInTicket", "ToInbox" or "ToPrinter".
  virtual int GetJobDestination(std::string& destination) = 0;
  virtual int GetFoldCapabilities(IFinisherList& receiver) = 0;
  virtual int GetFinisherState(IFinisherStatuses& receiver, const std::string& finisher_id) = 0;
  virtual int GetHardwareMargins(std::int32_t* margin) = 0;
  // "CustomStamp", or empty.
  virtual int GetStampSupport(std::string& stamp) = 0;
  virtual void Release() = 0;
  virtual bool IsFeatureSupported(std::int32_t feature) = 0;

 protected:
  ~UX() = default;
};

// The library's factory, found by name: a new client, or null when memory is short.
using UxGetClassFn = UX* (*)();
