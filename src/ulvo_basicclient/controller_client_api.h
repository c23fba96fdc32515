#pragma once
// The controller client API jivfykulvo.dll: the controller's web service as an object model of abstract
// classes, for the web-service backchannel. The library's `GetClass` makes the root; everything else comes from
// the root's managers. The order of every class's operations is the layout both sides rely on; the library
// and its callers pass standard-library strings, so they are built with one compiler and one standard library.
//
// Texts: the web service's texts are UTF-8. Every text getter has a narrow form (std::string, UTF-8) and a
// wide form (std::u16string, UTF-16) of one name, and uses a two-call length protocol: when the receiving
// string is too small by the getter's rule it stays unchanged and the needed length (in units of the form
// asked for: bytes or UTF-16 units) is written to the caller's length; otherwise the string receives the text
// and the length is left alone. The caller sets the length to 0, calls, and when the length became non-zero
// resizes the string to it and calls again.
//
// Ownership: no class has a virtual destructor. Objects end through their own `Release`, the root through
// `Destroy`; everything obtained from the managers belongs to the caller and is released before the library
// is unloaded.

#include <cstdint>
#include <string>

#include "base/wintypes.h"
#include "web_service_client.h"

// The library exports each class whole (its default and copy constructors and its assignment); to its callers
// they are plain classes.
#if defined(JIVFYKULVO_BUILDING)
#define ULVO_API __attribute__((visibility("default")))
#else
#define ULVO_API
#endif

#define ULVO_API_CLASS_MEMBERS(Class) \
 public:                              \
  Class();                            \
  Class(const Class& other);          \
  Class& operator=(const Class& other);

class CReason;

// ---- Value objects ------------------------------------------------------------------------------------
// Each reads one entry of a list; a value object is new on every call that hands one out and ends with its
// own Release. Text getters follow rule "capacity" (the receiving string's capacity must hold the text),
// except CFinisher's, which follow rule "length" (its current length must). Number getters return 0.

class ULVO_API CMediaType {
  ULVO_API_CLASS_MEMBERS(CMediaType)
  virtual int GetResourceId(std::u16string& text, int* length) = 0;
  virtual int GetResourceId(std::string& text, int* length) = 0;
  virtual int GetWeight(int* weight) = 0;
  virtual int GetMaterial(std::u16string& text, int* length) = 0;
  virtual int GetMaterial(std::string& text, int* length) = 0;
  virtual int GetThickness(int* thickness) = 0;
  virtual int GetColor(std::u16string& text, int* length) = 0;
  virtual int GetColor(std::string& text, int* length) = 0;
  virtual int GetShortDescription(std::u16string& text, int* length) = 0;
  virtual int GetShortDescription(std::string& text, int* length) = 0;
  virtual int GetLongDescription(std::u16string& text, int* length) = 0;
  virtual int GetLongDescription(std::string& text, int* length) = 0;
  virtual int GetFolderSupport(std::uint8_t* supported) = 0;
  virtual int GetIrtSupport(std::uint8_t* supported) = 0;
  virtual void Release() = 0;

 protected:
  ~CMediaType() = default;
};

class ULVO_API CMediaSize {
  ULVO_API_CLASS_MEMBERS(CMediaSize)
  virtual int GetWidth(int* width) = 0;
  virtual int GetReservedValue1(int* value) = 0;
  virtual int GetReservedValue2(int* value) = 0;
  virtual int GetMediaSeries(std::string& text, int* length) = 0;
  virtual int GetMediaSeries(std::u16string& text, int* length) = 0;
  virtual int GetRollSizeId(std::string& text, int* length) = 0;
  virtual int GetRollSizeId(std::u16string& text, int* length) = 0;
  virtual void Release() = 0;

 protected:
  ~CMediaSize() = default;
};

// The medium loaded in a feeder: its media type and its size.
class ULVO_API CMedia {
  ULVO_API_CLASS_MEMBERS(CMedia)
  virtual CMediaSize* GetMediaSize() = 0;
  virtual CMediaType* GetMediaType() = 0;
  virtual void Release() = 0;

 protected:
  ~CMedia() = default;
};

class ULVO_API CFeeder {
  ULVO_API_CLASS_MEMBERS(CFeeder)
  virtual int GetMediaId(std::u16string& text, int* length) = 0;
  virtual int GetMediaId(std::string& text, int* length) = 0;
  virtual int GetMediaShortDescription(std::u16string& text, int* length) = 0;
  virtual int GetMediaShortDescription(std::string& text, int* length) = 0;
  virtual int GetMediaLongDescription(std::u16string& text, int* length) = 0;
  virtual int GetMediaLongDescription(std::string& text, int* length) = 0;
  // 0 for a roll feeder (the type word exactly "RollFeeder"), 1 for any other.
  virtual int GetFeederType() = 0;
  virtual int GetFeederState(std::u16string& text, int* length) = 0;
  virtual int GetFeederState(std::string& text, int* length) = 0;
  virtual int GetMediaLevel(int* level) = 0;
  virtual int GetReservedValue1(int* value) = 0;
  virtual int GetReservedValue2(int* value) = 0;
  virtual int GetFeederIndex(int* index) = 0;
  virtual CMedia* GetMedia() = 0;
  virtual void Release() = 0;

 protected:
  ~CFeeder() = default;
};

class ULVO_API CRollSize {
  ULVO_API_CLASS_MEMBERS(CRollSize)
  virtual int GetResourceId(std::u16string& text, int* length) = 0;
  virtual int GetResourceId(std::string& text, int* length) = 0;
  virtual int GetShortDescription(std::u16string& text, int* length) = 0;
  virtual int GetShortDescription(std::string& text, int* length) = 0;
  virtual int GetLongDescription(std::u16string& text, int* length) = 0;
  virtual int GetLongDescription(std::string& text, int* length) = 0;
  virtual int GetRollWidth(int* width) = 0;
  virtual int GetMediaSeries(std::string& text, int* length) = 0;
  virtual int GetMediaSeries(std::u16string& text, int* length) = 0;
  virtual int GetPortraitSheetSizeId(std::string& text, int* length) = 0;
  virtual int GetPortraitSheetSizeId(std::u16string& text, int* length) = 0;
  virtual int GetLandscapeSheetSizeId(std::string& text, int* length) = 0;
  virtual int GetLandscapeSheetSizeId(std::u16string& text, int* length) = 0;
  virtual void Release() = 0;

 protected:
  ~CRollSize() = default;
};

class ULVO_API CFinisher {
  ULVO_API_CLASS_MEMBERS(CFinisher)
  virtual int GetType(std::string& text, int* length) = 0;
  virtual int GetType(std::u16string& text, int* length) = 0;
  virtual int GetModel(std::string& text, int* length) = 0;
  virtual int GetModel(std::u16string& text, int* length) = 0;
  virtual int GetShortDescription(std::u16string& text, int* length) = 0;
  virtual int GetShortDescription(std::string& text, int* length) = 0;
  virtual int GetLongDescription(std::u16string& text, int* length) = 0;
  virtual int GetLongDescription(std::string& text, int* length) = 0;
  virtual int GetResourceId(std::u16string& text, int* length) = 0;
  virtual int GetResourceId(std::string& text, int* length) = 0;
  virtual int GetFoldProgramSupport(std::uint8_t* flag) = 0;
  virtual int GetCrossFoldSupport(std::uint8_t* flag) = 0;
  virtual int GetReinforcementStripSupport(std::uint8_t* flag) = 0;
  virtual int GetFoldPackageWidthFlag(std::uint8_t* flag) = 0;
  virtual int GetFoldPackageHeightFlag(std::uint8_t* flag) = 0;
  virtual void Release() = 0;

 protected:
  ~CFinisher() = default;
};

// ---- Lists ---------------------------------------------------------------------------------------------
// Filled by the web-service client through their receiver side, walked by the caller. Positions count from 1;
// the cursor is the position of the last entry handed out. Release ends the list and its entries.

#define ULVO_API_LIST_OPERATIONS(Value) \
  virtual int GetCount() = 0;           \
  virtual Value* GetFirst() = 0;        \
  virtual Value* GetNext() = 0;         \
  virtual Value* GetLast() = 0;         \
  virtual Value* GetItem(int position) = 0; \
  virtual void Release() = 0;

class ULVO_API CFeederList {
  ULVO_API_CLASS_MEMBERS(CFeederList)
  ULVO_API_LIST_OPERATIONS(CFeeder)

 protected:
  ~CFeederList() = default;
};

class ULVO_API CMediaTypeList {
  ULVO_API_CLASS_MEMBERS(CMediaTypeList)
  ULVO_API_LIST_OPERATIONS(CMediaType)

 protected:
  ~CMediaTypeList() = default;
};

class ULVO_API CRollSizeList {
  ULVO_API_CLASS_MEMBERS(CRollSizeList)
  ULVO_API_LIST_OPERATIONS(CRollSize)

 protected:
  ~CRollSizeList() = default;
};

class ULVO_API CFinisherList {
  ULVO_API_CLASS_MEMBERS(CFinisherList)
  ULVO_API_LIST_OPERATIONS(CFinisher)

 protected:
  ~CFinisherList() = default;
};

// Declared with the others; no object of them is ever made.
class ULVO_API CMediaList {
  ULVO_API_CLASS_MEMBERS(CMediaList)
  ULVO_API_LIST_OPERATIONS(CMedia)

 protected:
  ~CMediaList() = default;
};

class ULVO_API CMediaSizeList {
  ULVO_API_CLASS_MEMBERS(CMediaSizeList)
  ULVO_API_LIST_OPERATIONS(CMediaSize)

 protected:
  ~CMediaSizeList() = default;
};

#undef ULVO_API_LIST_OPERATIONS

// ---- Statuses, reasons, ink ----------------------------------------------------------------------------
// A state word with its reasons. State and reason texts follow rule "length plus zero": the receiving
// string's current length must hold the text, else the length receives the text's length plus 1.

#define ULVO_API_STATUSES_OPERATIONS                      \
  virtual int GetState(std::string& text, int* length) = 0;    \
  virtual int GetState(std::u16string& text, int* length) = 0; \
  virtual int GetReasonCount() = 0;                       \
  virtual CReason* GetFirstReason() = 0;                  \
  virtual CReason* GetNextReason() = 0;                   \
  virtual CReason* GetLastReason() = 0;                   \
  virtual CReason* GetReason(int position) = 0;           \
  virtual void Release() = 0;

class ULVO_API CPrinterStatuses {
  ULVO_API_CLASS_MEMBERS(CPrinterStatuses)
  ULVO_API_STATUSES_OPERATIONS

 protected:
  ~CPrinterStatuses() = default;
};

class ULVO_API CQueueStatuses {
  ULVO_API_CLASS_MEMBERS(CQueueStatuses)
  ULVO_API_STATUSES_OPERATIONS

 protected:
  ~CQueueStatuses() = default;
};

class ULVO_API CFinisherStatuses {
  ULVO_API_CLASS_MEMBERS(CFinisherStatuses)
  ULVO_API_STATUSES_OPERATIONS

 protected:
  ~CFinisherStatuses() = default;
};

#undef ULVO_API_STATUSES_OPERATIONS

// One reason text, independent of the statuses it came from.
class ULVO_API CReason {
  ULVO_API_CLASS_MEMBERS(CReason)
  virtual int GetText(std::string& text, int* length) = 0;
  virtual int GetText(std::u16string& text, int* length) = 0;
  virtual void Release() = 0;

 protected:
  ~CReason() = default;
};

// Four ink levels; -1 where no level is known.
class ULVO_API CInk {
  ULVO_API_CLASS_MEMBERS(CInk)
  virtual int GetBlack() = 0;
  virtual int GetCyan() = 0;
  virtual int GetMagenta() = 0;
  virtual int GetYellow() = 0;
  virtual void Release() = 0;

 protected:
  ~CInk() = default;
};

// Declared by the object model; it has no operations and only its assignment is exported.
class ULVO_API CFinisherSettings {
 public:
  CFinisherSettings& operator=(const CFinisherSettings& other);
};

// ---- Managers ------------------------------------------------------------------------------------------
// Made by the root on first request and ended by its Destroy. Every query runs anew on each call.

class ULVO_API CSessionManager {
  ULVO_API_CLASS_MEMBERS(CSessionManager)
  // 0 logged in, 4 HTTP failure (404 included), 5 a parameter refused, 6 no connection to the host, 1 any
  // other failure. The last two values have no effect.
  virtual int Login(const std::u16string& client_name, const std::u16string& host, int port, int unused1,
                    int unused2) = 0;
  // Always 0.
  virtual int Logout() = 0;

 protected:
  ~CSessionManager() = default;
};

class ULVO_API CMediaManager {
  ULVO_API_CLASS_MEMBERS(CMediaManager)
  virtual CFeederList* GetFeederList() = 0;
  virtual CMediaTypeList* GetMediaTypeList() = 0;
  virtual CRollSizeList* GetRollSizeList() = 0;

 protected:
  ~CMediaManager() = default;
};

class ULVO_API CPrinterInformationManager {
  ULVO_API_CLASS_MEMBERS(CPrinterInformationManager)
  // Model and controller version: the web-service result when the query failed, else 0 with the text by rule
  // "longer plus zero" (the receiving string's current length must exceed the text's).
  virtual int GetPrinterModel(std::string& text, int* length) = 0;
  virtual int GetPrinterModel(std::u16string& text, int* length) = 0;
  virtual CPrinterStatuses* GetPrinterStatuses() = 0;
  virtual CQueueStatuses* GetQueueStatuses() = 0;
  // 0 with the destination (0 printer, 1 inbox, 2 as in the ticket; unchanged for another answer), 7 when the
  // controller lacks the capability, 1 on another failure.
  virtual int GetJobDestination(int* destination) = 0;
  virtual int GetControllerVersion(std::string& text, int* length) = 0;
  virtual int GetControllerVersion(std::u16string& text, int* length) = 0;
  virtual int Reserved8() = 0;
  virtual int Reserved9() = 0;
  virtual int GetPrinterMargin(int* margin) = 0;
  virtual CInk* GetInk() = 0;
  // Always 0; the flag is 1 only when the controller offers the custom stamp.
  virtual int IsCustomStampAvailable(int* available) = 0;

 protected:
  ~CPrinterInformationManager() = default;
};

class ULVO_API CFinisherManager {
  ULVO_API_CLASS_MEMBERS(CFinisherManager)
  virtual CFinisherList* GetFinisherList() = 0;
  virtual int Reserved2() = 0;
  virtual CFinisherStatuses* GetFinisherStatuses(CFinisher* finisher) = 0;

 protected:
  ~CFinisherManager() = default;
};

// ---- The root ------------------------------------------------------------------------------------------
class ULVO_API CUlvoClient {
  ULVO_API_CLASS_MEMBERS(CUlvoClient)
  // The handle under which the caller loaded this library, kept for the caller's unload after Destroy.
  virtual void SetModule(HMODULE module) = 0;
  virtual HMODULE GetModule() = 0;
  // Loads the web-service client prefix + "1v6" + suffix, else prefix + "1v4" + suffix, makes its client
  // object and hands it the key provider. 0 on success, -1 when neither library gives a client (and when the
  // root already holds one).
  virtual int Initialize(const std::u16string& prefix, const std::u16string& suffix, UlvoKeyProviderFn provider) = 0;
  virtual CSessionManager* GetSessionManager() = 0;
  virtual CMediaManager* GetMediaManager() = 0;
  virtual CPrinterInformationManager* GetPrinterInformationManager() = 0;
  virtual CFinisherManager* GetFinisherManager() = 0;
  // Ends the managers, releases the web-service client (ending a session still open), unloads its library and
  // deletes the root. Works in every state.
  virtual void Destroy() = 0;

 protected:
  ~CUlvoClient() = default;
};

#undef ULVO_API_CLASS_MEMBERS

// The library's factory, found by name: a new root, or null when memory is short.
using UlvoGetClassFn = CUlvoClient* (*)();
