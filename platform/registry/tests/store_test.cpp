#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "registry/registry.h"
#include "registry/store.h"
#include "registry_test_support.h"
#include "testing/peer_process.h"

using registry_test::dword_bytes;
using registry_test::Key;
using winplat::registry::Hive;
using winplat::registry::KeyId;
using winplat::registry::Store;
using winplat::registry::Value;
using winplat::testing::MachineRootTest;

namespace {

class RegistryStore : public MachineRootTest {
 protected:
  void SetUp() override { ASSERT_EQ(Store::current(&store_), ERROR_SUCCESS); }
  Store& store() { return *store_; }

  KeyId make_key(Hive hive, const char16_t* path) {
    KeyId key = 0;
    bool created = false;
    EXPECT_EQ(store().create_key(Store::hive_key(hive), path, &key, &created), ERROR_SUCCESS);
    return key;
  }

  bool exists(KeyId key, const char16_t* name) {
    Value value;
    return store().get_value(key, name, &value) == ERROR_SUCCESS;
  }

 private:
  std::shared_ptr<Store> store_;
};

TEST_F(RegistryStore, PrinterDataWrittenThroughTheStoreIsTheRegistryKey) {
  const KeyId driver_data = make_key(
      Hive::local_machine, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Nimbel 500\\PrinterDriverData");
  const auto data = dword_bytes(600);
  ASSERT_EQ(store().set_value(driver_data, u"Resolution", REG_DWORD, data), ERROR_SUCCESS);

  Key key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                          u"system\\currentcontrolset\\control\\print\\printers\\NIMBEL 500\\printerdriverdata", 0,
                          KEY_READ, key.out()),
            ERROR_SUCCESS);
  DWORD type = 0;
  DWORD resolution = 0;
  DWORD size = sizeof resolution;
  ASSERT_EQ(RegQueryValueExW(key.get(), u"resolution", nullptr, &type, reinterpret_cast<BYTE*>(&resolution), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(resolution, 600u);

  const DWORD copies = 3;
  ASSERT_EQ(RegSetValueExW(key.get(), u"Copies", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&copies), 4),
            ERROR_ACCESS_DENIED);  // opened for reading
  Key writer;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                          u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Nimbel 500\\PrinterDriverData", 0,
                          KEY_SET_VALUE, writer.out()),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(writer.get(), u"Copies", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&copies), 4),
            ERROR_SUCCESS);
  Value value;
  ASSERT_EQ(store().get_value(driver_data, u"COPIES", &value), ERROR_SUCCESS);
  EXPECT_EQ(value.data, dword_bytes(3));
}

TEST_F(RegistryStore, OneStorePerMachineRoot) {
  std::shared_ptr<Store> again;
  ASSERT_EQ(Store::current(&again), ERROR_SUCCESS);
  EXPECT_EQ(again.get(), &store());
  const KeyId key = make_key(Hive::current_user, u"Software\\FirstRoot");
  {
    winplat::testing::FreshMachineRoot other_root;
    std::shared_ptr<Store> other;
    ASSERT_EQ(Store::current(&other), ERROR_SUCCESS);
    EXPECT_NE(other.get(), &store());
    KeyId found = 0;
    EXPECT_EQ(other->open_key(Store::hive_key(Hive::current_user), u"Software\\FirstRoot", &found),
              ERROR_FILE_NOT_FOUND);
  }
  ASSERT_EQ(Store::current(&again), ERROR_SUCCESS);
  KeyId found = 0;
  EXPECT_EQ(again->open_key(Store::hive_key(Hive::current_user), u"SOFTWARE\\firstroot", &found), ERROR_SUCCESS);
  EXPECT_EQ(found, key);
}

// One thread opens a machine root's store while another, inside a write transaction, asks for the
// current store, many times over. The rounds run in a peer process, so that a deadlock ends in a kill
// rather than a hung test.
TEST_F(RegistryStore, OpeningAStoreWhileAnotherThreadWritesAndAsksForItNeverDeadlocks) {
  const auto errors = root() / "store-race.err";
  const pid_t peer = winplat::testing::start_program(winplat::testing::test_bin_dir() / "registry_peer_store_race",
                                                     {"40"}, errors);
  const int exit_code = winplat::testing::finish_peer(peer);
  std::ifstream in(errors);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(exit_code, 0) << (exit_code == -1 ? "did not start, or did not end in time (a deadlock?)\n" : "")
                          << text.str();
}

TEST_F(RegistryStore, ATransactionOfSeveralChangesIsAllOrNothing) {
  const KeyId key = make_key(Hive::current_user, u"Software\\Atomic");
  const auto one = dword_bytes(1);
  auto& database = store().database();

  EXPECT_EQ(database.write([&]() -> LONG {
    EXPECT_EQ(store().set_value(key, u"A", REG_DWORD, one), ERROR_SUCCESS);
    EXPECT_EQ(store().set_value(key, u"B", REG_DWORD, one), ERROR_SUCCESS);
    return ERROR_CANCELLED;
  }),
            ERROR_CANCELLED);
  EXPECT_FALSE(exists(key, u"A"));
  EXPECT_FALSE(exists(key, u"B"));

  // A failing nested write undoes only itself.
  EXPECT_EQ(database.write([&]() -> LONG {
    EXPECT_EQ(store().set_value(key, u"A", REG_DWORD, one), ERROR_SUCCESS);
    EXPECT_EQ(database.write([&]() -> LONG {
      EXPECT_EQ(store().set_value(key, u"B", REG_DWORD, one), ERROR_SUCCESS);
      return ERROR_CANCELLED;
    }),
              ERROR_CANCELLED);
    return ERROR_SUCCESS;
  }),
            ERROR_SUCCESS);
  EXPECT_TRUE(exists(key, u"A"));
  EXPECT_FALSE(exists(key, u"B"));

  // A read transaction cannot turn into a write.
  EXPECT_EQ(database.read([&]() -> LONG { return store().set_value(key, u"C", REG_DWORD, one); }),
            ERROR_INVALID_FUNCTION);
  EXPECT_FALSE(exists(key, u"C"));
}

TEST_F(RegistryStore, KeysAndValuesByIndex) {
  const KeyId key = make_key(Hive::current_user, u"Software\\Indexed");
  make_key(Hive::current_user, u"Software\\Indexed\\Second");
  make_key(Hive::current_user, u"Software\\Indexed\\first");
  ASSERT_EQ(store().set_value(key, u"Later", REG_BINARY, std::vector<BYTE>{1}), ERROR_SUCCESS);

  winplat::registry::Subkey subkey;
  ASSERT_EQ(store().subkey_at(key, 0, &subkey), ERROR_SUCCESS);
  EXPECT_EQ(subkey.name, u"first");
  ASSERT_EQ(store().subkey_at(key, 1, &subkey), ERROR_SUCCESS);
  EXPECT_EQ(subkey.name, u"Second");
  EXPECT_EQ(store().subkey_at(key, 2, &subkey), ERROR_NO_MORE_ITEMS);

  winplat::registry::NamedValue value;
  ASSERT_EQ(store().value_at(key, 0, &value), ERROR_SUCCESS);
  EXPECT_EQ(value.name, u"Later");
  EXPECT_EQ(value.value.type, REG_BINARY);
  EXPECT_EQ(store().value_at(key, 1, &value), ERROR_NO_MORE_ITEMS);

  EXPECT_EQ(store().delete_key(key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(store().delete_tree(key, false), ERROR_SUCCESS);
  EXPECT_EQ(store().value_at(key, 0, &value), ERROR_KEY_DELETED);
}

// A stored depth no key can have is damage, on whichever path it is reached; counting on from it would
// overflow.
TEST_F(RegistryStore, AKeyAtAnImpossibleDepthIsCorrupt) {
  const KeyId damaged = make_key(Hive::current_user, u"Software\\Damaged");
  for (const char* depth : {"9223372036854775807", "-1", "513"}) {
    SCOPED_TRACE(depth);
    const std::string update = std::string("UPDATE keys SET depth = ") + depth + " WHERE id = ?1";
    auto& database = store().database();
    ASSERT_EQ(database.write([&]() -> LONG { return database.statement(update).bind(1, damaged).run(); }),
              ERROR_SUCCESS);

    KeyId key = 0;
    bool created = false;
    EXPECT_EQ(store().create_key(damaged, u"Sub", &key, &created), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(store().set_value(damaged, u"V", REG_DWORD, dword_bytes(1)), ERROR_REGISTRY_CORRUPT);
    Value value;
    EXPECT_EQ(store().get_value(damaged, u"V", &value), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(store().open_key(Store::hive_key(Hive::current_user), u"Software\\Damaged", &key),
              ERROR_REGISTRY_CORRUPT);
  }
}

}  // namespace
