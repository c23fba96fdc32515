#pragma once
// The exports of jivfykkmi.dll built so far: the frame, connections and sessions of both families. Every
// export returns a 32-bit int; callers bind them by name.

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
