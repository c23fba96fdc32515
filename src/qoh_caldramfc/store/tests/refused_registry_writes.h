#pragma once
// A registry that refuses to store one value name. The registry has no fault of its own to inject, so the
// tests refuse every write of that name in the machine root's registry database itself (link SQLite).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "base/winplat.h"

namespace store_test {

inline void RefuseRegistryWrites(const std::string& valueName) {
  const std::string database = (winplat::state_folder("registry") / "registry.db").string();
  sqlite3* connection = nullptr;
  ASSERT_EQ(sqlite3_open(database.c_str(), &connection), SQLITE_OK);
  const std::string refusal = "WHEN NEW.name = '" + valueName + "' BEGIN SELECT RAISE(ABORT, 'refused'); END;";
  const std::string triggers = "CREATE TRIGGER refuse_insert BEFORE INSERT ON key_values " + refusal +
                               "CREATE TRIGGER refuse_update BEFORE UPDATE ON key_values " + refusal;
  EXPECT_EQ(sqlite3_exec(connection, triggers.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(connection);
  sqlite3_close(connection);
}

}  // namespace store_test
