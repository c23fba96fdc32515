#pragma once
// The RPC client library as the backchannel binds it: loaded by file name once per connection attempt, its
// sixteen functions looked up by name at their first use. A missing library or a missing function answers 2,
// so the caller handles it like any other result of the library.

#include <array>
#include <cstdint>
#include <string>

#include "base/modules.h"

// A reference-counted holder of one loaded library.
class PDLL {
 public:
  PDLL() = default;
  virtual ~PDLL();
  PDLL(const PDLL&) = delete;
  PDLL& operator=(const PDLL&) = delete;

  // Stores the path the next load uses (an empty text stores none).
  void SetPath(const std::u16string& path);
  // Loads the stored path unless this holder already holds the library; 1 when it is loaded now, else 0.
  virtual int Load();
  // Drops one reference; the last one frees the library (the path stays).
  virtual void Release();

 protected:
  HMODULE Module() const { return module_; }

 private:
  void LoadFromPath();

  HMODULE module_ = nullptr;
  std::u16string path_;
  std::int32_t references_ = 0;
};

using KmiSession = std::uint32_t;

// The sixteen functions of the library the backchannel uses, with the library's own argument lists.
class VirtualKmi {
 public:
  virtual ~VirtualKmi() = default;
  virtual int KmiInit() = 0;
  virtual int KmiExit() = 0;
  virtual int KmiConnect(std::uint32_t* connection, const char16_t* host, const char16_t* clientType,
                         std::int32_t flags) = 0;
  virtual int KmiDisconnect(std::uint32_t connection) = 0;
  virtual int KmiLogin(std::int32_t* session, std::uint32_t connection, const char16_t* user,
                       const char16_t* password) = 0;
  virtual int KmiLogout(KmiSession session) = 0;
  virtual int KmiFeedCount(KmiSession session, std::int32_t* count) = 0;
  virtual int KmiGetDeviceTypeInfo(KmiSession session, std::int32_t type, std::int32_t* count,
                                   std::int32_t* devices) = 0;
  virtual int KmiGetFeedInfo(KmiSession session, std::int32_t feed, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses) = 0;
  virtual int KmiGetDeviceInfo(KmiSession session, std::int32_t device, std::int32_t count, const std::int32_t* ids,
                               void* const* values, std::int32_t* statuses) = 0;
  virtual int KmiGetLangInfo(KmiSession session, std::int32_t language, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses) = 0;
  virtual int KmiGetJobDefInfo(KmiSession session, std::int32_t definition, std::int32_t count,
                               const std::int32_t* ids, void* const* values, std::int32_t* statuses) = 0;
  virtual int KmiGetDeviceErrors(KmiSession session, std::int32_t device, std::int32_t* count, std::int32_t* errors,
                                 std::int32_t* details) = 0;
  virtual int KmiGetDeviceWarnings(KmiSession session, std::int32_t device, std::int32_t* count,
                                   std::int32_t* warnings) = 0;
  virtual int KmiGetDeviceWaitings(KmiSession session, std::int32_t device, std::int32_t* count,
                                   std::int32_t* waitings) = 0;
  virtual int KmiGetSetting(KmiSession session, std::int32_t count, const std::int32_t* ids, void* const* values,
                            std::int32_t* statuses) = 0;
};

// The library's answer when the library or the function is missing.
inline constexpr int kKmiUnbound = 2;

class KmiWrapper : public PDLL, public VirtualKmi {
 public:
  int KmiInit() override;
  int KmiExit() override;
  int KmiConnect(std::uint32_t* connection, const char16_t* host, const char16_t* clientType,
                 std::int32_t flags) override;
  int KmiDisconnect(std::uint32_t connection) override;
  int KmiLogin(std::int32_t* session, std::uint32_t connection, const char16_t* user,
               const char16_t* password) override;
  int KmiLogout(KmiSession session) override;
  int KmiFeedCount(KmiSession session, std::int32_t* count) override;
  int KmiGetDeviceTypeInfo(KmiSession session, std::int32_t type, std::int32_t* count,
                           std::int32_t* devices) override;
  int KmiGetFeedInfo(KmiSession session, std::int32_t feed, std::int32_t count, const std::int32_t* ids,
                     void* const* values, std::int32_t* statuses) override;
  int KmiGetDeviceInfo(KmiSession session, std::int32_t device, std::int32_t count, const std::int32_t* ids,
                       void* const* values, std::int32_t* statuses) override;
  int KmiGetLangInfo(KmiSession session, std::int32_t language, std::int32_t count, const std::int32_t* ids,
                     void* const* values, std::int32_t* statuses) override;
  int KmiGetJobDefInfo(KmiSession session, std::int32_t definition, std::int32_t count, const std::int32_t* ids,
                       void* const* values, std::int32_t* statuses) override;
  int KmiGetDeviceErrors(KmiSession session, std::int32_t device, std::int32_t* count, std::int32_t* errors,
                         std::int32_t* details) override;
  int KmiGetDeviceWarnings(KmiSession session, std::int32_t device, std::int32_t* count,
                           std::int32_t* warnings) override;
  int KmiGetDeviceWaitings(KmiSession session, std::int32_t device, std::int32_t* count,
                           std::int32_t* waitings) override;
  int KmiGetSetting(KmiSession session, std::int32_t count, const std::int32_t* ids, void* const* values,
                    std::int32_t* statuses) override;

 private:
  static constexpr std::uint16_t kBoundMarker = 3456;
  static constexpr std::size_t kFunctions = 16;

  // Calls the function of `slot`, binding it first when it is not yet; 2 without the library or the function.
  template <class Function, class... Arguments>
  int Bind(std::size_t slot, Arguments... arguments);

  std::array<FARPROC, kFunctions> functions_{};
  std::array<std::uint16_t, kFunctions> markers_{};
};
