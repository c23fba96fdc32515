#include "registry/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

#include "base/winerror.h"

namespace winplat::registry {
namespace {

// How long a statement waits for another process's lock, and how long a busy transaction is retried
// in all. These are waits for the storage itself, not waits the product asked for, so they run in
// real time whatever the clock seam says.
constexpr auto kBusyTimeout = std::chrono::seconds(10);
constexpr auto kBusyBound = std::chrono::seconds(15);
constexpr auto kRetryPause = std::chrono::milliseconds(5);
// Short pauses while waiting for a lock, so that a waiting writer is not starved by busier ones.
constexpr auto kLockPoll = std::chrono::milliseconds(1);

const BYTE kNoBytes[1] = {};

// A body that runs out of memory (a huge value, say) fails its transaction instead of escaping the
// Windows-named call that runs it.
LONG run_body(const std::function<LONG()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

// SQLite's busy handler: keeps waiting for the lock another connection holds, up to kBusyTimeout.
int wait_for_lock(void* context, int attempt) {
  auto* started = static_cast<std::chrono::steady_clock::time_point*>(context);
  const auto now = std::chrono::steady_clock::now();
  if (attempt == 0) *started = now;
  if (now - *started >= kBusyTimeout) return 0;
  std::this_thread::sleep_for(kLockPoll);
  return 1;
}

// The folder of a database file, held open; creators of the file lock it to take turns.
class CreationLock {
 public:
  explicit CreationLock(const std::filesystem::path& folder)
      : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~CreationLock() {
    if (descriptor_ >= 0) close(descriptor_);  // releases the lock
  }
  CreationLock(const CreationLock&) = delete;
  CreationLock& operator=(const CreationLock&) = delete;

  // Waits for the other creators within the bound.
  LONG acquire() {
    if (descriptor_ < 0) return ERROR_CANTWRITE;
    const auto deadline = std::chrono::steady_clock::now() + kBusyBound;
    while (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return ERROR_CANTWRITE;
      if (std::chrono::steady_clock::now() >= deadline) return ERROR_BUSY;
      std::this_thread::sleep_for(kRetryPause);
    }
    return ERROR_SUCCESS;
  }
  // A new name in the folder is durable only once the folder itself is synced.
  LONG sync() { return fsync(descriptor_) == 0 ? ERROR_SUCCESS : ERROR_CANTWRITE; }

 private:
  int descriptor_;
};

}  // namespace

LONG win32_from_sqlite(int code) {
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERROR_BUSY;
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_READONLY:
      return ERROR_CANTWRITE;
    case SQLITE_CORRUPT:
      return ERROR_REGISTRY_CORRUPT;
    // Not a database, unreadable, or not our schema.
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
      return ERROR_BADDB;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

// ---- Statement -----------------------------------------------------------------------------------

Database::Statement::~Statement() {
  if (!statement_) return;
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

Database::Statement& Database::Statement::bind(int index, std::int64_t value) {
  if (statement_ && result_ == ERROR_SUCCESS) {
    result_ = win32_from_sqlite(sqlite3_bind_int64(statement_, index, value));
  }
  return *this;
}

Database::Statement& Database::Statement::bind(int index, std::string_view utf8_text) {
  if (statement_ && result_ == ERROR_SUCCESS) {
    result_ = win32_from_sqlite(sqlite3_bind_text64(statement_, index, utf8_text.data(), utf8_text.size(),
                                                    SQLITE_TRANSIENT, SQLITE_UTF8));
  }
  return *this;
}

Database::Statement& Database::Statement::bind_blob(int index, std::span<const BYTE> data) {
  if (statement_ && result_ == ERROR_SUCCESS) {
    // A null pointer would bind SQL NULL; an empty value is an empty blob.
    const void* bytes = data.empty() ? kNoBytes : data.data();
    result_ = win32_from_sqlite(sqlite3_bind_blob64(statement_, index, bytes, data.size(), SQLITE_TRANSIENT));
  }
  return *this;
}

bool Database::Statement::next() {
  if (!statement_ || result_ != ERROR_SUCCESS) return false;
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  result_ = win32_from_sqlite(rc);
  return false;
}

LONG Database::Statement::run() {
  while (next()) {
  }
  return result_;
}

std::int64_t Database::Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

bool Database::Statement::is_null(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string Database::Statement::text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::vector<BYTE> Database::Statement::blob(int column) const {
  const auto* bytes = static_cast<const BYTE*>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes ? std::vector<BYTE>(bytes, bytes + size) : std::vector<BYTE>();
}

// ---- Database ------------------------------------------------------------------------------------

LONG Database::connect(const std::filesystem::path& file, std::unique_ptr<Database>* out) {
  sqlite3* connection = nullptr;
  // Never SQLITE_OPEN_CREATE: a file that is not there is made by create() alone.
  const int rc = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr);
  std::unique_ptr<Database> database(connection ? new Database(connection) : nullptr);
  if (rc != SQLITE_OK) return win32_from_sqlite(rc);
  sqlite3_busy_handler(connection, wait_for_lock, &database->lock_wait_started_);
  // With synchronous=FULL every commit is on disk when the call returns, so a write survives a crash or
  // power loss right after it. Both settings belong to the connection and write nothing.
  for (const char* setting : {"PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
    if (const LONG result = database->exec(setting); result != ERROR_SUCCESS) return result;
  }
  *out = std::move(database);
  return ERROR_SUCCESS;
}

LONG Database::journal_mode(const std::string& pragma, std::string* mode) {
  auto query = statement(pragma);
  if (!query.next()) return query.result() != ERROR_SUCCESS ? query.result() : ERROR_BADDB;
  *mode = query.text(0);
  return ERROR_SUCCESS;
}

LONG Database::open(const std::filesystem::path& file, std::unique_ptr<Database>* out) {
  std::unique_ptr<Database> database;
  LONG result = connect(file, &database);
  // Asking for the mode reads the file's header and schema, so a file that is no database fails here.
  std::string mode;
  if (result == ERROR_SUCCESS) result = database->journal_mode("PRAGMA journal_mode", &mode);
  if (result != ERROR_SUCCESS) return result;
  // WAL lets readers go on while one process writes, and every process must use it. A file in another
  // mode was not made by create(); switching its mode would write to it.
  if (mode != "wal") return ERROR_REGISTRY_CORRUPT;
  *out = std::move(database);
  return ERROR_SUCCESS;
}

LONG Database::build(const std::filesystem::path& file, const std::function<LONG(Database&)>& set_up) {
  std::unique_ptr<Database> database;
  LONG result = connect(file, &database);
  if (result == ERROR_SUCCESS) result = database->write([&]() -> LONG { return set_up(*database); });
  // The content went into the file itself (the mode was still the rollback journal); WAL mode is the
  // last change, so closing leaves no log behind that the file would need.
  std::string mode;
  if (result == ERROR_SUCCESS) result = database->journal_mode("PRAGMA journal_mode=WAL", &mode);
  if (result == ERROR_SUCCESS && mode != "wal") result = ERROR_CANTWRITE;
  return result;
}

LONG Database::create(const std::filesystem::path& file, const std::function<LONG(Database&)>& set_up) {
  CreationLock folder(file.parent_path());
  if (const LONG result = folder.acquire(); result != ERROR_SUCCESS) return result;
  std::error_code error;
  if (std::filesystem::exists(file, error) || error) return ERROR_SUCCESS;  // open() tells what the file is
  // SQLite would replay a deleted database's log into the new one: the log names no database file.
  for (const char* log : {"-wal", "-shm"}) {
    if (std::filesystem::remove(file.string() + log, error); error) return ERROR_CANTWRITE;
  }
  std::string building = file.string() + ".new-XXXXXX";
  const int descriptor = mkstemp(building.data());
  if (descriptor < 0) return ERROR_CANTWRITE;
  // The permissions SQLite gives the files it makes; mkstemp's are private to the user.
  const bool shared = fchmod(descriptor, 0644) == 0;
  close(descriptor);
  LONG result = shared ? build(building, set_up) : ERROR_CANTWRITE;
  if (result == ERROR_SUCCESS && link(building.c_str(), file.c_str()) != 0) result = ERROR_CANTWRITE;
  if (result == ERROR_SUCCESS) result = folder.sync();
  unlink(building.c_str());
  return result;
}

Database::~Database() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close_v2(connection_);
}

Database::Statement Database::statement(const std::string& sql) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* prepared = nullptr;
    const int rc = sqlite3_prepare_v3(connection_, sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(prepared);
      return Statement(nullptr, win32_from_sqlite(rc));
    }
    found = statements_.emplace(sql, prepared).first;
  }
  return Statement(found->second, ERROR_SUCCESS);
}

LONG Database::exec(const char* sql) {
  return win32_from_sqlite(sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr));
}

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(connection_); }

int Database::changes() const { return sqlite3_changes(connection_); }

LONG Database::checkpoint() {
  std::lock_guard lock(mutex_);
  if (depth_ > 0) return ERROR_SUCCESS;
  // PASSIVE never waits for readers; what it cannot copy now stays safely in the log.
  const int rc = sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return rc == SQLITE_BUSY ? ERROR_SUCCESS : win32_from_sqlite(rc);
}

LONG Database::run_cached(const char* sql) { return statement(sql).run(); }

LONG Database::change_count(std::uint64_t* count) {
  std::lock_guard lock(mutex_);
  auto query = statement("PRAGMA data_version");
  if (!query.next()) return query.result() != ERROR_SUCCESS ? query.result() : ERROR_BADDB;
  // Other connections' commits raise data_version; this connection's own raise own_commits_.
  *count = static_cast<std::uint64_t>(query.integer(0)) + own_commits_;
  return ERROR_SUCCESS;
}

LONG Database::run_retrying(const char* begin_sql, bool writing, const std::function<LONG()>& body) {
  const auto deadline = std::chrono::steady_clock::now() + kBusyBound;
  for (;;) {
    LONG result = run_cached(begin_sql);
    if (result == ERROR_SUCCESS) {
      depth_ = 1;
      writing_ = writing;
      result = run_body(body);
      if (result == ERROR_SUCCESS) {
        result = run_cached("COMMIT");
        if (result == ERROR_SUCCESS && writing) ++own_commits_;
      }
      if (!sqlite3_get_autocommit(connection_)) run_cached("ROLLBACK");
      depth_ = 0;
      writing_ = false;
    }
    if (result != ERROR_BUSY || std::chrono::steady_clock::now() >= deadline) return result;
    std::this_thread::sleep_for(kRetryPause);
  }
}

LONG Database::write(const std::function<LONG()>& body) {
  std::lock_guard lock(mutex_);
  if (depth_ == 0) return run_retrying("BEGIN IMMEDIATE", true, body);
  if (!writing_) return ERROR_INVALID_FUNCTION;
  // A nested write is a savepoint, so its own failure undoes only its own changes.
  LONG result = run_cached("SAVEPOINT nested_write");
  if (result != ERROR_SUCCESS) return result;
  ++depth_;
  result = run_body(body);
  --depth_;
  if (result != ERROR_SUCCESS) run_cached("ROLLBACK TO nested_write");
  const LONG released = run_cached("RELEASE nested_write");
  return result != ERROR_SUCCESS ? result : released;
}

LONG Database::read(const std::function<LONG()>& body) {
  std::lock_guard lock(mutex_);
  if (depth_ > 0) return run_body(body);
  return run_retrying("BEGIN", false, body);
}

}  // namespace winplat::registry
