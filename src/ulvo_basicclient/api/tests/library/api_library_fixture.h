#pragma once
// The tests of jivfykulvo.dll load it as the backchannel does: by file name from a folder of the machine root,
// with the real web-service client beside it, then the root from its factory. The key provider hands out the
// harness's key material.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/modules.h"
#include "client_library_fixture.h"
#include "controller_client_api.h"
#include "testing/machine_root_fixture.h"

namespace ulvo::api::testing {

inline constexpr char16_t kApiFolder[] = u"C:\\ulvo\\";
inline constexpr char16_t kClientPrefix[] = u"C:\\ulvo\\jivfykux";

// Copies a deliverable of the build to a Windows path of the machine root.
inline void PlaceDeliverable(const std::string& deliverable, const std::u16string& windows_path) {
  const auto target = winplat::map_path(windows_path);
  ASSERT_TRUE(target);
  std::filesystem::create_directories(target->parent_path());
  std::filesystem::copy_file(winplat::testing::output_dir() / deliverable, *target,
                             std::filesystem::copy_options::overwrite_existing);
}

inline bool IsLoaded(const std::u16string& windows_path) { return GetModuleHandleW(windows_path.c_str()) != nullptr; }

class ApiLibraryTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    PlaceDeliverable("jivfykulvo.dll", std::u16string(kApiFolder) + u"jivfykulvo.dll");
    module_ = LoadLibraryW((std::u16string(kApiFolder) + u"jivfykulvo.dll").c_str());
    ASSERT_NE(module_, nullptr);
    get_class_ = reinterpret_cast<UlvoGetClassFn>(GetProcAddress(module_, "GetClass"));
    ASSERT_NE(get_class_, nullptr);
    client::testing::provided_keys() = client::testing::harness_keys();
  }
  void TearDown() override {
    for (CUlvoClient* root : roots_) root->Destroy();
    client::testing::provided_keys() = {};
    if (module_) FreeLibrary(module_);
  }

  // A new root, destroyed at the end of the test unless the test destroys it (then call Destroyed).
  CUlvoClient& NewRoot() {
    CUlvoClient* root = get_class_();
    EXPECT_NE(root, nullptr);
    roots_.push_back(root);
    return *root;
  }
  void Destroy(CUlvoClient& root) {
    std::erase(roots_, &root);
    root.Destroy();
  }

  // A root over the real web-service client in the test folder, its key provider handed over.
  CUlvoClient& InitializedRoot() {
    PlaceDeliverable("jivfykux1v6.dll", std::u16string(kClientPrefix) + u"1v6.dll");
    CUlvoClient& root = NewRoot();
    EXPECT_EQ(root.Initialize(kClientPrefix, u".DLL", client::testing::provide_test_keys), 0);
    return root;
  }

 private:
  HMODULE module_ = nullptr;
  UlvoGetClassFn get_class_ = nullptr;
  std::vector<CUlvoClient*> roots_;
};

// Reads a text by the caller's pattern of the length protocol: up to the first zero character.
template <class Text, class Getter>
Text ReadText(Getter getter) {
  Text text;
  int length = 0;
  const int result = getter(text, &length);
  EXPECT_EQ(result, 0);
  if (length != 0) {
    text.resize(static_cast<std::size_t>(length));
    getter(text, &length);
  }
  return text.substr(0, text.find(typename Text::value_type{}));
}

}  // namespace ulvo::api::testing
