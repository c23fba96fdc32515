#pragma once
// IVelnor: the sequencer object that Velnor.dll's GetClass answers. The setup program fills it with the
// session's parameters, calls Run as long as GetResult answers 2, then reads the reboot flag and the
// published package paths. The slot order is the contract between the two modules.

#include <cstdint>

#include "base/wintypes.h"

class IVelnor {
 public:
  virtual void SetModule(HMODULE module) = 0;
  virtual void SetResourceDirectory(const WCHAR* directory) = 0;
  virtual void SetX86PackageInf(const WCHAR* infPath) = 0;
  virtual void SetX64PackageInf(const WCHAR* infPath) = 0;
  virtual void SetLanguage(std::int32_t language) = 0;
  virtual void SetCancelled(std::uint8_t cancelled) = 0;
  virtual void SetSilent(std::uint8_t silent) = 0;
  virtual void SetProduct(std::int32_t product) = 0;
  virtual void SetSetupMode(std::int32_t setupMode) = 0;
  virtual void SetCommandLine(const WCHAR* commandText) = 0;
  // 1 when the session was completed, 0 otherwise.
  virtual std::int32_t Run() = 0;
  // 2: run the session again; 1: do not; 0 before the first Run.
  virtual std::int32_t GetResult() = 0;
  virtual HMODULE GetModule() = 0;
  // Copy the path (at most 259 characters) and a terminating zero into a buffer of 260; 0 on success. A longer
  // path is not cut: the buffer is left empty and the answer is ERANGE.
  virtual std::int32_t GetX86PackagePath(WCHAR* buffer) = 0;
  virtual std::int32_t GetX64PackagePath(WCHAR* buffer) = 0;
  virtual void Release() = 0;
  virtual std::uint8_t IsRebootNeeded() = 0;

 protected:
  ~IVelnor() = default;  // the object ends through Release
};

// The export's type, as the setup program looks it up.
using GetVelnorClassFunction = IVelnor* (*)();
