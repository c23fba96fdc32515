/*
 * Prepares a simulated setup machine for tests. Construction copies the platform libraries and a
 * fixture library into the setup folder and links the tools there. The services and logger
 * libraries are loaded from that folder on demand and released on destruction. Helpers read and
 * clear the UTF-16 setup log under TEMP, stage packages and write backchannel answers.
 * ScopedEnvironment sets a variable for a scope and gives the host back its own entry, and
 * SetLogLevel relies on it.
 */
#include "testing/setup_machine.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string_view>

#include "base/environment.h"
#include "base/files.h"
#include "base/modules.h"
#include "base/winplat.h"

namespace velnor_test {
namespace {

namespace fs = std::filesystem;

using GetLogLevelFunction = int(WINAPI*)(int unused);

std::optional<std::u16string> Variable(const std::u16string& name) {
  // With a null buffer the call returns the size including the terminator, and 0 when the variable
  // is absent. The second call returns the length without the terminator, so the resize drops it.
  const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::u16string value(size, u'\0');
  value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), size));
  return value;
}

// The host's own entry for the name, not the Windows view, which shows a standard variable's default (TEMP's
// in the machine root) where the host has none.
std::optional<std::u16string> HostVariable(const std::u16string& name) {
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    const std::size_t equals = text.find('=');
    // Skips entries with an empty name or no '='; names are compared ignoring case.
    if (equals == 0 || equals == std::string_view::npos) continue;
    if (winplat::equal_ignoring_case(winplat::from_utf8(text.substr(0, equals)), name)) {
      return winplat::from_utf8(text.substr(equals + 1));
    }
  }
  return std::nullopt;
}

// Without the log file every "nothing logged" check would pass unseen, so a missing one fails the test.
fs::path LogFile() {
  const std::optional<std::u16string> temp = Variable(u"TEMP");
  // The log is TEMP\jivsetup_fyk.log, mapped to its host path.
  const std::optional<fs::path> file = temp ? winplat::map_path(*temp + u"\\jivsetup_fyk.log") : std::nullopt;
  if (!file) ADD_FAILURE() << "the setup log has no place: TEMP is unset or cannot be mapped";
  return file.value_or(fs::path());
}

constexpr std::size_t kDatePrefixLength = 21;  // "MM/DD/YY- hh:mm:ss - "

}  // namespace

HeldWithoutReadSharing::HeldWithoutReadSharing(const std::u16string& path)
    : file_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
  // Not fatal: the test goes on, and Holds() tells whether the file is held.
  EXPECT_TRUE(Holds()) << winplat::to_utf8(path) << " cannot be held: " << GetLastError();
}

HeldWithoutReadSharing::~HeldWithoutReadSharing() {
  if (Holds()) CloseHandle(file_);
}

ScopedEnvironment::ScopedEnvironment(std::u16string name, const std::optional<std::u16string>& value)
    : name_(std::move(name)), previous_(HostVariable(name_)) {
  SetEnvironmentVariableW(name_.c_str(), value ? value->c_str() : nullptr);
}

// Gives the host back its own entry: writing back the default that the Windows view showed would leave the
// variable set to a Windows path for the tests after this one (and for the host's own temporary folder).
ScopedEnvironment::~ScopedEnvironment() {
  SetEnvironmentVariableW(name_.c_str(), previous_ ? previous_->c_str() : nullptr);
}

SetupMachineTest::SetupMachineTest() {
  const fs::path folder = *winplat::map_path(kSetupFolder);
  fs::create_directories(folder);
  const fs::path output = winplat::testing::output_dir();
  for (const char* library : {"Pellam.dll", "Logger.dll", "Tervo.dll"})
    fs::copy_file(output / library, folder / library);
  fs::copy_file(fs::path(VELNOR_FIXTURES) / "jivbccom.dll", folder / "jivbccom.dll");
  // The tools find the platform library beside their real files, so they are linked, not copied.
  for (const char* tool : {"Pellamkl64.exe", "Pellamkl86.exe"}) fs::create_symlink(output / tool, folder / tool);
}

SetupMachineTest::~SetupMachineTest() {
  // Services are released before the logger module is freed.
  ReleaseServices();
  if (logger_module_) FreeLibrary(logger_module_);
}

fs::path SetupMachineTest::SetupFile(const char* name) { return *winplat::map_path(kSetupFolder) / name; }

// Releases any earlier load first. When the library has no GetClass or it returns null, the module
// is freed, so both members are null together.
ISetupServices* SetupMachineTest::LoadServices() {
  ReleaseServices();
  services_module_ = LoadLibraryW((std::u16string(kSetupFolder) + u"\\Pellam.DLL").c_str());
  if (!services_module_) return nullptr;
  const auto getClass = reinterpret_cast<GetClassFunction>(GetProcAddress(services_module_, "GetClass"));
  services_ = getClass ? getClass() : nullptr;
  if (!services_) {
    FreeLibrary(services_module_);
    services_module_ = nullptr;
    return nullptr;
  }
  services_->SetModule(services_module_);
  return services_;
}

void SetupMachineTest::ReleaseServices() {
  if (services_) services_->Release();
  if (services_module_) FreeLibrary(services_module_);
  services_ = nullptr;
  services_module_ = nullptr;
}

CLogBinding* SetupMachineTest::LoggerBinding() {
  // The logger is loaded once; if loading fails the binding comes back unfilled.
  if (!logger_module_) {
    logger_module_ = LoadLibraryW((std::u16string(kSetupFolder) + u"\\Logger.dll").c_str());
    EXPECT_NE(logger_module_, nullptr);
    if (!logger_module_) return &logger_;
    logger_.m_hLogger = logger_module_;
    logger_.m_pfnLogObject = reinterpret_cast<LogObjectFunction>(GetProcAddress(logger_module_, "Log_LogObject"));
  }
  // The level is read again on every call, so a level set since the first load is seen.
  const auto getLevel = reinterpret_cast<GetLogLevelFunction>(GetProcAddress(logger_module_, "Log_GetLogLevel"));
  if (getLevel) logger_.m_nLogLevel = getLevel(0);
  return &logger_;
}

void SetupMachineTest::SetLogLevel(int level) {
  // The earlier scope restores the host's entry before the new one captures it, so the final
  // restore gives back the host's value rather than an older level.
  log_level_.reset();
  log_level_.emplace(u"JIV_SETUP_ADV_LOG", winplat::from_utf8(std::to_string(level)));
}

std::vector<std::u16string> SetupMachineTest::LogLines() {
  std::ifstream in(LogFile(), std::ios::binary);
  // A missing file yields no bytes and so no lines.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string units;
  // Little-endian byte pairs; an odd trailing byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  std::vector<std::u16string> lines;
  // Splits on CRLF; a final CRLF leaves no empty last line. For "ab\r\n", end is 2 and start
  // becomes 4, which equals the size, so the loop stops.
  for (std::size_t start = 0; start < units.size();) {
    std::size_t end = units.find(u"\r\n", start);
    if (end == std::u16string::npos) end = units.size();
    const std::u16string line = units.substr(start, end - start);
    // Lines shorter than the date prefix are kept whole.
    lines.push_back(line.size() >= kDatePrefixLength ? line.substr(kDatePrefixLength) : line);
    start = end + 2;
  }
  return lines;
}

void SetupMachineTest::ClearLog() {
  std::error_code ignored;
  // A missing log is no error here.
  fs::remove(LogFile(), ignored);
}

std::u16string SetupMachineTest::PackageInf(const char* name) {
  // Copies the package only when its folder does not exist yet, and answers the Windows path even
  // when the mapping failed.
  const std::u16string folder = u"C:\\packages\\" + winplat::from_utf8(name);
  const auto target = winplat::map_path(folder);
  EXPECT_TRUE(target.has_value());
  if (target && !fs::exists(*target)) {
    fs::create_directories(target->parent_path());
    fs::copy(fs::path(VELNOR_PACKAGES) / name, *target, fs::copy_options::recursive);
  }
  return folder + u"\\oemsetup.inf";
}

void SetupMachineTest::AnswerBackchannel(const std::map<std::string, std::string>& answer) {
  std::ofstream file(SetupFile("answer.txt"), std::ios::trunc);
  // Truncates the file and writes key=value lines in the map's sorted key order.
  for (const auto& [key, value] : answer) file << key << "=" << value << "\n";
}

}  // namespace velnor_test
