/*
 * Declares every entry point the library exports, in two call families. The session API names
 * connections and sessions by number, and its attribute calls pass parallel arrays: ids, untyped
 * value pointers and one status per id. The object API names a kind of instance by a KmiPair
 * selector and one instance by a KmiInstanceRef, and passes typed KmiAttributeValue records. A
 * connection number from a connect call feeds a login or session start, and the session number it
 * writes is what almost every other call takes. The object API's instance calls refuse to run
 * until KmiInit has initialised the library.
 */
#pragma once
// The exports of jivfykkmi.dll: the frame, connections and sessions of both families, the attribute families,
// result sets, job operations, controller requests, users and data store of the session API, and the object
// API's instances, enumerations, transactions and events. Every export returns a 32-bit int; callers bind
// them by name.

#include <cstdint>

#include "base/winapi.h"
#include "base/wintypes.h"
#include "kmi_object_types.h"

// Frame.
DLLEXPORT int KmiInit();
// KmiInit and KmiExit forward to the one library object, whose initialised state the object API's
// calls test before doing anything else.
DLLEXPORT int KmiExit();
// This call and every one after it up to KmiEnumAt take no parameters in this library, and each
// returns kNotSupported without touching any state.
DLLEXPORT int KmiUserCreate();
DLLEXPORT int KmiUserDelete();
DLLEXPORT int KmiUserChangePassword();
DLLEXPORT int KmiUserSetInfoInt();
DLLEXPORT int KmiUserSetInfoStr();
DLLEXPORT int KmiJobFileInfoEnumStart();
DLLEXPORT int KmiJobFileInfoEnumNextElement();
DLLEXPORT int KmiJobFileInfoEnumEnd();
DLLEXPORT int KmiAddIntermediateGroup();
DLLEXPORT int KmiRemoveIntermediateGroup();
DLLEXPORT int KmiEnumAt();

// Connections of the session API.
DLLEXPORT int KmiConnect(std::uint32_t* connection, const WCHAR* host, const WCHAR* client_type, std::int32_t flags);
// Takes the number that KmiConnect wrote through its first parameter.
DLLEXPORT int KmiDisconnect(std::uint32_t connection);
// The Int and Str forms differ only in where the id's value lands: an int32 or a caller WCHAR
// buffer whose length is not passed.
DLLEXPORT int KmiConnIdInfoInt(std::uint32_t connection, std::int32_t id, std::int32_t* value);
DLLEXPORT int KmiConnIdInfoStr(std::uint32_t connection, std::int32_t id, WCHAR* text);

// Sessions of the session API.
DLLEXPORT int KmiLogin(std::int32_t* session, std::uint32_t connection, const WCHAR* user, const WCHAR* password);
// KmiLogin writes the session as a signed int32, and every call that takes a session receives it
// as uint32, so the same bits pass straight through.
DLLEXPORT int KmiLogout(std::uint32_t session);
DLLEXPORT int KmiSessIdInfoInt(std::uint32_t session, std::int32_t id, std::int32_t* value);
DLLEXPORT int KmiSessIdInfoStr(std::uint32_t session, std::int32_t id, WCHAR* text);
// The batch form of the two calls above: `ids`, `values` and `statuses` are parallel arrays of
// `count` entries, and each value pointer aims at storage of the kind its id answers.
DLLEXPORT int KmiSessIdInfo(std::uint32_t session, std::int32_t count, const std::int32_t* ids, void* const* values,
                            std::int32_t* statuses);

// Connections and sessions of the object API.
DLLEXPORT int KmiStartConnection(const WCHAR* host, const WCHAR* client_type, WCHAR* connection_data,
                                 std::int32_t* connection, std::int32_t keep_alive_seconds);
// The same as KmiStartConnection without the host: it fills the caller's `connection_data` buffer,
// writes the connection number and takes a keep-alive interval in seconds.
DLLEXPORT int KmiConnection(const WCHAR* client_type, WCHAR* connection_data, std::int32_t* connection,
                            std::int32_t keep_alive_seconds);
// KmiDisconnection and KmiEndConnection both take only the connection number that one of the two
// start calls wrote.
DLLEXPORT int KmiDisconnection(std::uint32_t connection);
DLLEXPORT int KmiEndConnection(std::uint32_t connection);
// Opens an object API session on a connection; the session number comes back through the last
// parameter, not the first as with KmiLogin.
DLLEXPORT int KmiStartSession(std::uint32_t connection, const WCHAR* user, const WCHAR* password, std::int32_t option,
                              std::int32_t* session);
// Ending an object session names its connection as well as the session itself.
DLLEXPORT int KmiEndSession(std::uint32_t connection, std::uint32_t session);

// Attribute families of the session API: an attribute call names the session, the object (where its class
// has one), `count` attribute ids, a value pointer and a status per id.
DLLEXPORT int KmiFeedCount(std::uint32_t session, std::int32_t* count);
// Get, GetDefault and Set of each family share one shape: `values[i]` is the storage for `ids[i]`,
// and `statuses[i]` receives that id's own outcome, so one id can fail while the others in the
// call succeed.
DLLEXPORT int KmiGetFeedInfo(std::uint32_t session, std::int32_t feed, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetFeedDefault(std::uint32_t session, std::int32_t feed, std::int32_t count,
                                const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetFeedInfo(std::uint32_t session, std::int32_t feed, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses);
// Single-id shortcuts of the feed family with no status array; the text form writes into a buffer
// whose length is not passed.
DLLEXPORT int KmiGetFeedInfoInt(std::uint32_t session, std::int32_t feed, std::int32_t id, std::int32_t* value);
DLLEXPORT int KmiGetFeedInfoStr(std::uint32_t session, std::int32_t feed, std::int32_t id, WCHAR* value);
// The language family keeps the feed shape, with a language number in place of the feed.
DLLEXPORT int KmiGetLangInfo(std::uint32_t session, std::int32_t language, std::int32_t count,
                             const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetLangDefault(std::uint32_t session, std::int32_t language, std::int32_t count,
                                const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetLangInfo(std::uint32_t session, std::int32_t language, std::int32_t count,
                             const std::int32_t* ids, void* const* values, std::int32_t* statuses);
// Settings have no object number, only the session, `count` and the three parallel arrays.
DLLEXPORT int KmiGetSetting(std::uint32_t session, std::int32_t count, const std::int32_t* ids, void* const* values,
                            std::int32_t* statuses);
DLLEXPORT int KmiGetSettingDefault(std::uint32_t session, std::int32_t count, const std::int32_t* ids,
                                   void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetSetting(std::uint32_t session, std::int32_t count, const std::int32_t* ids, void* const* values,
                            std::int32_t* statuses);
// Job definitions keep the feed shape, with a definition number in place of the feed.
DLLEXPORT int KmiGetJobDefInfo(std::uint32_t session, std::int32_t definition, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetJobDefDefault(std::uint32_t session, std::int32_t definition, std::int32_t count,
                                  const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetJobDefInfo(std::uint32_t session, std::int32_t definition, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses);

// The device family: `count` of a list holds the capacity of its arrays on entry and the total on return.
DLLEXPORT int KmiGetDeviceCount(std::uint32_t session, std::int32_t* count);
// Device reads and writes keep the feed shape, with a device number.
DLLEXPORT int KmiGetDeviceInfo(std::uint32_t session, std::int32_t device, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetDeviceDefault(std::uint32_t session, std::int32_t device, std::int32_t count,
                                  const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetDeviceInfo(std::uint32_t session, std::int32_t device, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses);
// If the returned `*count` is above the capacity passed in, the array could not hold the whole
// list.
DLLEXPORT int KmiGetDeviceList(std::uint32_t session, std::int32_t* count, std::int32_t* devices);
DLLEXPORT int KmiGetDeviceTypeInfo(std::uint32_t session, std::int32_t type, std::int32_t* count,
                                   std::int32_t* devices);
// `errors` and `details` are both sized by the one capacity passed in `*count`.
DLLEXPORT int KmiGetDeviceErrors(std::uint32_t session, std::int32_t device, std::int32_t* count,
                                 std::int32_t* errors, std::int32_t* details);
DLLEXPORT int KmiGetDeviceWarnings(std::uint32_t session, std::int32_t device, std::int32_t* count,
                                   std::int32_t* warnings);
DLLEXPORT int KmiGetDeviceWaitings(std::uint32_t session, std::int32_t device, std::int32_t* count,
                                   std::int32_t* waitings);
// One body under two names: the value is an integer or a text buffer of 128 characters, as the id says.
DLLEXPORT int KmiGetDeviceInfoInt(std::uint32_t session, std::int32_t type, std::int32_t id, void* value);
// The second argument is named a type here, not a device number as in KmiGetDeviceInfo.
DLLEXPORT int KmiGetDeviceInfoStr(std::uint32_t session, std::int32_t type, std::int32_t id, void* value);

// Result sets: a start writes its enumeration handle; taking an element fills one value and one status per
// attribute of the start; names that share a body are listed together.
DLLEXPORT int KmiJobEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t selector, std::int32_t count,
                              const std::int32_t* ids);
// Enumerates the segments of one job; `count` and `ids` choose the attributes each element will
// carry, so every later next call needs room for that many values and statuses.
DLLEXPORT int KmiJobSegmentEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t job,
                                     std::int32_t count, const std::int32_t* ids);
DLLEXPORT int KmiNetworkEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t group,
                                  std::int32_t count, const std::int32_t* ids);
DLLEXPORT int KmiUserEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t count,
                               const std::int32_t* ids);
DLLEXPORT int KmiDataEnumStart(std::uint32_t session, std::int32_t* handle, const WCHAR* path, std::int32_t count,
                               const std::int32_t* ids);
// Jobs, segments, users and network take the handle by pointer in their next calls, but
// KmiDataEnumNext and every end call take it by value.
DLLEXPORT int KmiJobEnumNextElement(std::uint32_t session, const std::int32_t* handle, void* const* values,
                                    std::int32_t* statuses);
DLLEXPORT int KmiJobSegmentEnumNext(std::uint32_t session, const std::int32_t* handle, void* const* values,
                                    std::int32_t* statuses);
DLLEXPORT int KmiUserEnumNextElement(std::uint32_t session, const std::int32_t* handle, void* const* values,
                                     std::int32_t* statuses);
DLLEXPORT int KmiNetworkEnumNextElement(std::uint32_t session, const std::int32_t* handle, void* const* values,
                                        std::int32_t* statuses);
DLLEXPORT int KmiDataEnumNext(std::uint32_t session, std::int32_t handle, void* const* values,
                              std::int32_t* statuses);
// Each start is closed by the end call of its own family, given the handle that start wrote.
DLLEXPORT int KmiJobEnumEnd(std::uint32_t session, std::int32_t handle);
DLLEXPORT int KmiJobSegmentEnumEnd(std::uint32_t session, std::int32_t handle);
DLLEXPORT int KmiUserEnumEnd(std::uint32_t session, std::int32_t handle);
DLLEXPORT int KmiNetworkEnumEnd(std::uint32_t session, std::int32_t handle);
DLLEXPORT int KmiDataEnumEnd(std::uint32_t session, std::int32_t handle);
// Reads one job, one segment of a job or one user by number in the parallel-array shape, without
// opening an enumeration.
DLLEXPORT int KmiJobGetInfo(std::uint32_t session, std::int32_t job, std::int32_t count, const std::int32_t* ids,
                            void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiJobSegmentGetInfo(std::uint32_t session, std::int32_t job, std::int32_t segment, std::int32_t count,
                                   const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiUserGetInfo(std::uint32_t session, std::int32_t user, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses);

// Job operations.
DLLEXPORT int KmiJobGetInfoInt(std::uint32_t session, std::int32_t job, std::int32_t id, std::int32_t* value);
DLLEXPORT int KmiJobGetInfoStr(std::uint32_t session, std::int32_t job, std::int32_t id, WCHAR* value);
DLLEXPORT int KmiJobSetInfoInt(std::uint32_t session, std::int32_t job, std::int32_t id, std::int32_t value);
DLLEXPORT int KmiJobSetInfoStr(std::uint32_t session, std::int32_t job, std::int32_t id, const WCHAR* value);
DLLEXPORT int KmiJobSetInfo(std::uint32_t session, std::int32_t job, std::int32_t count, const std::int32_t* ids,
                            void* const* values, std::int32_t* statuses);
// KmiJobDeleteAll takes a selector, as KmiJobEnumStart does, in place of one job number.
DLLEXPORT int KmiJobDelete(std::uint32_t session, std::int32_t job, std::int32_t flags);
DLLEXPORT int KmiJobDeleteAll(std::uint32_t session, std::int32_t selector, std::int32_t flags);
// `jobs` holds `count` job numbers that the call moves together.
DLLEXPORT int KmiJobMoveTo(std::uint32_t session, std::int32_t mode, std::int32_t count, const std::int32_t* jobs);

// Instances of the object API: a selector names a kind of instance, a reference one instance.
DLLEXPORT int KmiAddInstance(std::uint32_t session, KmiPair selector, KmiInstanceRef* reference);
// A reference's first two words are the selector pair and its third is the number KmiAddInstance
// received for the new instance; all three are sent unchanged.
DLLEXPORT int KmiRemoveInstance(std::uint32_t session, const KmiInstanceRef* reference);
// `*count` is written only when the call succeeds.
DLLEXPORT int KmiGetInstanceCount(std::uint32_t session, KmiPair selector, std::int32_t* count);
// The record is reset before the read, and only the member for the id's value kind is filled, and
// only on success.
DLLEXPORT int KmiGetOneAttribute(std::uint32_t session, const KmiInstanceRef* reference, std::uint32_t id,
                                 KmiAttributeValue* value);
DLLEXPORT int KmiSetOneAttribute(std::uint32_t session, const KmiInstanceRef* reference, std::uint32_t id,
                                 const KmiAttributeValue* value);
// Only integer and text ids are sent: reference and pair ids get a not-sent status, and a text
// longer than its id's limit is cut and gets status 19.
DLLEXPORT int KmiSetAttributes(std::uint32_t session, const KmiInstanceRef* reference, std::uint32_t count,
                               const std::uint32_t* ids, const KmiAttributeValue* values, std::int32_t* statuses);
// Reads a single instance; status 32 comes back as 2, and the object result for it as the session
// form kAttributeOf32.
DLLEXPORT int KmiGetAttributes(std::uint32_t session, const KmiInstanceRef* reference, std::uint32_t count,
                               const std::uint32_t* ids, KmiAttributeValue* values, std::int32_t* statuses);
// `values` and `statuses` hold a pointer per instance, each to `count` records or statuses.
DLLEXPORT int KmiGetMultipleInstances(std::uint32_t session, const KmiInstanceRef* reference, std::uint32_t instances,
                                      std::uint32_t count, const std::uint32_t* ids, KmiAttributeValue* const* values,
                                      std::int32_t* const* statuses);

// Enumerations of the object API: every value is fetched at the start; taking an instance fills a record and a
// status per id of the start.
DLLEXPORT int KmiEnumStart(std::uint32_t session, std::int32_t* number, KmiPair selector, std::int32_t* reserved,
                           std::int32_t mode, std::int32_t count, const std::uint32_t* ids);
// Adds a second selector pair to what KmiEnumStart takes.
DLLEXPORT int KmiEnumStartEx(std::uint32_t session, std::int32_t* number, KmiPair selector, KmiPair second,
                             std::int32_t* reserved, std::int32_t mode, std::int32_t count, const std::uint32_t* ids);
// Adds filter words and filter values to what KmiEnumStartEx takes.
DLLEXPORT int KmiEnumFilteringStartEx(std::uint32_t session, std::int32_t* number, KmiPair selector, KmiPair second,
                                      std::int32_t* reserved, std::int32_t mode, std::int32_t count,
                                      const std::uint32_t* ids, const std::int32_t* filter_words,
                                      const KmiAttributeValue* filter_values);
DLLEXPORT int KmiEnumNext(std::uint32_t session, std::int32_t number, KmiAttributeValue* values,
                          std::int32_t* statuses);
// Ends the enumeration whose number the start wrote.
DLLEXPORT int KmiEnumEnd(std::uint32_t session, std::int32_t number);

// Transactions of the object API.
DLLEXPORT int KmiStartTransaction(std::uint32_t connection, std::uint32_t session);
// Each transaction call names the connection as well as the session, as KmiEndSession does.
DLLEXPORT int KmiEndTransaction(std::uint32_t connection, std::uint32_t session);
DLLEXPORT int KmiCancelTransaction(std::uint32_t connection, std::uint32_t session);
DLLEXPORT int KmiCheckTransaction(std::uint32_t connection, std::uint32_t session);

// Events of the object API. A record's two arrays come from the process heap; the caller frees each with
// HeapFree(GetProcessHeap(), 0, ...), also after a read that failed part way.
DLLEXPORT int KmiEventSubscribe(std::uint32_t session, std::int32_t* subscription, std::int32_t kind,
                                std::int32_t option, KmiPair pair, const KmiInstanceRef* reference, std::int32_t count,
                                const std::int32_t* ids);
DLLEXPORT int KmiEventUnSubscribe(std::uint32_t session, std::int32_t subscription);
// Names one event by its number within the subscription.
DLLEXPORT int KmiEventAcknowledge(std::uint32_t session, std::int32_t subscription, std::int32_t event);
// KmiGetEvent reads the event named by number, while KmiEventWait takes a wait value in place of
// an event number; both fill a record whose arrays the caller frees.
DLLEXPORT int KmiGetEvent(std::uint32_t session, std::int32_t subscription, std::int32_t event,
                          KmiEventRecord* record);
DLLEXPORT int KmiEventWait(std::uint32_t session, std::int32_t subscription, std::uint32_t wait,
                           KmiEventRecord* record);

// Notifications of the session API and the readiness test.
DLLEXPORT int KmiNotificationSubscribe(std::uint32_t session, std::int32_t kind);
DLLEXPORT int KmiNotificationUnSubscribe(std::uint32_t session, std::int32_t kind);
// Waits on a connection, not a session, and answers through four separate int32 pointers.
DLLEXPORT int KmiNotificationWait(std::uint32_t connection, std::int32_t wait, std::int32_t* first,
                                  std::int32_t* second, std::int32_t* third, std::int32_t* fourth);
DLLEXPORT int Kmi_TestClientReady(std::uint32_t session);

// Network settings: instances of setting groups; the single values of older callers by one id (an integer or a
// text buffer of 128 characters, as the id says). The two setters are not supported.
DLLEXPORT int KmiNetworkCount(std::uint32_t session, std::int32_t group, std::int32_t* count);
// Each group holds instances counted by KmiNetworkCount, and these calls address one of them in
// the parallel-array shape.
DLLEXPORT int KmiGetNetworkSetting(std::uint32_t session, std::int32_t group, std::int32_t instance,
                                   std::int32_t count, const std::int32_t* ids, void* const* values,
                                   std::int32_t* statuses);
DLLEXPORT int KmiGetNetworkDefault(std::uint32_t session, std::int32_t group, std::int32_t instance,
                                   std::int32_t count, const std::int32_t* ids, void* const* values,
                                   std::int32_t* statuses);
DLLEXPORT int KmiSetNetworkSetting(std::uint32_t session, std::int32_t group, std::int32_t instance,
                                   std::int32_t count, const std::int32_t* ids, void* const* values,
                                   std::int32_t* statuses);
// The older single-id getters take neither group nor instance.
DLLEXPORT int KmiGetNetworkSettingInt(std::uint32_t session, std::int32_t id, void* value);
DLLEXPORT int KmiGetNetworkSettingStr(std::uint32_t session, std::int32_t id, void* value);
DLLEXPORT int KmiSetNetworkSettingInt(std::uint32_t session, std::int32_t id, std::int32_t value);
DLLEXPORT int KmiSetNetworkSettingStr(std::uint32_t session, std::int32_t id, const WCHAR* text);

// Pens (a range of pens answered at once, `count` values per pen, the first pen first) and scanner templates.
DLLEXPORT int KmiPenCount(std::uint32_t session, std::int32_t* count);
// `values` holds `count` entries for every pen in the range, beginning with pen `first`.
DLLEXPORT int KmiGetPenInfo(std::uint32_t session, std::int32_t first, std::int32_t last, std::int32_t count,
                            const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetPenDefault(std::uint32_t session, std::int32_t first, std::int32_t last, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetPenInfo(std::uint32_t session, std::int32_t first, std::int32_t last, std::int32_t count,
                            const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiScannerTemplateCount(std::uint32_t session, std::int32_t* count);
// Scanner templates keep the feed shape, with a template number.
DLLEXPORT int KmiGetScannerTemplate(std::uint32_t session, std::int32_t scanner_template, std::int32_t count,
                                    const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetScannerTemplate(std::uint32_t session, std::int32_t scanner_template, std::int32_t count,
                                    const std::int32_t* ids, void* const* values, std::int32_t* statuses);

// Controller requests.
DLLEXPORT int KmiGetMediaRequestInfo(std::uint32_t session, std::int32_t kind, std::int32_t key, std::int32_t count,
                                     const std::int32_t* ids, std::int32_t* const* values, std::int32_t* statuses);
DLLEXPORT int KmiStartInternalJob(std::uint32_t session, std::int32_t job_parameter, std::int32_t flags);
DLLEXPORT int KmiSettingsSession(std::uint32_t session, std::int32_t mode);
DLLEXPORT int KmiSettingsTransaction(std::uint32_t session, std::int32_t mode);

// Users.
DLLEXPORT int KmiUserCheckPassword(std::uint32_t session, const WCHAR* name, const WCHAR* password);
// Writes the user number that KmiUserGetInfo and the Int and Str getters take.
DLLEXPORT int KmiUserByName(std::uint32_t session, const WCHAR* name, std::int32_t* user);
DLLEXPORT int KmiUserGetInfoInt(std::uint32_t session, std::int32_t user, std::int32_t id, std::int32_t* value);
DLLEXPORT int KmiUserGetInfoStr(std::uint32_t session, std::int32_t user, std::int32_t id, WCHAR* value);
// `count` is passed by value here, so unlike the device lists the call cannot report a larger
// total through it.
DLLEXPORT int KmiUserGetSessIdList(std::uint32_t session, std::int32_t user, std::int32_t count,
                                   std::int32_t* sessions);

// The data store: `size` of a read or write holds the bytes asked for on entry and those moved on return.
DLLEXPORT int KmiDataCheckLocation(std::uint32_t session, const WCHAR* path);
// Locations are named by path; only KmiDataOpen gives back a number, which Close, Read and Write
// take.
DLLEXPORT int KmiDataCreateLocation(std::uint32_t session, const WCHAR* path, std::int32_t creation);
DLLEXPORT int KmiDataRemoveLocation(std::uint32_t session, const WCHAR* path);
DLLEXPORT int KmiDataDelete(std::uint32_t session, const WCHAR* path);
DLLEXPORT int KmiDataOpen(std::uint32_t session, const WCHAR* path, std::int32_t mode, std::int32_t* file);
DLLEXPORT int KmiDataClose(std::uint32_t session, std::int32_t file);
// For example, asking for 512 bytes when only 100 are moved sends `*size` in as 512 and brings it
// back as 100.
DLLEXPORT int KmiDataRead(std::uint32_t session, std::int32_t file, std::int32_t* size, void* buffer);
DLLEXPORT int KmiDataWrite(std::uint32_t session, std::int32_t file, std::int32_t* size, const void* buffer);
// Reads attributes of a location by path in the parallel-array shape.
DLLEXPORT int KmiDataGetLocationAttributes(std::uint32_t session, const WCHAR* path, std::int32_t count,
                                           const std::int32_t* ids, void* const* values, std::int32_t* statuses);
