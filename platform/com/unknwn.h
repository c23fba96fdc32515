#pragma once
// IUnknown and IClassFactory: every COM-style interface of the platform and of the package rests on this one
// IUnknown. Interface and class ids are the platform's own constants, agreed within the package only.

#include <cstring>

#include "base/winerror.h"
#include "base/wintypes.h"

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

// The object's own lifetime is its reference count: callers never delete an interface pointer.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  virtual HRESULT LockServer(BOOL fLock) = 0;
};

inline constexpr IID IID_IUnknown = {0x13E4674B, 0x54CA, 0x482D, {0xB1, 0x26, 0x9B, 0x64, 0xE2, 0xB9, 0x41, 0xB9}};
inline constexpr IID IID_IClassFactory = {
    0xAF50271D, 0x6A82, 0x4FAF, {0x99, 0x5C, 0xCE, 0x3C, 0x9E, 0x8F, 0x8B, 0x5F}};
