#pragma once
// _com_ptr_t: a smart pointer that holds one reference to an interface and gets other interfaces by
// QueryInterface. Declared per interface with _COM_SMARTPTR_TYPEDEF(IFoo, IID_IFoo), giving IFooPtr.

#include <memory>
#include <type_traits>
#include <utility>

#include "com/comutil.h"
#include "com/objbase.h"

template <class InterfaceType, const IID* iid>
class _com_IIID {
 public:
  using Interface = InterfaceType;
  static const IID& GetIID() noexcept { return *iid; }
};

template <class IIID>
class _com_ptr_t {
 public:
  using ThisIIID = IIID;
  using Interface = typename IIID::Interface;
  static const IID& GetIID() noexcept { return ThisIIID::GetIID(); }

  _com_ptr_t() noexcept = default;
  // Takes a reference of its own (or adopts the caller's when `add_ref` is false).
  _com_ptr_t(Interface* object) noexcept : object_(object) { AddRefHeld(); }
  _com_ptr_t(Interface* object, bool add_ref) noexcept : object_(object) {
    if (add_ref) AddRefHeld();
  }
  _com_ptr_t(const _com_ptr_t& other) noexcept : _com_ptr_t(other.object_) {}
  _com_ptr_t(_com_ptr_t&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  // Another interface of the same object: null when the object lacks it (E_NOINTERFACE), _com_error on any
  // other failure.
  template <class OtherIIID>
  _com_ptr_t(const _com_ptr_t<OtherIIID>& other) {
    QueryFrom(other.GetInterfacePtr());
  }
  template <class Other, class = std::enable_if_t<!std::is_same_v<Other, Interface> &&
                                                  std::is_base_of_v<IUnknown, Other>>>
  _com_ptr_t(Other* other) {
    QueryFrom(other);
  }
  ~_com_ptr_t() { ReleaseHeld(); }

  _com_ptr_t& operator=(Interface* object) noexcept {
    if (object != object_) {
      Interface* previous = std::exchange(object_, object);
      AddRefHeld();
      if (previous) previous->Release();
    }
    return *this;
  }
  _com_ptr_t& operator=(const _com_ptr_t& other) noexcept { return *this = other.object_; }
  _com_ptr_t& operator=(_com_ptr_t&& other) noexcept {
    if (this != std::addressof(other)) {
      ReleaseHeld();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  template <class OtherIIID>
  _com_ptr_t& operator=(const _com_ptr_t<OtherIIID>& other) {
    return *this = _com_ptr_t(other);
  }

  // Releases what it holds, then creates the class's object. _com_ptr_t never throws here: the result tells.
  HRESULT CreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) noexcept {
    ReleaseHeld();
    HRESULT hr;
    if (context & (CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)) {
      // An object that may live in another process is created and run before it is asked for the interface.
      IUnknown* unknown = nullptr;
      hr = CoCreateInstance(clsid, outer, context, IID_IUnknown, reinterpret_cast<void**>(&unknown));
      if (SUCCEEDED(hr)) {
        hr = OleRun(unknown);
        if (SUCCEEDED(hr)) hr = unknown->QueryInterface(GetIID(), reinterpret_cast<void**>(&object_));
        unknown->Release();
      }
    } else {
      hr = CoCreateInstance(clsid, outer, context, GetIID(), reinterpret_cast<void**>(&object_));
    }
    if (FAILED(hr)) object_ = nullptr;
    return hr;
  }
  // A programmatic id, or a class id written "{...}".
  HRESULT CreateInstance(LPCOLESTR name, IUnknown* outer = nullptr, DWORD context = CLSCTX_ALL) noexcept {
    if (!name) {
      ReleaseHeld();
      return E_INVALIDARG;
    }
    CLSID clsid;
    const HRESULT hr = name[0] == u'{' ? CLSIDFromString(name, &clsid) : CLSIDFromProgID(name, &clsid);
    if (FAILED(hr)) {
      ReleaseHeld();
      return hr;
    }
    return CreateInstance(clsid, outer, context);
  }

  template <class Other>
  HRESULT QueryInterface(REFIID iid, Other*& out) const noexcept {
    if (!object_) return E_POINTER;
    return object_->QueryInterface(iid, reinterpret_cast<void**>(&out));
  }

  void Attach(Interface* object) noexcept {
    ReleaseHeld();
    object_ = object;
  }
  void Attach(Interface* object, bool add_ref) noexcept {
    Attach(object);
    if (add_ref) AddRefHeld();
  }
  Interface* Detach() noexcept { return std::exchange(object_, nullptr); }

  void AddRef() {
    if (!object_) _com_issue_error(E_POINTER);
    object_->AddRef();
  }
  void Release() {
    if (!object_) _com_issue_error(E_POINTER);
    std::exchange(object_, nullptr)->Release();
  }

  Interface* GetInterfacePtr() const noexcept { return object_; }
  operator Interface*() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  Interface* operator->() const {
    if (!object_) _com_issue_error(E_POINTER);
    return object_;
  }
  Interface& operator*() const {
    if (!object_) _com_issue_error(E_POINTER);
    return *object_;
  }
  // The slot for a call that fills it: what was held is released first.
  Interface** operator&() noexcept {
    ReleaseHeld();
    return &object_;
  }
  bool operator==(Interface* other) const noexcept { return object_ == other; }

 private:
  void AddRefHeld() noexcept {
    if (object_) object_->AddRef();
  }
  void ReleaseHeld() noexcept {
    if (object_) std::exchange(object_, nullptr)->Release();
  }
  void QueryFrom(IUnknown* other) {
    if (!other) return;
    const HRESULT hr = other->QueryInterface(GetIID(), reinterpret_cast<void**>(&object_));
    if (FAILED(hr)) {
      object_ = nullptr;
      if (hr != E_NOINTERFACE) _com_issue_error(hr);
    }
  }

  Interface* object_ = nullptr;
};

#define _COM_SMARTPTR_TYPEDEF(Interface, iid) using Interface##Ptr = _com_ptr_t<_com_IIID<Interface, &iid>>
