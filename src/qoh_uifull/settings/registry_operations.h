#pragma once
// CRegistryOperations: the one gateway to the driver's persistent settings. Three places hold them:
// printer data (shared by every user of the printer, with the printer's PrinterDriverData key as the way
// around a failing spooler), four per-user keys under HKEY_CURRENT_USER "Printers\Information\Nimbel\"
// named by GUID texts kept in printer data, and HKEY_CLASSES_ROOT for the command that opens links.
// The store keeps nothing between calls; each operation goes to the spooler or the registry and returns
// (inside a call that opened CallReads, the printer-data key is located once for the call). Results differ
// by family, as each declaration says.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backchannel_records.h"
#include "base/wintypes.h"
#include "profiles/custom_size_entry.h"
#include "registry/registry.h"
#include "settings/printer_configuration.h"

struct DriverDevMode;
struct PrinterDescription;
struct StampSettings;

// Names of the printer-data values that name the per-user keys.
inline constexpr char16_t kUserKeyValue[] = u"9A54E";
inline constexpr char16_t kProfileKeyValue[] = u"C890C";
inline constexpr char16_t kAcquiredKeyValue[] = u"CD3EA";
inline constexpr char16_t kAccountingKeyValue[] = u"F3218";
// The folder of the per-user keys under HKEY_CURRENT_USER.
inline constexpr char16_t kPerUserRoot[] = u"Printers\\Information\\Nimbel\\";

// Where a printer's PrinterDriverData key lives: the machine whose registry holds it (empty: this
// machine), whether that registry is reached through RegConnectRegistryW, and the key path under
// HKEY_LOCAL_MACHINE.
struct DriverDataKeyLocation {
  std::u16string machine;
  bool connect = false;
  std::u16string path;
};
// Derives the location from PRINTER_INFO_4's printer and server names (server null: absent).
DriverDataKeyLocation LocateDriverDataKey(std::u16string printerName, const WCHAR* serverName);

// The host of a port name: \\srv\queue gives srv, plotter1:9100 gives plotter1, anything else nothing.
std::u16string PortHost(std::u16string_view portName);

// The limits the stored description hands to the custom-size repair.
struct CustomSizeLimits {
  std::int32_t maxPlotWidthMm;  // MaxPlotWidth / 10
  std::int32_t FWMin;
  std::int32_t FLMax;
  std::int32_t FLMin;
  std::int32_t MaxPlotWidth;
};

class CRegistryOperations;

// The printer's description: the stored copy when it is current (with its media list when asked for),
// else parsed from the definition file. 1 when loaded or parsed, 0 when neither is possible or for a
// store without printer or a null description.
DLLEXPORT int ReadFullDescription(CRegistryOperations* store, PrinterDescription* description, int withMedia);

class CRegistryOperations {
 public:
  explicit CRegistryOperations(HANDLE printer);
  virtual ~CRegistryOperations();
  CRegistryOperations(const CRegistryOperations&) = delete;
  CRegistryOperations& operator=(const CRegistryOperations&) = delete;

  // ---- Access paths (1 success / 0 failure unless said otherwise) ----
  HKEY OpenDriverDataKey(int writeAccess);
  int ReadPrinterValue(const WCHAR* name, void* buffer, DWORD type, DWORD* size);
  int WritePrinterValue(const WCHAR* name, const void* data, DWORD type, DWORD size);
  // The same write answering the Windows code of the call that refused it (never 0 after a failure).
  LONG WritePrinterValueCode(const WCHAR* name, const void* data, DWORD type, DWORD size);
  int DeletePrinterValue(const WCHAR* name);
  int CanWritePrinterData();
  HKEY OpenUserKey(const WCHAR* keyValueName);
  LONG OpenUserKeyForQuery(HKEY* key);  // Win32 code
  int WriteUserKeyValue(const WCHAR* name, const void* data, DWORD type, DWORD size);
  int ReadUserKeyValue(const WCHAR* name, void* buffer, DWORD capacity);
  DWORD ReadPrinterKeyNameIntoStore();  // spooler result; a name that is not plain leaves printerKeyName empty
  void GetServerName(WCHAR* buffer, DWORD size);
  void GetQueueName(WCHAR* buffer, DWORD size);
  int GetUserName(WCHAR* buffer);  // 300 characters
  int GetPortHost(WCHAR* buffer);  // 128 characters
  std::u16string GetHttpOpenCommand();

  // ---- Identity ----
  int DefinePrinterInReg();
  int GetPrinterKeyName(WCHAR* buffer);  // 100 characters each
  int GetAcquiredInfoKeyName(WCHAR* buffer);
  int GetUserKeyName(WCHAR* buffer);
  int GetAccountingKeyName(WCHAR* buffer);
  // A key-name value read through ReadPrinterValue (with its fallback) into a buffer of 100 characters,
  // which keeps its terminator; 0 with an empty buffer for a name that is empty or holds "\", "/" or ":".
  int ReadKeyNameInto(const WCHAR* valueName, WCHAR* buffer);
  int DeletePrinterUserKeys();
  int GetAccountingCachePath(std::u16string* accountingKeyName, std::u16string* cachePath);
  // The printer-initialise (upgrade 0) and upgrade (1) sequence: identity, stored description, with
  // upgrade the shared custom-size repair, first configuration, "DefConfig". Answers DefinePrinterInReg's.
  int InitializePrinterStore(int upgrade, const WCHAR* host);
  // Writes "DefConfig" (the printer's default settings) when it is absent or when forced; the spooler's
  // result of the write, 0 when nothing was written.
  LONG EnsureDefaultConfig(int force);

  // ---- Stored description and definition record ----
  int ReadStoredDescription(PrinterDescription* buffer);
  void StoreDescription(int rebuild, CustomSizeLimits* limits);
  int ReadUserDescription(PrinterDescription* buffer, std::u16string* keyName);
  LONG ReadUserDescriptionStatus(int withMedia, PrinterDescription* description);
  int ReadUserMediaList(PrinterDescription* description);
  LONG WriteUserDescriptionCopy(const std::u16string& userKeyPath, const PrinterDescription* description);
  void DeleteUserDescriptionCopy(const std::u16string& keyName);

  // ---- Acquired printer information (0 success / 1 failure; flag 1 printer data, 0 the user's copy) ----
  int WriteAcquiredUserValue(const WCHAR* keyName, const WCHAR* name, const void* data, DWORD type, DWORD size);
  int ReadAcquiredUserValue(const WCHAR* keyName, const WCHAR* name, void* buffer, DWORD capacity);
  int DeleteAcquiredUserValue(const WCHAR* keyName, const WCHAR* name);
  int StorePrinterHost(const WCHAR* host, int allUsers);
  int ReadPrinterHost(WCHAR* host, int allUsers);  // 128 characters
  int StoreIpv6ZoneId(const WCHAR* zone);
  std::u16string ReadIpv6ZoneId();
  int StorePrinterInfo(const PrinterInfoBlock* info, int allUsers);
  int ReadPrinterInfo(PrinterInfoBlock* info, int allUsers);
  int StoreParkboxState(const ParkboxBlock* parkbox, int allUsers);
  int ReadParkboxState(ParkboxBlock* parkbox, int allUsers);
  int StoreStampAvailability(const std::int32_t* available, int allUsers);
  int ReadStampAvailability(std::int32_t* available, int allUsers);
  int StoreFeedConfig(const O_CFeedConfig* feeds, int allUsers);
  int ReadFeedConfig(O_CFeedConfig* feeds, int allUsers);
  int StoreFinisherStatus(const BackchannelConnectionOut* record, int allUsers);
  int ReadFinisherStatus(BackchannelConnectionOut* record, int allUsers);
  int StoreAccountingInfo(const AccountingBlock* accounting, int allUsers);
  int ReadAccountingInfo(AccountingBlock* accounting, int allUsers);
  int StoreMediaEntryList(const MediaEntryList* list, int allUsers);
  int ReadMediaEntryList(MediaEntryList* list, int allUsers);
  int StoreRollSizeEntryList(const RollSizeEntryList* list, int allUsers);
  int ReadRollSizeEntryList(RollSizeEntryList* list, int allUsers);
  int StoreAcquiredInformation(const BackchannelConnectionOut* record, int allUsers);
  int ReadAcquiredInformation(BackchannelConnectionOut* record, int allUsers);
  int ReadFeedersOptionRecord(FeedConfig* feeds);
  int ReadFinisherOptions(FinisherOptions* options);
  int OpenProfileKey(std::u16string* path);  // 1/0

  // ---- Profiles and custom sizes ----
  int FirstProfileName(std::u16string* name, std::u16string* keyPath);
  int NextProfileName(std::u16string* name);
  int ReadProfileSubkeyName(std::u16string* name);
  // Kind 1 writes the profile over its key (3416 settings bytes; the stamp record with stampFlag, else no
  // stamp value; no values of the older layout) and flushes, 2 deletes it, 3 reads it; the name is the
  // encoded key name for 1 and 3 and the plain name for 2. "Jiv Config" reads as "DefConfig" with the
  // default stamp settings. Answers a Win32 code: for kind 1 that of the first write that failed.
  LONG ProfileOperation(int kind, const WCHAR* name, int stampFlag, StampSettings* stamp, BYTE* settings);
  // Carries every profile of the older layout over into the current one.
  void ConvertLegacyProfiles(const PrinterDescription* description);
  int ConvertLegacyProfileEntry(const std::u16string& name, const std::u16string& keyPath,
                                const PrinterDescription* description);
  // Removes a stored copy of the default profile and converts older profiles when the printer asks for it.
  int CreateDefaultProfiles();
  std::int32_t GetSharedCustomSizeCount();
  int ReadSharedCustomSizes(std::int32_t scale, CustomSizeEntry* entries);
  // The list writers answer 0, or the Windows code of the first write that failed; a failed count leaves the
  // stored list as it was.
  LONG WriteSharedCustomSizes(const CustomSizeEntry* entries, int count);
  int ReadLocalCustomSizes(std::int32_t scale, CustomSizeEntry* entries);
  LONG WriteLocalCustomSizes(const CustomSizeEntry* entries, int count);
  void NormalizeSharedCustomSizes(const CustomSizeLimits& limits);
  int SetLocalSizesInitialized();
  std::int32_t AreLocalSizesInitialized();

  // ---- Configuration and regional values (0 success / 1 failure unless said otherwise) ----
  int ReadPrinterConfiguration(PrinterConfiguration* configuration);
  // Writes every value; answers 0, or the Windows code of the first write that failed. Its writers
  // (WriteAdvancedAccountingEnabled, WriteAdvancedAccountingAvailable, WriteUpdatePolicy, StoreFeedersOptions,
  // StoreFinisherOptions) answer the same way.
  LONG StorePrinterConfiguration(const PrinterConfiguration* configuration);
  // The first configuration of a printer, from what is stored and the printer's description.
  void CreateInitialConfiguration(const WCHAR* host);
  int ReadAdvancedAccountingEnabled(std::int32_t* value);
  LONG WriteAdvancedAccountingEnabled(std::int32_t value);
  int ReadAdvancedAccountingAvailable(std::int32_t* value);
  LONG WriteAdvancedAccountingAvailable(std::int32_t value);
  int ReadUpdatePolicy(std::int32_t* autoUpdate, std::int32_t* lockOptions);
  LONG WriteUpdatePolicy(std::int32_t autoUpdate, std::int32_t lockOptions);
  LONG StoreFeedersOptions(const FeedConfig* feeds);
  LONG StoreFinisherOptions(const FinisherOptions* options);
  int ReadFeedersOptions(std::int32_t* trays, std::int32_t* rolls, std::int32_t* secondWord,
                         std::int32_t* manualFeed);  // 1 success
  int WriteFeedersOptions(const std::int32_t trays[2], const std::int32_t rolls[2], std::int32_t manualFeed);
  int ReadInstalledFeedSelection(std::int32_t* rolls, std::int32_t* trays, const PrinterDescription* description);
  void StoreUserUpdatePolicy(std::int32_t flag);
  int ReadUserUpdatePolicy(std::int32_t* flag);
  int GetLanguageIndex(std::int32_t* index);     // 1 success
  int ReadUnitsFlag(std::int32_t* units);        // 1 success
  int ReadPaperFilter(std::int32_t filter[7], DWORD* size);  // 1 success
  LONG ReadUserSettings(std::int32_t record[3]);
  LONG WriteUserSettings(const std::int32_t record[3]);
  LONG StoreUserPaperFilter(const std::int32_t filter[7]);
  LONG ReadUserPaperFilter(std::int32_t filter[7]);
  LONG WriteUserFilterSwitch(std::int32_t value);
  void SaveUserSettingsFromDevMode(const DriverDevMode* devmode);

  // ---- Stamps, credentials and other user values ----
  static std::u16string StampValueName(int kind);
  std::int32_t ReadStampValue(int kind);
  int WriteStampValue(int kind, std::int32_t value);
  std::u16string ReadStampText();
  int WriteStampText(const std::u16string& text);
  int RefreshStampText();
  void WriteCredentialValue(const WCHAR* text, int kind);
  LONG ReadCredentialValue(int kind, WCHAR* buffer, DWORD* size);
  void DeleteCredentialValue(int kind);
  int SetCadWarningSuppressed(std::int32_t flag);
  std::int32_t IsCadWarningSuppressed();
  std::u16string ReadControllerVersion();
  int ReadPrinterHostValue(WCHAR* buffer, DWORD capacity);
  std::int32_t ReadHttpMark();
  void MarkHttpUsed();
  int ReadUserStandardMedia(PrinterDescription* description);

  HANDLE printer;
  // The caller's current description, through which the per-user custom sizes reach its smallest paper
  // width; null after construction.
  const PrinterDescription* context = nullptr;
  HKEY openKey = nullptr;
  WCHAR printerKeyName[100] = {};
  std::int32_t enumIndex = 0;

 private:
  // A printer-data key-name value (a GUID text), read straight from the spooler; nothing when absent.
  std::optional<std::u16string> ReadKeyNameValue(const WCHAR* valueName, DWORD capacity);
  LONG WriteUserKeyWithMarker(const WCHAR* name, DWORD type, const void* data, DWORD size);
};
