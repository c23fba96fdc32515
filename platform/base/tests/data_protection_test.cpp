// CryptProtectData and CryptUnprotectData: sealed under the user's key file in the machine root.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/dpapi.h"
#include "base/memory.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace {

using namespace std::string_literals;

namespace fs = std::filesystem;

class DataProtectionTest : public winplat::testing::MachineRootTest {
 protected:
  static std::vector<BYTE> Protect(const std::string& text, LPCWSTR description = nullptr,
                                   DATA_BLOB* entropy = nullptr, DWORD flags = 0) {
    DATA_BLOB in{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(const_cast<char*>(text.data()))};
    DATA_BLOB out{};
    EXPECT_TRUE(CryptProtectData(&in, description, entropy, nullptr, nullptr, flags, &out)) << GetLastError();
    std::vector<BYTE> blob(out.pbData, out.pbData + out.cbData);
    LocalFree(out.pbData);
    return blob;
  }

  // The unprotected text, or the last error as "error N".
  static std::string Unprotect(std::vector<BYTE> blob, DATA_BLOB* entropy = nullptr,
                               std::u16string* description = nullptr) {
    DATA_BLOB in{static_cast<DWORD>(blob.size()), blob.data()};
    DATA_BLOB out{};
    LPWSTR text = nullptr;
    if (!CryptUnprotectData(&in, description ? &text : nullptr, entropy, nullptr, nullptr, 0, &out)) {
      return "error " + std::to_string(GetLastError());
    }
    std::string data(reinterpret_cast<char*>(out.pbData), out.cbData);
    LocalFree(out.pbData);
    if (description) {
      *description = text;
      LocalFree(text);
    }
    return data;
  }

  std::vector<fs::path> KeyFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root())) {
      if (entry.path().extension() == ".key") files.push_back(entry.path());
    }
    return files;
  }
};

TEST_F(DataProtectionTest, RoundTripsDataAndDescriptionWithoutShowingTheSecret) {
  const std::string secret = "pass\0word with a zero"s;
  const std::vector<BYTE> blob = Protect(secret, u"logon");
  const std::string sealed(blob.begin(), blob.end());
  EXPECT_EQ(sealed.find("pass"), std::string::npos);
  std::u16string description;
  EXPECT_EQ(Unprotect(blob, nullptr, &description), secret);
  EXPECT_EQ(description, u"logon");
  EXPECT_EQ(Unprotect(Protect("")), "");
  // A fresh nonce each time: the same secret never seals to the same bytes.
  EXPECT_NE(Protect(secret), Protect(secret));
}

TEST_F(DataProtectionTest, KeyFileIsCreatedOnFirstUseAndReadableByItsOwnerOnly) {
  EXPECT_TRUE(KeyFiles().empty());
  const std::vector<BYTE> blob = Protect("secret");
  const auto files = KeyFiles();
  ASSERT_EQ(files.size(), 1u);
  struct stat info {};
  ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);
  EXPECT_EQ(Unprotect(blob), "secret");
  EXPECT_EQ(KeyFiles().size(), 1u);
  // A key file others could read is not trusted.
  fs::permissions(files[0], fs::perms::group_read, fs::perm_options::add);
  EXPECT_EQ(Unprotect(blob), "error 5");
}

TEST_F(DataProtectionTest, EveryChangedByteFailsCleanly) {
  const std::vector<BYTE> blob = Protect("credential", u"d");
  for (std::size_t at = 0; at < blob.size(); ++at) {
    std::vector<BYTE> changed = blob;
    changed[at] ^= 0x01;
    EXPECT_EQ(Unprotect(changed), "error 13") << "byte " << at;
  }
  for (std::size_t length : {std::size_t{0}, std::size_t{10}, blob.size() - 1}) {
    EXPECT_EQ(Unprotect(std::vector<BYTE>(blob.begin(), blob.begin() + static_cast<long>(length))), "error 13");
  }
  std::vector<BYTE> longer = blob;
  longer.push_back(0);
  EXPECT_EQ(Unprotect(longer), "error 13");
}

TEST_F(DataProtectionTest, EntropyAndUserMustMatch) {
  BYTE salt[] = {1, 2, 3};
  DATA_BLOB entropy{sizeof salt, salt};
  const std::vector<BYTE> blob = Protect("secret", nullptr, &entropy);
  EXPECT_EQ(Unprotect(blob, &entropy), "secret");
  EXPECT_EQ(Unprotect(blob), "error 13");
  BYTE other[] = {1, 2, 4};
  DATA_BLOB wrong{sizeof other, other};
  EXPECT_EQ(Unprotect(blob, &wrong), "error 13");

  winplat::seams::set_user_name(u"SomeoneElse");
  EXPECT_EQ(Unprotect(blob, &entropy), "error 13");
  const std::vector<BYTE> machine = Protect("shared", nullptr, nullptr, CRYPTPROTECT_LOCAL_MACHINE);
  winplat::seams::set_user_name(u"");
  EXPECT_EQ(Unprotect(blob, &entropy), "secret");
  EXPECT_EQ(Unprotect(machine), "shared");
}

TEST_F(DataProtectionTest, BadArgumentsAnswerInvalidParameter) {
  BYTE byte = 0;
  DATA_BLOB in{1, &byte};
  DATA_BLOB out{};
  DATA_BLOB holey{4, nullptr};
  EXPECT_FALSE(CryptProtectData(nullptr, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, nullptr));
  EXPECT_FALSE(CryptProtectData(&holey, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, &byte, nullptr, 0, &out));
  EXPECT_FALSE(CryptUnprotectData(&holey, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
