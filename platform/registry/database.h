#pragma once
// The machine's database: one SQLite connection per process and machine root. The registry keeps its
// keys and values in it, and the spooler its printers (printer data is registry data). Every write is a
// durable transaction; several processes may write at once.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/wintypes.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace winplat::registry {

// The Win32 result for an SQLite result code: a damaged file answers ERROR_BADDB or
// ERROR_REGISTRY_CORRUPT, a database still locked after the busy bound ERROR_BUSY.
WINPLAT_VISIBLE LONG win32_from_sqlite(int code);

class WINPLAT_VISIBLE Database {
  // The rows of one query as a read transaction answered them.
  struct ReadRows;

 public:
  // A prepared statement from the connection's cache, reset when it goes out of scope.
  // Parameters count from 1, columns from 0. A statement that failed to prepare binds nothing,
  // yields no rows and reports the failure in result().
  class WINPLAT_VISIBLE Statement {
   public:
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view utf8_text);
    Statement& bind_blob(int index, std::span<const BYTE> data);

    // Steps once: true while rows come; afterwards result() tells whether the statement succeeded.
    bool next();
    // Runs a statement that yields no rows.
    LONG run();
    LONG result() const { return result_; }

    std::int64_t integer(int column) const;
    bool is_null(int column) const;
    std::string text(int column) const;
    std::vector<BYTE> blob(int column) const;

   private:
    friend class Database;
    Statement(sqlite3_stmt* statement, LONG result, Database* cache, std::string key = {})
        : statement_(statement), result_(result), cache_(cache), key_(std::move(key)) {}
    // Adds a bound value to the cache key.
    void key_part(int index, char kind, const void* bytes, std::size_t size);
    // The value of the current row's column from the read cache; null outside it.
    sqlite3_value* cached_value(int column) const;

    sqlite3_stmt* statement_;
    LONG result_;
    // Set for a query inside a read transaction: its rows come from the database's read cache.
    Database* cache_;
    std::string key_;  // the SQL text and the bound values
    std::shared_ptr<const ReadRows> rows_;
    std::size_t row_ = 0;  // the current row of rows_, counted from 1
  };

  // Opens an existing database file with synchronous=FULL, foreign keys and a bounded busy wait, and never
  // writes to it. The file must be in WAL mode, as create() leaves it: a missing file answers ERROR_BADDB,
  // a file of other bytes ERROR_BADDB or ERROR_REGISTRY_CORRUPT (an empty one or one cut short to a byte
  // reads as a new database, which is in no mode yet).
  static LONG open(const std::filesystem::path& file, std::unique_ptr<Database>* out);
  // Makes the database file when it is missing: a new database in WAL mode with what `set_up` writes in
  // one transaction, built under a name of its own and linked to `file` only when complete, so that
  // other processes find either no file or a whole one. Creators take turns; one that finds the file
  // there leaves it as it is and answers ERROR_SUCCESS. The log of a deleted database is removed first,
  // so that none of it is replayed into the new one.
  static LONG create(const std::filesystem::path& file, const std::function<LONG(Database&)>& set_up);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs `body` as one transaction that commits when it answers ERROR_SUCCESS and rolls back
  // otherwise. Writes begin IMMEDIATE, so concurrent writers wait for each other instead of failing;
  // a database that stays busy is retried within a bound. Called inside another transaction of this
  // connection, read() joins it and write() nests as a savepoint of an outer write (a write inside a
  // read answers ERROR_INVALID_FUNCTION: its snapshot could not be upgraded safely). A read transaction
  // answers a query it asked before from memory while no connection has committed since.
  LONG write(const std::function<LONG()>& body);
  LONG read(const std::function<LONG()>& body);

  // A read scope of the calling thread (see read_scope.h): until the matching leave, the thread's reads
  // share one read transaction that stays open between them, one snapshot and one lock for the lot. A
  // write, a checkpoint, another thread's use of the connection, or a read that fails with ERROR_BUSY ends
  // that transaction first; the next read begins another. Scopes nest; enter answers false (and the scope
  // has no effect, and needs no leave) while the thread has one open on another database.
  bool enter_read_scope();
  void leave_read_scope();

  // Only inside read() or write(). The SQL text is the cache key.
  Statement statement(const std::string& sql);
  LONG exec(const char* sql);
  std::int64_t last_insert_id() const;
  int changes() const;

  // Moves committed transactions from the write-ahead log into the database file. Outside a
  // transaction only; inside one it has nothing to do yet.
  LONG checkpoint();

  // Inside a read transaction that uses the read cache: a number that stays the same exactly as long as
  // the cached answers stay valid, so that a caller may keep answers it derived from them; none
  // elsewhere.
  std::optional<std::uint64_t> read_cache_epoch() const;

  // A count that differs whenever the database changed since the last answer: commits of other
  // connections (SQLite's data_version, as of the current transaction's snapshot or, outside one, now)
  // and this connection's own commits. Readers keep derived data while it stays the same.
  LONG change_count(std::uint64_t* count);

 private:
  explicit Database(sqlite3* connection) : connection_(connection) {}
  // Connects to an existing file with the settings of every connection.
  static LONG connect(const std::filesystem::path& file, std::unique_ptr<Database>* out);
  // Builds the database create() links into place; closed when this returns.
  static LONG build(const std::filesystem::path& file, const std::function<LONG(Database&)>& set_up);
  // Runs a journal_mode pragma and gives the mode it answers.
  LONG journal_mode(const std::string& pragma, std::string* mode);
  LONG run_retrying(const char* begin_sql, bool writing, const std::function<LONG()>& body);
  // A read of the thread whose scope is open: inside the held transaction, begun when none is.
  LONG read_held(const std::function<LONG()>& body);
  // Ends the held read transaction, or only when another thread holds it.
  void end_held_read();
  void end_read_held_elsewhere();
  // Runs a statement that yields no rows from the statement cache (prepared once).
  LONG run_cached(const char* sql);
  // SQLite's data_version: as of the current transaction's snapshot, or outside one, now.
  LONG data_version(std::int64_t* version);
  // At the start of a read transaction: drops the read cache when the database changed since it was
  // filled, and lets this transaction's queries use it when that could be told.
  void prepare_read_cache();
  void drop_read_cache();
  // The rows of a query (the statement with its values bound) from the read cache, or stepped to its
  // end and kept there when it succeeded.
  std::shared_ptr<const ReadRows> read_rows(const std::string& key, sqlite3_stmt* statement);

  sqlite3* connection_;
  std::recursive_mutex mutex_;
  int depth_ = 0;         // open transaction levels of the thread holding mutex_
  bool writing_ = false;  // the outermost transaction is a write
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
  std::chrono::steady_clock::time_point lock_wait_started_;
  std::uint64_t own_commits_ = 0;
  // Query results of read transactions, valid while no connection committed since they were read (the
  // data_version and own_commits_ they were read at): the same query then answers the same rows.
  std::unordered_map<std::string, std::shared_ptr<const ReadRows>> read_cache_;
  std::size_t read_cache_bytes_ = 0;
  std::uint64_t read_cache_epoch_ = 0;  // raised whenever the read cache is dropped
  std::int64_t read_cache_version_ = -1;
  std::uint64_t read_cache_commits_ = 0;
  bool reading_cached_ = false;  // the current read transaction uses the read cache
  // The read transaction a read scope keeps open between its reads, and the thread whose scope it is.
  bool read_held_ = false;
  bool held_read_cached_ = false;  // the held transaction uses the read cache
  std::thread::id read_holder_;
};

}  // namespace winplat::registry
