#pragma once
// GUIDs: the RPC runtime's Uuid* calls and the COM helpers that format them.

#include "base/winerror.h"
#include "base/wintypes.h"

using RPC_STATUS = LONG;
using RPC_WSTR = unsigned short*;  // as in the RPC headers: cast to and from WCHAR*
using LPOLESTR = WCHAR*;

WINBASEAPI RPC_STATUS WINAPI UuidCreate(UUID* uuid);
WINBASEAPI RPC_STATUS WINAPI UuidCreateNil(UUID* uuid);
WINBASEAPI int WINAPI UuidEqual(UUID* a, UUID* b, RPC_STATUS* status);
// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in lower case, freed with RpcStringFreeW.
WINBASEAPI RPC_STATUS WINAPI UuidToStringW(const UUID* uuid, RPC_WSTR* text);
// Either case; a null text gives the nil UUID. RPC_S_INVALID_STRING_UUID for anything else.
WINBASEAPI RPC_STATUS WINAPI UuidFromStringW(RPC_WSTR text, UUID* uuid);
WINBASEAPI RPC_STATUS WINAPI RpcStringFreeW(RPC_WSTR* text);

WINBASEAPI HRESULT WINAPI CoCreateGuid(GUID* guid);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; answers 39 (with the terminator), or 0 when the
// buffer is shorter.
WINBASEAPI int WINAPI StringFromGUID2(REFGUID guid, LPOLESTR text, int size);
