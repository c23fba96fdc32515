#pragma once
// The controller's RPC interface as the client library calls it: its identity, the stub descriptor with the
// table of its 86 procedures in the runtime's parameter-kind notation, and the one typed entry the stubs
// share. Every call passes the connection's binding handle explicitly; failures are raised (RpcTryExcept).

#include "rpc/rpcndr.h"

namespace kmi {

// 5fc39280-4f9a-11d1-ad4f-08002be729d4, version 1.0.
extern const MIDL_STUB_DESC kRpcInterface;

enum class Procedure : USHORT {
  Connect = 0,
  Disconnect = 1,
  Login = 2,
  LogoutOlderStyle = 3,
  ConnectionInfoInteger = 4,
  ConnectionInfoText = 5,
  SessionInfoInteger = 6,
  SessionInfoText = 7,
  SessionInfoPrepare = 8,
  UserCheckPassword = 9,
  UserByName = 10,
  UserGetInfo = 11,
  UserEnumStart = 12,
  UserGetInfoInteger = 13,
  UserGetInfoText = 14,
  UserGetSessionList = 15,
  JobEnumStart = 16,
  FetchOlderForm = 17,
  JobGetInfoInteger = 18,
  JobGetInfoText = 19,
  JobGetInfo = 20,
  JobSetInfoInteger = 21,
  JobSetInfoText = 22,
  JobSetInfo = 23,
  JobDelete = 24,
  JobDeleteAll = 25,
  JobSegmentGetInfo = 26,
  JobSegmentEnumStart = 27,
  StartInternalJob = 28,
  SettingsSession = 29,
  SettingsTransaction = 30,
  AttributeReadPrepare = 31,
  AttributeWriteOlderForm = 32,
  ObjectCount = 33,
  NetworkEnumStart = 34,
  DeviceListRead = 35,
  NotificationSubscribe = 36,
  NotificationUnsubscribe = 37,
  NotificationWait = 38,
  DataEnumStart = 39,
  DataCheckLocation = 40,
  DataOpen = 41,
  DataClose = 42,
  DataRead = 43,
  ClientReadyTest = 44,
  JobMoveTo = 45,
  MediaRequestInfo = 46,
  DataWrite = 47,
  DataDelete = 48,
  DataCreateLocation = 49,
  DataRemoveLocation = 50,
  Fetch = 51,
  AttributeWrite = 52,
  Logout = 53,
  AddInstance = 54,
  RemoveInstance = 55,
  InstanceCount = 56,
  AttributeReadStart = 57,
  AttributeValueFetch = 58,
  SetAttributes = 59,
  SetOneInteger = 60,
  SetOneText = 61,
  SetOneReference = 62,
  SetOnePair = 63,
  GetOneInteger = 64,
  GetOneText = 65,
  GetOneReference = 66,
  GetOnePair = 67,
  EventSubscribe = 68,
  EventUnsubscribe = 69,
  EventAcknowledge = 70,
  EventWait = 71,
  EventHeader = 72,
  EventAttributeIds = 73,
  EventAttributeValues = 74,
  EnumerationStart = 75,
  StartConnection = 76,
  EndConnection = 77,
  KeepAlive = 78,
  StartSession = 79,
  EndSession = 80,
  StartTransaction = 81,
  EndTransaction = 82,
  CancelTransaction = 83,
  CheckTransaction = 84,
  FilteringEnumerationStart = 85,
};
inline constexpr USHORT kProcedureCount = 86;

// One procedure with its arguments after the binding handle, in table order: a LONG for each L, a pointer for
// every other mark. Answers the procedure's result.
template <typename... Arguments>
LONG call(Procedure procedure, handle_t binding, Arguments... arguments) {
  return static_cast<LONG>(
      NdrClientCallTable(&kRpcInterface, static_cast<UINT>(procedure), binding, arguments...).Simple);
}

}  // namespace kmi
