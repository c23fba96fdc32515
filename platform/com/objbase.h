#pragma once
// The COM frame: initialisation per thread, class ids from programmatic ids, and creation of in-process
// objects of classes registered under HKEY_CLASSES_ROOT:
//   <ProgID>\CLSID                    default value "{clsid}"
//   CLSID\{clsid}\InprocServer32      default value: the server module's path (REG_SZ)
// The server module exports DllGetClassObject (LPFNGETCLASSOBJECT), which hands out the class's
// IClassFactory. The system's own classes are registered in every machine root with servers in the
// system folder that the platform provides itself (com/com_frame.h).

#include "com/oleauto.h"
#include "com/unknwn.h"

#define E_UNEXPECTED static_cast<HRESULT>(0x8000FFFF)
#define E_ACCESSDENIED static_cast<HRESULT>(0x80070005)
#define RPC_E_CHANGED_MODE static_cast<HRESULT>(0x80010106)
#define CLASS_E_NOAGGREGATION static_cast<HRESULT>(0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE static_cast<HRESULT>(0x80040111)
#define REGDB_E_CLASSNOTREG static_cast<HRESULT>(0x80040154)
#define CO_E_NOTINITIALIZED static_cast<HRESULT>(0x800401F0)
#define CO_E_CLASSSTRING static_cast<HRESULT>(0x800401F3)
#define CO_E_ERRORINDLL static_cast<HRESULT>(0x800401F9)

enum COINIT : DWORD {
  COINIT_MULTITHREADED = 0x0,
  COINIT_APARTMENTTHREADED = 0x2,
  COINIT_DISABLE_OLE1DDE = 0x4,
  COINIT_SPEED_OVER_MEMORY = 0x8,
};

enum CLSCTX : DWORD {
  CLSCTX_INPROC_SERVER = 0x1,
  CLSCTX_INPROC_HANDLER = 0x2,
  CLSCTX_LOCAL_SERVER = 0x4,
  CLSCTX_REMOTE_SERVER = 0x10,
};
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

using LPCLSID = CLSID*;
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID rclsid, REFIID riid, LPVOID* ppv);

// Per thread and counted: the first call answers S_OK, each further one of the same kind S_FALSE (and must be
// matched by CoUninitialize too); one of the other kind RPC_E_CHANGED_MODE, uncounted.
WINBASEAPI HRESULT WINAPI CoInitialize(LPVOID pvReserved);
WINBASEAPI HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
// The last one of a thread frees the server modules the thread loaded; without an initialisation it does
// nothing.
WINBASEAPI void WINAPI CoUninitialize();

// CO_E_CLASSSTRING for a programmatic id that is not registered, or a text that is no "{clsid}".
WINBASEAPI HRESULT WINAPI CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid);
WINBASEAPI HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);

// In-process servers only: a context without CLSCTX_INPROC_SERVER finds no class (REGDB_E_CLASSNOTREG).
// CO_E_NOTINITIALIZED on a thread without COM.
WINBASEAPI HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                           LPVOID* ppv);
// Puts an object into its running state. Every object here runs once it is created.
WINBASEAPI HRESULT WINAPI OleRun(LPUNKNOWN pUnknown);
