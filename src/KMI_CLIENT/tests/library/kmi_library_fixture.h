#pragma once
// The client library as the backchannel uses it: jivfykkmi.dll copied into the machine root, loaded by file
// name and its exports bound by name, then unloaded after each test, so that every test starts with a fresh
// library. Around it: the controller model of the impacket peer (tests/peer/kmi_controller.py) with its
// journal, and the service credential provisioned in the machine's registry.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/dpapi.h"
#include "base/memory.h"
#include "base/modules.h"
#include "base/winplat.h"
#include "kmi_exports.h"
#include "registry/registry.h"
#include "rpc_peer_fixture.h"
#include "scoped_host_variable.h"
#include "testing/machine_root_fixture.h"

namespace kmi_tests {

inline constexpr char16_t kLibraryPath[] = u"C:\\kmi\\jivfykkmi.dll";
inline constexpr char16_t kServiceUser[] = u"kmi-service";
inline constexpr char16_t kServicePassword[] = u"s3cret pass";

// The exports, bound by name.
struct Kmi {
#define KMI_EXPORT(name) decltype(&::name) name = nullptr;
#include "kmi_export_list.h"
#undef KMI_EXPORT
};

// The arguments of a call for the values of some ids, as the tables of argument checks give them.
struct ValueCallArguments {
  std::uint32_t session;
  std::int32_t count;
  const std::int32_t* ids;
  void* const* values;
  std::int32_t* statuses;

  template <class Call>
  int passed_to(const Call& call) const {
    return call(session, count, ids, values, statuses);
  }
};

// The controller model's settings (see kmi_controller.py), as JSON members without the braces; the service
// account is always known.
inline std::string model_json(const std::string& members) {
  return "{\"accounts\": {\"kmi-service\": \"s3cret pass\", \"Anonymous\": \"\", \"operator\": \"op\"}" +
         (members.empty() ? std::string() : ", " + members) + "}";
}

// The peer's folder, where the model, the scripts and the journal lie.
inline std::filesystem::path peer_folder(const std::string& name = "rpc-peer") {
  return winplat::machine_root() / name;
}

// The impacket peer serving the controller model over TCP (port 65200 of every address, or of one address for
// a controller beside others) and, unless told otherwise, on the local endpoint "LocalRpc". Each starts with
// an empty journal.
class Controller {
 public:
  enum class Local { serve, none };
  explicit Controller(const std::string& members = {}, Local local = Local::serve) : Controller(members, local, {}) {}
  // A controller of its own at one loopback address, with a folder of its own; it serves no local endpoint.
  static std::unique_ptr<Controller> At(const std::string& address, const std::string& members = {}) {
    return std::unique_ptr<Controller>(new Controller(members, Local::none, address));
  }
  const std::string& failure() const { return peer_->failure(); }

  // The controller's journal and scripts lie here.
  const std::filesystem::path& folder() const { return folder_; }

  // Scripted answers from the next call on (JSON members, see kmi_controller.py).
  void script(const std::string& members) const {
    const auto partial = folder_ / "script.json.partial";
    std::ofstream(partial) << "{" << members << "}";
    std::filesystem::rename(partial, folder_ / "script.json");
  }

  // The journal's lines so far.
  std::vector<std::string> journal() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_ / "journal.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The journal's lines of one procedure.
  std::vector<std::string> calls(int procedure) const {
    std::vector<std::string> lines;
    const std::string prefix = std::to_string(procedure) + " ";
    for (const std::string& line : journal())
      if (line.starts_with(prefix)) lines.push_back(line);
    return lines;
  }

  // Whether a call of a held procedure (script "hold") has arrived and waits for its release, looked for
  // within a real bound.
  bool holding(int procedure) const {
    const auto held = folder_ / ("held-" + std::to_string(procedure));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(held)) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // Lets the held call of the procedure be answered.
  void release(int procedure) const { std::ofstream(folder_ / ("release-" + std::to_string(procedure))); }

 private:
  Controller(const std::string& members, Local local, const std::string& address)
      : folder_(peer_folder(address.empty() ? "rpc-peer" : "rpc-peer-" + address)) {
    std::filesystem::create_directories(folder_);
    std::filesystem::remove(folder_ / "journal.txt");
    std::filesystem::remove(folder_ / "script.json");
    std::ofstream(folder_ / "controller.json") << model_json(members);
    auto scenario = winplat::rpc_tests::Scenario().serving(KMI_CONTROLLER_MODEL);
    if (local == Local::serve) scenario.serving_locally("LocalRpc");
    if (!address.empty()) scenario.answering_at(address, folder_.filename().string());
    peer_ = std::make_unique<winplat::rpc_tests::RpcPeer>(scenario);
  }

  std::filesystem::path folder_;
  std::unique_ptr<winplat::rpc_tests::RpcPeer> peer_;
};

// Whether a journal line holds a field with this value.
inline bool has_field(const std::string& line, const std::string& field) {
  return (" " + line + " ").find(" " + field + " ") != std::string::npos;
}

// The service credential under the machine key, the password sealed for the machine.
inline void provision_service_credential(std::u16string_view user = kServiceUser,
                                         std::u16string_view password = kServicePassword) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Nimbel\\Jiv Fyk\\Kmi", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string user_text(user);
  RegSetValueExW(key, u"ServiceUser", 0, REG_SZ, reinterpret_cast<const BYTE*>(user_text.c_str()),
                 static_cast<DWORD>((user_text.size() + 1) * sizeof(char16_t)));
  std::u16string clear(password);
  DATA_BLOB in{static_cast<DWORD>((clear.size() + 1) * sizeof(char16_t)), reinterpret_cast<BYTE*>(clear.data())};
  DATA_BLOB sealed{};
  ASSERT_TRUE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_LOCAL_MACHINE, &sealed));
  RegSetValueExW(key, u"ServicePassword", 0, REG_BINARY, sealed.pbData, sealed.cbData);
  LocalFree(sealed.pbData);
  RegCloseKey(key);
}

class KmiLibraryTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    const auto target = winplat::map_path(kLibraryPath);
    ASSERT_TRUE(target);
    std::filesystem::create_directories(target->parent_path());
    std::filesystem::copy_file(winplat::testing::output_dir() / "jivfykkmi.dll", *target,
                               std::filesystem::copy_options::overwrite_existing);
    module_ = LoadLibraryW(kLibraryPath);
    ASSERT_NE(module_, nullptr);
#define KMI_EXPORT(name)                                                                        \
  kmi.name = reinterpret_cast<decltype(&::name)>(GetProcAddress(module_, #name));              \
  ASSERT_NE(kmi.name, nullptr) << #name;
#include "kmi_export_list.h"
#undef KMI_EXPORT
  }
  void TearDown() override { unload(); }

  // Unloads the library before the test ends (its static objects go with it).
  void unload() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
  }

  // The value of a text buffer up to its NUL.
  static std::u16string text(const WCHAR* buffer) { return buffer; }

  Kmi kmi;

 private:
  // What the library changes in the process environment is put back after each test.
  winplat::testing::ScopedHostVariable debug_output_{"DBG_STDERR", std::getenv("DBG_STDERR")};
  HMODULE module_ = nullptr;
};

}  // namespace kmi_tests
