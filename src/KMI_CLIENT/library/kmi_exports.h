#pragma once
// The exports of jivfykkmi.dll built so far: the frame, connections and sessions of both families, and the
// attribute families, result sets and job operations of the session API. Every export returns a 32-bit int;
// callers bind them by name.

#include <cstdint>

#include "base/winapi.h"
#include "base/wintypes.h"

// Frame.
DLLEXPORT int KmiInit();
DLLEXPORT int KmiExit();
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
DLLEXPORT int KmiDisconnect(std::uint32_t connection);
DLLEXPORT int KmiConnIdInfoInt(std::uint32_t connection, std::int32_t id, std::int32_t* value);
DLLEXPORT int KmiConnIdInfoStr(std::uint32_t connection, std::int32_t id, WCHAR* text);

// Sessions of the session API.
DLLEXPORT int KmiLogin(std::int32_t* session, std::uint32_t connection, const WCHAR* user, const WCHAR* password);
DLLEXPORT int KmiLogout(std::uint32_t session);
DLLEXPORT int KmiSessIdInfoInt(std::uint32_t session, std::int32_t id, std::int32_t* value);
DLLEXPORT int KmiSessIdInfoStr(std::uint32_t session, std::int32_t id, WCHAR* text);
DLLEXPORT int KmiSessIdInfo(std::uint32_t session, std::int32_t count, const std::int32_t* ids, void* const* values,
                            std::int32_t* statuses);

// Connections and sessions of the object API.
DLLEXPORT int KmiStartConnection(const WCHAR* host, const WCHAR* client_type, WCHAR* connection_data,
                                 std::int32_t* connection, std::int32_t keep_alive_seconds);
DLLEXPORT int KmiConnection(const WCHAR* client_type, WCHAR* connection_data, std::int32_t* connection,
                            std::int32_t keep_alive_seconds);
DLLEXPORT int KmiDisconnection(std::uint32_t connection);
DLLEXPORT int KmiEndConnection(std::uint32_t connection);
DLLEXPORT int KmiStartSession(std::uint32_t connection, const WCHAR* user, const WCHAR* password, std::int32_t option,
                              std::int32_t* session);
DLLEXPORT int KmiEndSession(std::uint32_t connection, std::uint32_t session);

// Attribute families of the session API: an attribute call names the session, the object (where its class
// has one), `count` attribute ids, a value pointer and a status per id.
DLLEXPORT int KmiFeedCount(std::uint32_t session, std::int32_t* count);
DLLEXPORT int KmiGetFeedInfo(std::uint32_t session, std::int32_t feed, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetFeedDefault(std::uint32_t session, std::int32_t feed, std::int32_t count,
                                const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetFeedInfo(std::uint32_t session, std::int32_t feed, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetFeedInfoInt(std::uint32_t session, std::int32_t feed, std::int32_t id, std::int32_t* value);
DLLEXPORT int KmiGetFeedInfoStr(std::uint32_t session, std::int32_t feed, std::int32_t id, WCHAR* value);
DLLEXPORT int KmiGetLangInfo(std::uint32_t session, std::int32_t language, std::int32_t count,
                             const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetLangDefault(std::uint32_t session, std::int32_t language, std::int32_t count,
                                const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetLangInfo(std::uint32_t session, std::int32_t language, std::int32_t count,
                             const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetSetting(std::uint32_t session, std::int32_t count, const std::int32_t* ids, void* const* values,
                            std::int32_t* statuses);
DLLEXPORT int KmiGetSettingDefault(std::uint32_t session, std::int32_t count, const std::int32_t* ids,
                                   void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetSetting(std::uint32_t session, std::int32_t count, const std::int32_t* ids, void* const* values,
                            std::int32_t* statuses);
DLLEXPORT int KmiGetJobDefInfo(std::uint32_t session, std::int32_t definition, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetJobDefDefault(std::uint32_t session, std::int32_t definition, std::int32_t count,
                                  const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetJobDefInfo(std::uint32_t session, std::int32_t definition, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses);

// The device family: `count` of a list holds the capacity of its arrays on entry and the total on return.
DLLEXPORT int KmiGetDeviceCount(std::uint32_t session, std::int32_t* count);
DLLEXPORT int KmiGetDeviceInfo(std::uint32_t session, std::int32_t device, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetDeviceDefault(std::uint32_t session, std::int32_t device, std::int32_t count,
                                  const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiSetDeviceInfo(std::uint32_t session, std::int32_t device, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses);
DLLEXPORT int KmiGetDeviceList(std::uint32_t session, std::int32_t* count, std::int32_t* devices);
DLLEXPORT int KmiGetDeviceTypeInfo(std::uint32_t session, std::int32_t type, std::int32_t* count,
                                   std::int32_t* devices);
DLLEXPORT int KmiGetDeviceErrors(std::uint32_t session, std::int32_t device, std::int32_t* count,
                                 std::int32_t* errors, std::int32_t* details);
DLLEXPORT int KmiGetDeviceWarnings(std::uint32_t session, std::int32_t device, std::int32_t* count,
                                   std::int32_t* warnings);
DLLEXPORT int KmiGetDeviceWaitings(std::uint32_t session, std::int32_t device, std::int32_t* count,
                                   std::int32_t* waitings);
// One body under two names: the value is an integer or a text buffer of 128 characters, as the id says.
DLLEXPORT int KmiGetDeviceInfoInt(std::uint32_t session, std::int32_t type, std::int32_t id, void* value);
DLLEXPORT int KmiGetDeviceInfoStr(std::uint32_t session, std::int32_t type, std::int32_t id, void* value);

// Result sets: a start writes its enumeration handle; taking an element fills one value and one status per
// attribute of the start; names that share a body are listed together.
DLLEXPORT int KmiJobEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t selector, std::int32_t count,
                              const std::int32_t* ids);
DLLEXPORT int KmiJobSegmentEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t job,
                                     std::int32_t count, const std::int32_t* ids);
DLLEXPORT int KmiNetworkEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t group,
                                  std::int32_t count, const std::int32_t* ids);
DLLEXPORT int KmiUserEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t count,
                               const std::int32_t* ids);
DLLEXPORT int KmiDataEnumStart(std::uint32_t session, std::int32_t* handle, const WCHAR* path, std::int32_t count,
                               const std::int32_t* ids);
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
DLLEXPORT int KmiJobEnumEnd(std::uint32_t session, std::int32_t handle);
DLLEXPORT int KmiJobSegmentEnumEnd(std::uint32_t session, std::int32_t handle);
DLLEXPORT int KmiUserEnumEnd(std::uint32_t session, std::int32_t handle);
DLLEXPORT int KmiNetworkEnumEnd(std::uint32_t session, std::int32_t handle);
DLLEXPORT int KmiDataEnumEnd(std::uint32_t session, std::int32_t handle);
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
DLLEXPORT int KmiJobDelete(std::uint32_t session, std::int32_t job, std::int32_t flags);
DLLEXPORT int KmiJobDeleteAll(std::uint32_t session, std::int32_t selector, std::int32_t flags);
DLLEXPORT int KmiJobMoveTo(std::uint32_t session, std::int32_t mode, std::int32_t count, const std::int32_t* jobs);
