// A read scope: the thread's reads inside it answer from one snapshot, and the first read after it sees
// what another process committed meanwhile; the thread's own write inside it is seen at once, and
// another thread's reads are never held to the scope's snapshot.

#include "registry/read_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "registry/registry.h"
#include "registry_test_support.h"

using registry_test::create_key;
using registry_test::Key;
using registry_test::run_peer;
using winplat::registry::ReadScope;
using winplat::testing::MachineRootTest;

namespace {

constexpr char16_t kPath[] = u"Software\\Scoped";

class RegistryReadScope : public MachineRootTest {
 protected:
  void SetUp() override {
    MachineRootTest::SetUp();
    create_key(HKEY_CURRENT_USER, kPath, &key_);
    Set(u"Number", 1);
  }

  void Set(const char16_t* name, DWORD number) {
    ASSERT_EQ(RegSetValueExW(key_.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
  }

  // Another process stores the number.
  void SetInPeer(const char* name, DWORD number) {
    ASSERT_EQ(run_peer({"set", "HKCU", "Software\\Scoped", name, std::to_string(number)}).exit_code, 0);
  }

  Key key_;
};

// The value's number through a key opened for the read, or the read's error as a negative number.
long long Read(const char16_t* name) {
  Key key;
  if (const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, kPath, 0, KEY_READ, key.out()); opened != ERROR_SUCCESS) {
    return -opened;
  }
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG read = RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  return read == ERROR_SUCCESS ? static_cast<long long>(value) : -read;
}

TEST_F(RegistryReadScope, ReadsInsideShareASnapshotAndTheNextReadAfterItSeesAnotherProcesssWrite) {
  {
    const ReadScope scope;
    ASSERT_EQ(Read(u"Number"), 1);
    ASSERT_EQ(Read(u"Missing"), -ERROR_FILE_NOT_FOUND);
    // The other process's write does not wait for the scope.
    SetInPeer("Number", 2);
    SetInPeer("Missing", 3);
    EXPECT_EQ(Read(u"Number"), 1);
    EXPECT_EQ(Read(u"Missing"), -ERROR_FILE_NOT_FOUND);
    {
      const ReadScope inner;
      EXPECT_EQ(Read(u"Number"), 1);
    }
    EXPECT_EQ(Read(u"Number"), 1);  // the inner scope's end leaves the outer snapshot alone
  }
  EXPECT_EQ(Read(u"Number"), 2);
  EXPECT_EQ(Read(u"Missing"), 3);
}

TEST_F(RegistryReadScope, TheThreadsOwnWriteIsSeenAtOnceWithAllCommittedBeforeIt) {
  const ReadScope scope;
  ASSERT_EQ(Read(u"Number"), 1);
  SetInPeer("Number", 2);
  Set(u"Own", 7);
  EXPECT_EQ(Read(u"Own"), 7);
  EXPECT_EQ(Read(u"Number"), 2);
  // Reads after the write share a snapshot again.
  SetInPeer("Number", 3);
  EXPECT_EQ(Read(u"Number"), 2);
}

TEST_F(RegistryReadScope, AnotherThreadsReadsSeeTheStoreAsItIsNow) {
  const ReadScope scope;
  ASSERT_EQ(Read(u"Number"), 1);
  SetInPeer("Number", 2);
  long long seen = 0;
  std::thread([&] { seen = Read(u"Number"); }).join();
  EXPECT_EQ(seen, 2);
}

}  // namespace
