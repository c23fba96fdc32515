#pragma once
// Tervo.dll, the printer discovery library: GetClass hands out a discovery object whose Discover asks the local
// network segment for printer controllers and answers the list of those that replied. The classes below are
// exported with their tables; callers use their slots only and release what they were given through its own
// Release.

#include "base/wintypes.h"

class CControllerList;
class IControllerList;

// The six texts of one controller, each a zero-filled heap block of kControllerTextBytes (or null while
// missing). A list that takes a record over owns its texts.
inline constexpr int kControllerTextBytes = 260;
inline constexpr int kControllerTextChars = kControllerTextBytes / 2 - 1;  // characters before the terminator
enum ControllerText : int {
  kControllerAddress = 0,  // the sender's numeric address
  kControllerHostName = 1,
  kControllerManufacturer = 2,
  kControllerModel = 3,
  kControllerRelease = 4,
  kControllerBackchannel = 5,
  kControllerTextCount = 6,
};
struct ControllerRecord {
  WCHAR* texts[kControllerTextCount];
};

// The exported classes only set their tables: construction and assignment copy no state.
#define TERVO_EXPORTED_CLASS_LIFETIME(Name) \
 public:                                    \
  Name();                                   \
  Name(const Name& other);                  \
  Name& operator=(const Name& other);       \
                                            \
 protected:                                 \
  ~Name() = default;                        \
                                            \
 public:

class WINPLAT_VISIBLE CJivPrinterDiscovery {
  TERVO_EXPORTED_CLASS_LIFETIME(CJivPrinterDiscovery)
  // Searches for at most `timeoutMs` and answers the object's own list (the object's Release frees it).
  virtual CControllerList* Discover(int timeoutMs) = 0;
  // The caller's module handle, kept for it; the search never reads it.
  virtual void SetModule(HMODULE module) = 0;
  virtual HMODULE GetModule() = 0;
  // Frees the list with its controllers, then the object.
  virtual void Release() = 0;
};

// The discovery object as its search sees it.
class WINPLAT_VISIBLE IJivPrinterDiscovery {
  TERVO_EXPORTED_CLASS_LIFETIME(IJivPrinterDiscovery)
  virtual int GetTimeout() = 0;
  // Where the search hands each controller; null when the object has no list.
  virtual IControllerList* GetControllerSink() = 0;
};

// One controller of a list: each getter copies its text with the terminator into the caller's buffer, which
// must hold it (at most kControllerTextChars characters and the terminator), and answers 0; 1 when no buffer
// was given or the text is missing.
class WINPLAT_VISIBLE CController {
  TERVO_EXPORTED_CLASS_LIFETIME(CController)
  virtual int GetAddress(WCHAR* buffer) = 0;
  virtual int GetHostName(WCHAR* buffer) = 0;
  virtual int GetManufacturer(WCHAR* buffer) = 0;
  virtual int GetModel(WCHAR* buffer) = 0;
  virtual int GetRelease(WCHAR* buffer) = 0;
  virtual int GetBackchannel(WCHAR* buffer) = 0;
  // Deletes this accessor, not the controller it reads.
  virtual void Release() = 0;
};

// The controllers in arrival order, counted from 1. Each getter makes a new accessor (released by the caller),
// or answers null when there is no such controller.
class WINPLAT_VISIBLE CControllerList {
  TERVO_EXPORTED_CLASS_LIFETIME(CControllerList)
  virtual int GetCount() = 0;
  virtual CController* GetFirst() = 0;
  virtual CController* GetNext() = 0;
  virtual CController* GetLast() = 0;
  // Any n of 1 or less gives the first controller; n above the count gives none.
  virtual CController* GetAt(int n) = 0;
  virtual void Release() = 0;
};

class WINPLAT_VISIBLE IControllerList {
  TERVO_EXPORTED_CLASS_LIFETIME(IControllerList)
  // Appends a controller holding the record's texts, which the list takes over; null changes nothing.
  virtual void Add(ControllerRecord* record) = 0;
};

using TervoGetClassFunction = CJivPrinterDiscovery* (*)();
