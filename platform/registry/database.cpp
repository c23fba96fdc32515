#include "registry/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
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

// The database of the calling thread's open read scopes (one at a time) and how deeply they nest.
thread_local const Database* scoped_database = nullptr;
thread_local int scope_depth = 0;

// Bounds of the read cache; past them it starts afresh.
constexpr std::size_t kMaxCachedQueries = 4096;
constexpr std::size_t kMaxCachedBytes = std::size_t{8} << 20;
// What one kept value costs beside its bytes: its SQLite value object and its place in the row.
constexpr std::size_t kCachedValueOverhead = 64;

struct FreeValue {
  void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
using OwnedValue = std::unique_ptr<sqlite3_value, FreeValue>;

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

struct Database::ReadRows {
  std::vector<std::vector<OwnedValue>> rows;  // protected copies: they convert as the columns would
  LONG result = ERROR_SUCCESS;                // how the query ended
  std::size_t bytes = 0;
};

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

void Database::Statement::key_part(int index, char kind, const void* bytes, std::size_t size) {
  if (!cache_) return;
  // Index, kind and length first, so that no two lists of values give the same key.
  key_.push_back('\0');
  key_.append(reinterpret_cast<const char*>(&index), sizeof index);
  key_.push_back(kind);
  key_.append(reinterpret_cast<const char*>(&size), sizeof size);
  key_.append(static_cast<const char*>(bytes), size);
}

Database::Statement& Database::Statement::bind(int index, std::int64_t value) {
  if (statement_ && result_ == ERROR_SUCCESS) {
    result_ = win32_from_sqlite(sqlite3_bind_int64(statement_, index, value));
    key_part(index, 'i', &value, sizeof value);
  }
  return *this;
}

Database::Statement& Database::Statement::bind(int index, std::string_view utf8_text) {
  if (statement_ && result_ == ERROR_SUCCESS) {
    result_ = win32_from_sqlite(sqlite3_bind_text64(statement_, index, utf8_text.data(), utf8_text.size(),
                                                    SQLITE_TRANSIENT, SQLITE_UTF8));
    key_part(index, 't', utf8_text.data(), utf8_text.size());
  }
  return *this;
}

Database::Statement& Database::Statement::bind_blob(int index, std::span<const BYTE> data) {
  if (statement_ && result_ == ERROR_SUCCESS) {
    // A null pointer would bind SQL NULL; an empty value is an empty blob.
    const void* bytes = data.empty() ? kNoBytes : data.data();
    result_ = win32_from_sqlite(sqlite3_bind_blob64(statement_, index, bytes, data.size(), SQLITE_TRANSIENT));
    key_part(index, 'b', bytes, data.size());
  }
  return *this;
}

bool Database::Statement::next() {
  if (!statement_ || result_ != ERROR_SUCCESS) return false;
  if (cache_) {
    if (!rows_) rows_ = cache_->read_rows(key_, statement_);
    if (row_ < rows_->rows.size()) {
      ++row_;
      return true;
    }
    result_ = rows_->result;
    return false;
  }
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

sqlite3_value* Database::Statement::cached_value(int column) const {
  if (!rows_ || row_ == 0 || row_ > rows_->rows.size()) return nullptr;
  const auto& row = rows_->rows[row_ - 1];
  return column >= 0 && static_cast<std::size_t>(column) < row.size() ? row[column].get() : nullptr;
}

std::int64_t Database::Statement::integer(int column) const {
  if (rows_) {
    sqlite3_value* value = cached_value(column);
    return value ? sqlite3_value_int64(value) : 0;
  }
  return sqlite3_column_int64(statement_, column);
}

bool Database::Statement::is_null(int column) const {
  if (rows_) {
    sqlite3_value* value = cached_value(column);
    return !value || sqlite3_value_type(value) == SQLITE_NULL;
  }
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string Database::Statement::text(int column) const {
  const char* text = nullptr;
  int size = 0;
  if (rows_) {
    if (sqlite3_value* value = cached_value(column)) {
      text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      size = sqlite3_value_bytes(value);
    }
  } else {
    text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    size = sqlite3_column_bytes(statement_, column);
  }
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::vector<BYTE> Database::Statement::blob(int column) const {
  const BYTE* bytes = nullptr;
  int size = 0;
  if (rows_) {
    if (sqlite3_value* value = cached_value(column)) {
      bytes = static_cast<const BYTE*>(sqlite3_value_blob(value));
      size = sqlite3_value_bytes(value);
    }
  } else {
    bytes = static_cast<const BYTE*>(sqlite3_column_blob(statement_, column));
    size = sqlite3_column_bytes(statement_, column);
  }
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
      return Statement(nullptr, win32_from_sqlite(rc), nullptr);
    }
    found = statements_.emplace(sql, prepared).first;
  }
  // Only queries that write nothing are answered from memory.
  const bool cached = reading_cached_ && sqlite3_stmt_readonly(found->second);
  return cached ? Statement(found->second, ERROR_SUCCESS, this, sql) : Statement(found->second, ERROR_SUCCESS, nullptr);
}

LONG Database::exec(const char* sql) {
  return win32_from_sqlite(sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr));
}

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(connection_); }

int Database::changes() const { return sqlite3_changes(connection_); }

LONG Database::checkpoint() {
  std::lock_guard lock(mutex_);
  if (depth_ > 0) return ERROR_SUCCESS;
  end_held_read();
  // PASSIVE never waits for readers; what it cannot copy now stays safely in the log.
  const int rc = sqlite3_wal_checkpoint_v2(connection_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return rc == SQLITE_BUSY ? ERROR_SUCCESS : win32_from_sqlite(rc);
}

LONG Database::run_cached(const char* sql) { return statement(sql).run(); }

LONG Database::data_version(std::int64_t* version) {
  // Stepped directly: the answer must never come from the read cache.
  auto query = statement("PRAGMA data_version");
  if (!query.statement_) return query.result();
  const int rc = sqlite3_step(query.statement_);
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? ERROR_BADDB : win32_from_sqlite(rc);
  *version = sqlite3_column_int64(query.statement_, 0);
  return ERROR_SUCCESS;
}

LONG Database::change_count(std::uint64_t* count) {
  std::lock_guard lock(mutex_);
  end_read_held_elsewhere();
  std::int64_t version = 0;
  if (const LONG result = data_version(&version); result != ERROR_SUCCESS) return result;
  // Other connections' commits raise data_version; this connection's own raise own_commits_.
  *count = static_cast<std::uint64_t>(version) + own_commits_;
  return ERROR_SUCCESS;
}

void Database::prepare_read_cache() {
  std::int64_t version = 0;
  if (data_version(&version) != ERROR_SUCCESS) return;  // this transaction reads without the cache
  if (version != read_cache_version_ || own_commits_ != read_cache_commits_) {
    drop_read_cache();
    read_cache_version_ = version;
    read_cache_commits_ = own_commits_;
  }
  reading_cached_ = true;
}

void Database::drop_read_cache() {
  read_cache_.clear();
  read_cache_bytes_ = 0;
  ++read_cache_epoch_;
}

std::optional<std::uint64_t> Database::read_cache_epoch() const {
  if (!reading_cached_) return std::nullopt;
  return read_cache_epoch_;
}

std::shared_ptr<const Database::ReadRows> Database::read_rows(const std::string& key, sqlite3_stmt* statement) {
  if (const auto found = read_cache_.find(key); found != read_cache_.end()) return found->second;
  auto rows = std::make_shared<ReadRows>();
  const int columns = sqlite3_column_count(statement);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::vector<OwnedValue> row;
    row.reserve(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns && rc == SQLITE_ROW; ++column) {
      OwnedValue value(sqlite3_value_dup(sqlite3_column_value(statement, column)));
      if (!value) rc = SQLITE_NOMEM;
      const int type = value ? sqlite3_value_type(value.get()) : SQLITE_NULL;
      // Asking a number for its length would turn it into text.
      rows->bytes += kCachedValueOverhead + (type == SQLITE_TEXT || type == SQLITE_BLOB
                                                  ? static_cast<std::size_t>(sqlite3_value_bytes(value.get()))
                                                  : sizeof(std::int64_t));
      row.push_back(std::move(value));
    }
    if (rc != SQLITE_ROW) break;
    rows->rows.push_back(std::move(row));
  }
  rows->result = win32_from_sqlite(rc);
  // A failed query, or one whose answer alone would pass the bound, is answered without being kept.
  if (rows->result != ERROR_SUCCESS || rows->bytes + key.size() > kMaxCachedBytes) return rows;
  if (read_cache_.size() >= kMaxCachedQueries || read_cache_bytes_ + rows->bytes > kMaxCachedBytes) {
    drop_read_cache();
  }
  read_cache_bytes_ += rows->bytes + key.size();
  read_cache_.emplace(key, rows);
  return rows;
}

LONG Database::run_retrying(const char* begin_sql, bool writing, const std::function<LONG()>& body) {
  const auto deadline = std::chrono::steady_clock::now() + kBusyBound;
  for (;;) {
    LONG result = run_cached(begin_sql);
    if (result == ERROR_SUCCESS) {
      depth_ = 1;
      writing_ = writing;
      if (!writing) prepare_read_cache();
      result = run_body(body);
      reading_cached_ = false;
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
  if (depth_ == 0) {
    // A held snapshot could not be upgraded safely; the reads after the write see it and all before it.
    end_held_read();
    return run_retrying("BEGIN IMMEDIATE", true, body);
  }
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
  // Another thread's snapshot is not this thread's: it ends, and that scope's next read begins anew.
  end_read_held_elsewhere();
  if (scope_depth > 0 && scoped_database == this) return read_held(body);
  return run_retrying("BEGIN", false, body);
}

LONG Database::read_held(const std::function<LONG()>& body) {
  if (!read_held_) {
    if (run_cached("BEGIN") != ERROR_SUCCESS) return run_retrying("BEGIN", false, body);
    read_held_ = true;
    read_holder_ = std::this_thread::get_id();
    prepare_read_cache();
    held_read_cached_ = reading_cached_;
  }
  depth_ = 1;
  reading_cached_ = held_read_cached_;
  const LONG result = run_body(body);
  reading_cached_ = false;
  depth_ = 0;
  // A busy database is waited for as outside a scope; a transaction an error ended is not held any more.
  if (result == ERROR_BUSY || sqlite3_get_autocommit(connection_)) end_held_read();
  return result == ERROR_BUSY ? run_retrying("BEGIN", false, body) : result;
}

void Database::end_held_read() {
  if (!read_held_) return;
  // Nothing was written: ending the transaction either way only releases its snapshot.
  if (!sqlite3_get_autocommit(connection_)) run_cached("COMMIT");
  if (!sqlite3_get_autocommit(connection_)) run_cached("ROLLBACK");
  read_held_ = false;
  held_read_cached_ = false;
  read_holder_ = std::thread::id();
}

void Database::end_read_held_elsewhere() {
  if (read_held_ && read_holder_ != std::this_thread::get_id()) end_held_read();
}

bool Database::enter_read_scope() {
  if (scope_depth > 0 && scoped_database != this) return false;
  scoped_database = this;
  ++scope_depth;
  return true;
}

void Database::leave_read_scope() {
  if (--scope_depth > 0) return;
  scoped_database = nullptr;
  std::lock_guard lock(mutex_);
  if (read_held_ && read_holder_ == std::this_thread::get_id()) end_held_read();
}

}  // namespace winplat::registry
