// Reads that repeat are answered from memory while the store is unchanged: every commit, of another
// connection or process or of this one, is seen by the very next read; and opening an existing key
// through the create call changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "registry/database.h"
#include "registry/registry.h"
#include "registry/store.h"
#include "registry_test_support.h"

using registry_test::create_key;
using registry_test::Key;
using registry_test::run_peer;
using winplat::registry::Database;
using winplat::testing::MachineRootTest;

namespace {

class RegistryReadCache : public MachineRootTest {};

// The value's number, or the read's error as a negative number.
long long read_number(const char16_t* path, const char16_t* name) {
  Key key;
  if (const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, key.out()); opened != ERROR_SUCCESS) {
    return -opened;
  }
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG read = RegQueryValueExW(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  return read == ERROR_SUCCESS ? static_cast<long long>(value) : -read;
}

DWORD value_count(const char16_t* path) {
  Key key;
  DWORD values = 0;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, key.out()) != ERROR_SUCCESS) return 0;
  RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  return values;
}

struct PeerChange {
  const char* what;
  const char16_t* path;
  const char16_t* name;
  const char* peer_path;
  const char* peer_name;
};

TEST_F(RegistryReadCache, EveryReadAfterAnotherProcessCommitsSeesTheChange) {
  Key existing;
  create_key(HKEY_CURRENT_USER, u"Software\\Cached", &existing);
  const DWORD one = 1;
  ASSERT_EQ(RegSetValueExW(existing.get(), u"Present", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
            ERROR_SUCCESS);
  const PeerChange changes[] = {
      {"a value that was there", u"Software\\Cached", u"Present", "Software\\Cached", "Present"},
      {"a value that was missing", u"Software\\Cached", u"Absent", "Software\\Cached", "Absent"},
      {"a key that was missing", u"Software\\Cached\\Later", u"Value", "Software\\Cached\\Later", "Value"},
  };
  DWORD number = 40;
  for (const PeerChange& change : changes) {
    SCOPED_TRACE(change.what);
    const long long before = read_number(change.path, change.name);
    const DWORD values_before = value_count(change.path);
    ASSERT_EQ(read_number(change.path, change.name), before);  // asked again: from memory
    ++number;
    ASSERT_EQ(run_peer({"set", "HKCU", change.peer_path, change.peer_name, std::to_string(number)}).exit_code, 0);
    EXPECT_EQ(read_number(change.path, change.name), number);
    EXPECT_EQ(value_count(change.path), before < 0 ? values_before + 1 : values_before);
  }
}

TEST_F(RegistryReadCache, ThisProcesssOwnWritesAndDeletesAreSeenAtOnce) {
  Key key;
  create_key(HKEY_CURRENT_USER, u"Software\\Own", &key);
  for (DWORD number : {7u, 8u}) {
    EXPECT_EQ(read_number(u"Software\\Own", u"Number"), number == 7 ? -ERROR_FILE_NOT_FOUND : 7);
    ASSERT_EQ(RegSetValueExW(key.get(), u"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    EXPECT_EQ(read_number(u"Software\\Own", u"Number"), number);
  }
  ASSERT_EQ(RegDeleteValueW(key.get(), u"Number"), ERROR_SUCCESS);
  EXPECT_EQ(read_number(u"Software\\Own", u"Number"), -ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Own"), ERROR_SUCCESS);
  EXPECT_EQ(read_number(u"Software\\Own", u"Number"), -ERROR_FILE_NOT_FOUND);
}

// Two connections of one process are as two processes: each sees the other's commits, and answers from
// memory convert their columns as the database does.
TEST_F(RegistryReadCache, AnotherConnectionsCommitIsSeenAndAnswersConvertAsColumnsDo) {
  const std::filesystem::path file = winplat::machine_root() / "two_connections.db";
  ASSERT_EQ(Database::create(file,
                             [](Database& database) {
                               return database.exec("CREATE TABLE numbers(id INTEGER PRIMARY KEY, value);"
                                                    "INSERT INTO numbers VALUES(1, 12), (2, 'text'), (3, NULL);");
                             }),
            ERROR_SUCCESS);
  std::unique_ptr<Database> reader;
  std::unique_ptr<Database> writer;
  ASSERT_EQ(Database::open(file, &reader), ERROR_SUCCESS);
  ASSERT_EQ(Database::open(file, &writer), ERROR_SUCCESS);
  struct Row {
    std::int64_t integer;
    std::string text;
    bool null;
  };
  const auto read_rows = [&] {
    std::vector<Row> rows;
    EXPECT_EQ(reader->read([&]() -> LONG {
      auto query = reader->statement("SELECT value FROM numbers WHERE id <= ?1 ORDER BY id");
      query.bind(1, std::int64_t{3});
      while (query.next()) rows.push_back({query.integer(0), query.text(0), query.is_null(0)});
      return query.result();
    }),
              ERROR_SUCCESS);
    return rows;
  };
  const auto first = read_rows();
  const auto again = read_rows();
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(again.size(), 3u);
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].integer, first[i].integer);
    EXPECT_EQ(again[i].text, first[i].text);
    EXPECT_EQ(again[i].null, first[i].null);
  }
  EXPECT_EQ(first[0].text, "12");
  EXPECT_EQ(first[1].integer, 0);
  EXPECT_TRUE(first[2].null);

  ASSERT_EQ(writer->write([&]() -> LONG { return writer->exec("UPDATE numbers SET value = 13 WHERE id = 1"); }),
            ERROR_SUCCESS);
  EXPECT_EQ(read_rows()[0].integer, 13);
}

TEST_F(RegistryReadCache, OpeningAnExistingKeyThroughCreateChangesNothing) {
  Key made;
  create_key(HKEY_CURRENT_USER, u"Software\\Kept", &made);
  FILETIME written_before{};
  ASSERT_EQ(RegQueryInfoKeyW(made.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, &written_before),
            ERROR_SUCCESS);
  std::shared_ptr<winplat::registry::Store> store;
  ASSERT_EQ(winplat::registry::Store::current(&store), ERROR_SUCCESS);
  std::uint64_t changes_before = 0;
  ASSERT_EQ(store->database().change_count(&changes_before), ERROR_SUCCESS);

  Key opened;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"software\\KEPT", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, opened.out(), &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  std::uint64_t changes_after = 0;
  ASSERT_EQ(store->database().change_count(&changes_after), ERROR_SUCCESS);
  EXPECT_EQ(changes_after, changes_before);
  FILETIME written_after{};
  ASSERT_EQ(RegQueryInfoKeyW(opened.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, &written_after),
            ERROR_SUCCESS);
  EXPECT_EQ(written_after.dwLowDateTime, written_before.dwLowDateTime);
  EXPECT_EQ(written_after.dwHighDateTime, written_before.dwHighDateTime);

  // A missing key is still made, and that is a change.
  Key fresh;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Kept\\Fresh", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, fresh.out(), &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  std::uint64_t changes_made = 0;
  ASSERT_EQ(store->database().change_count(&changes_made), ERROR_SUCCESS);
  EXPECT_NE(changes_made, changes_after);
}

}  // namespace
