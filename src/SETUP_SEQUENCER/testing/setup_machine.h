#pragma once
// The machine the sequencer's tests run on: a fresh machine root per test whose setup folder "C:\Setup" holds
// the built Pellam.dll, Logger.dll and Tervo.dll, the process-stop tools and a stand-in of the x86 backchannel
// component as "jivbccom.dll"; driver packages the build makes; the services root loaded as the setup context
// loads it; and the setup log read back from the real log file.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/wintypes.h"
#include "logging/log_binding.h"
#include "setup_services.h"
#include "testing/machine_root_fixture.h"

namespace velnor_test {

inline constexpr char16_t kSetupFolder[] = u"C:\\Setup";

// The driver packages of the fixture, each with the models "Jiv TW 2100" (id 1) and "Jiv CW 3600" (id 3) and
// stand-ins of the driver's files: "multi" (both architectures, 7.0.3.2), "x86" and "x64" (a single-platform
// pair, 7.0.3.2), "x64_older" (6.0.0.1), "missing_files" (multi, without jivfykcom.dll and jivfyklen.dll),
// "class_net" (the maker's INF of the network device class: no usable package). The maker's second generation
// has a pair of its own, "second_generation_x86" and "second_generation_x64" (8.0.0.1), of its family, with the
// model "Jiv MF 7200 - Vanta" (id 25, the second generation's row of the model).
inline constexpr char kPackageMulti[] = "multi";
inline constexpr char kPackagex86[] = "x86";
inline constexpr char kPackagex64[] = "x64";
inline constexpr char kPackagex64Older[] = "x64_older";
inline constexpr char kPackageMissingFiles[] = "missing_files";
inline constexpr char kPackageClassNet[] = "class_net";
inline constexpr char kPackageSecondGenerationx86[] = "second_generation_x86";
inline constexpr char kPackageSecondGenerationx64[] = "second_generation_x64";
inline constexpr std::int32_t kTw2100 = 1;
inline constexpr std::int32_t kCw3600 = 3;
inline constexpr char16_t kTw2100Name[] = u"Jiv TW 2100";
inline constexpr char16_t kCw3600Name[] = u"Jiv CW 3600";
inline constexpr std::int32_t kMf7200 = 25;
inline constexpr char16_t kMf7200SecondGenerationName[] = u"Jiv MF 7200 - Vanta";

// Sets (or with nullopt removes) a process environment variable for the holder's lifetime.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::u16string name, const std::optional<std::u16string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::u16string name_;
  std::optional<std::u16string> previous_;
};

// A file (a Windows path) held open without read sharing until this goes, as another program holds it.
class HeldWithoutReadSharing {
 public:
  explicit HeldWithoutReadSharing(const std::u16string& path);
  ~HeldWithoutReadSharing();
  HeldWithoutReadSharing(const HeldWithoutReadSharing&) = delete;
  HeldWithoutReadSharing& operator=(const HeldWithoutReadSharing&) = delete;

  bool Holds() const { return file_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE file_;
};

class SetupMachineTest : public winplat::testing::MachineRootTest {
 protected:
  SetupMachineTest();
  ~SetupMachineTest() override;

  // The host path of a file in the setup folder (to remove or replace a library before it is loaded).
  static std::filesystem::path SetupFile(const char* name);

  // The services root as the context binds it: "C:\Setup\Pellam.DLL" loaded, "GetClass" called and the
  // module handed to the root's SetModule. Null when it cannot be loaded. The fixture releases it at the end
  // unless ReleaseServices was called.
  ISetupServices* LoadServices();
  void ReleaseServices();

  // A binding to "C:\Setup\Logger.dll" with its level read from the logger; the fixture frees the library.
  CLogBinding* LoggerBinding();
  // Sets "JIV_SETUP_ADV_LOG" for the rest of the test (before the logger reads it).
  void SetLogLevel(int level);
  // The lines of the setup log "jivsetup_fyk.log" (product index 0) without their date prefixes, in order;
  // `ClearLog` starts it afresh.
  static std::vector<std::u16string> LogLines();
  static void ClearLog();

  // Copies the fixture's package `name` (above) to "C:\packages\<name>" and answers its INF's Windows path.
  static std::u16string PackageInf(const char* name);

  // The stand-in backchannel component's answer to the next query: status (8 answers), type (the printer type
  // code: 23 is model 25, 1 model 1, 16 model 3), release, ipv4, zone and rpc.
  static void AnswerBackchannel(const std::map<std::string, std::string>& answer);

 private:
  HMODULE services_module_ = nullptr;
  ISetupServices* services_ = nullptr;
  HMODULE logger_module_ = nullptr;
  CLogBinding logger_;
  std::optional<ScopedEnvironment> log_level_;
};

}  // namespace velnor_test
