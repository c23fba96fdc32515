#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "registry/database.h"
#include "registry/registry.h"
#include "registry_test_support.h"

using registry_test::create_key;
using registry_test::Key;
using registry_test::Peer;
using registry_test::run_peer;
using testing::AnyOf;
using testing::Eq;
using testing::HasSubstr;
using testing::Not;
using winplat::registry::Database;
using winplat::testing::MachineRootTest;

namespace fs = std::filesystem;

namespace {

class RegistryPersistence : public MachineRootTest {
 protected:
  static fs::path database_file() { return winplat::state_folder("registry") / "registry.db"; }
};

DWORD read_dword(HKEY root, const char16_t* path, const char16_t* name, LONG* result) {
  Key key;
  DWORD value = 0;
  DWORD size = sizeof value;
  *result = RegOpenKeyExW(root, path, 0, KEY_READ, key.out());
  if (*result == ERROR_SUCCESS) {
    *result = RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  }
  return value;
}

std::string file_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs one statement on a database file outside the registry, as another tool would.
void run_sql(const fs::path& file, const char* sql) {
  std::unique_ptr<Database> database;
  ASSERT_EQ(Database::open(file, &database), ERROR_SUCCESS);
  EXPECT_EQ(database->write([&]() -> LONG { return database->exec(sql); }), ERROR_SUCCESS);
}

TEST_F(RegistryPersistence, AWriteIsVisibleToAFreshProcess) {
  Key key;
  create_key(HKEY_CURRENT_USER, u"Printers\\Information\\Nimbel\\{GUID}", &key);
  const std::vector<BYTE> text = registry_test::bytes_of(std::u16string(u"Plot\0", 5));
  ASSERT_EQ(RegSetValueExW(key.get(), u"User", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size())),
            ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(key.get()), ERROR_SUCCESS);

  const auto run = run_peer({"get", "HKCU", "Printers\\Information\\Nimbel\\{GUID}", "user"});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output, "1 50006c006f0074000000\n");
}

TEST_F(RegistryPersistence, AWriteSurvivesTheWriterDyingRightAfterIt) {
  const auto crashed = run_peer({"set", "HKLM", "SOFTWARE\\Jiv\\Accounting", "Pages", "4242", "crash"});
  ASSERT_EQ(crashed.exit_code, 128 + SIGKILL) << crashed.output;

  LONG result = 0;
  EXPECT_EQ(read_dword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Jiv\\Accounting", u"Pages", &result), 4242u);
  EXPECT_EQ(result, ERROR_SUCCESS);
  const auto reread = run_peer({"get", "HKLM", "SOFTWARE\\Jiv\\Accounting", "Pages"});
  EXPECT_EQ(reread.output, "4 92100000\n");
}

TEST_F(RegistryPersistence, ConcurrentWritersLoseNothing) {
  constexpr int kValuesEach = 2000;
  Peer first({"fill", "HKCU", "Software\\Shared\\Counters", "A", std::to_string(kValuesEach)});
  Peer second({"fill", "HKCU", "Software\\Shared\\Counters", "B", std::to_string(kValuesEach)});
  // This process writes at the same time, into a sibling key.
  Key own;
  create_key(HKEY_CURRENT_USER, u"Software\\Shared\\Own", &own);
  for (DWORD i = 0; i < 200; ++i) {
    const std::u16string name = u"C" + winplat::from_utf8(std::to_string(i));
    ASSERT_EQ(RegSetValueExW(own.get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4),
              ERROR_SUCCESS);
  }
  const auto first_run = first.wait();
  const auto second_run = second.wait();
  ASSERT_EQ(first_run.exit_code, 0) << first_run.output;
  ASSERT_EQ(second_run.exit_code, 0) << second_run.output;

  Key shared;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared\\Counters", 0, KEY_READ, shared.out()),
            ERROR_SUCCESS);
  DWORD values = 0;
  DWORD subkeys = 9;
  ASSERT_EQ(RegQueryInfoKeyW(shared.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, 2u * kValuesEach);
  EXPECT_EQ(subkeys, 0u);
  int wrong = 0;
  for (const char* prefix : {"A", "B"}) {
    for (DWORD i = 0; i < kValuesEach; ++i) {
      const std::u16string name = winplat::from_utf8(prefix + std::to_string(i));
      DWORD value = ~0u;
      DWORD size = sizeof value;
      const LONG result =
          RegQueryValueExW(shared.get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
      if (result != ERROR_SUCCESS || value != i) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(RegistryPersistence, AFileThatIsNoDatabaseGivesACleanError) {
  std::ofstream(database_file(), std::ios::binary) << std::string(16384, 'x');

  Key key;
  DWORD size = 0;
  const DWORD one = 1;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, key.out()), ERROR_BADDB);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(),
                            nullptr),
            ERROR_BADDB);
  EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"V", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_BADDB);
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"V", nullptr, nullptr, nullptr, &size), ERROR_BADDB);
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_BADDB);
}

TEST_F(RegistryPersistence, DamagedPagesGiveACleanError) {
  const auto filled = run_peer({"fill", "HKCU", "Software\\Filled", "V", "500"});
  ASSERT_EQ(filled.exit_code, 0) << filled.output;
  // The flush moved everything into the database file; the log must not mend what we damage.
  const fs::path file = database_file();
  fs::remove(file.string() + "-wal");
  fs::remove(file.string() + "-shm");
  const auto size = fs::file_size(file);
  ASSERT_GT(size, 4u * 4096u);
  {
    std::fstream damage(file, std::ios::binary | std::ios::in | std::ios::out);
    damage.seekp(4096);
    const std::string garbage(size - 4096, '\x5A');
    damage.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }

  const auto damaged = AnyOf(Eq(ERROR_REGISTRY_CORRUPT), Eq(ERROR_BADDB));
  Key key;
  EXPECT_THAT(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Filled", 0, KEY_READ, key.out()), damaged);
  DWORD size_needed = 0;
  EXPECT_THAT(RegQueryValueExW(HKEY_CURRENT_USER, u"V1", nullptr, nullptr, nullptr, &size_needed), damaged);
  const auto reader = run_peer({"get", "HKCU", "Software\\Filled", "V1"});
  EXPECT_EQ(reader.exit_code, 1) << reader.output;
}

// What became of a whole registry file, and the error every call on it answers.
struct Damage {
  const char* label;
  std::function<void(const fs::path&)> apply;
  LONG error;
};

TEST_F(RegistryPersistence, ADamagedOrForeignFileAnswersItsErrorAndStaysAsItWas) {
  const Damage damages[] = {
      {"cut to nothing", [](const fs::path& file) { fs::resize_file(file, 0); }, ERROR_REGISTRY_CORRUPT},
      {"cut to one byte", [](const fs::path& file) { fs::resize_file(file, 1); }, ERROR_REGISTRY_CORRUPT},
      {"cut to half", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); },
       ERROR_REGISTRY_CORRUPT},
      {"garbage header",
       [](const fs::path& file) {
         std::fstream damage(file, std::ios::binary | std::ios::in | std::ios::out);
         damage << std::string(100, 'x');
       },
       ERROR_BADDB},
      {"another program's database",
       [](const fs::path& file) {
         fs::remove(file);
         ASSERT_EQ(Database::create(file, [](Database& database) { return database.exec("CREATE TABLE jobs(id)"); }),
                   ERROR_SUCCESS);
       },
       ERROR_BADDB},
      {"a key deeper than any can be",
       [](const fs::path& file) { run_sql(file, "UPDATE keys SET depth = 9223372036854775807 WHERE name = 'Filled'"); },
       ERROR_REGISTRY_CORRUPT},
      {"a key at a negative depth",
       [](const fs::path& file) { run_sql(file, "UPDATE keys SET depth = -1 WHERE name = 'Filled'"); },
       ERROR_REGISTRY_CORRUPT},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.label);
    winplat::testing::FreshMachineRoot case_root;
    const auto filled = run_peer({"fill", "HKCU", "Software\\Filled\\Deeper", "V", "50"});
    ASSERT_EQ(filled.exit_code, 0) << filled.output;
    // The flush moved everything into the database file; the log must not mend what we damage.
    const fs::path file = database_file();
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    damage.apply(file);
    const std::string before = file_bytes(file);

    Key key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Filled", 0, KEY_READ, key.out()), damage.error);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Filled\\Deeper\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, key.out(), nullptr),
              damage.error);
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Filled"), damage.error);
    const auto reader = run_peer({"get", "HKCU", "Software\\Filled\\Deeper", "V1"});
    EXPECT_EQ(reader.output, "RegOpenKeyExW failed: " + std::to_string(damage.error) + "\n");
    EXPECT_TRUE(file_bytes(file) == before) << "the file must stay as it was";
  }
}

// Until one of them has made the database file, every process that starts finds none and makes one;
// one file wins and all of them use it.
TEST_F(RegistryPersistence, ProcessesStartingAFreshRegistryAtOnceAllUseOneStore) {
  constexpr int kProcesses = 8;
  std::deque<Peer> peers;
  for (int i = 0; i < kProcesses; ++i) {
    peers.emplace_back(std::vector<std::string>{"set", "HKCU", "Software\\Started", "P" + std::to_string(i),
                                                std::to_string(i)});
  }
  for (Peer& peer : peers) {
    const auto run = peer.wait();
    EXPECT_EQ(run.exit_code, 0) << run.output;
  }
  for (DWORD i = 0; i < kProcesses; ++i) {
    LONG result = 0;
    const std::u16string name = u"P" + winplat::from_utf8(std::to_string(i));
    EXPECT_EQ(read_dword(HKEY_CURRENT_USER, u"Software\\Started", name.c_str(), &result), i);
    EXPECT_EQ(result, ERROR_SUCCESS);
  }
  // The files the losers made are gone.
  for (const auto& entry : fs::directory_iterator(database_file().parent_path())) {
    EXPECT_THAT(entry.path().filename().string(), Not(HasSubstr(".new-")));
  }
}

}  // namespace
