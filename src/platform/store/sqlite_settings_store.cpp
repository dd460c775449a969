#include "platform/store/sqlite_settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include <date/date.h>
#include <fmt/format.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// STRICT keeps every value exactly as bound: without it, the text "123" would come back a number.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kErase = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool Exists(const fs::path& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// SQLite says "cannot open" both for a file that can never be a database (a directory, a file we
// may not touch) and for passing trouble (out of descriptors); only the first justifies a move.
bool CannotBeADatabase(const fs::path& file) {
  struct stat info;
  if (::stat(file.c_str(), &info) != 0) return false;
  // A read-only file system is passing trouble too: the file is fine where it is.
  return !S_ISREG(info.st_mode) || (::access(file.c_str(), R_OK | W_OK) != 0 && errno != EROFS);
}

// Whether the file (or its -wal) may hold values: anything but "absent" or "empty" counts, a file
// that cannot even be looked at included.
bool MayHoldValues(const fs::path& file) {
  for (const char* suffix : {"", "-wal"}) {
    struct stat info;
    if (::stat((file.string() + suffix).c_str(), &info) != 0) {
      if (errno != ENOENT) return true;
    } else if (info.st_size > 0 || !S_ISREG(info.st_mode)) {
      return true;
    }
  }
  return false;
}

using Rows = std::map<std::string, StoredValue, std::less<>>;

void Apply(Rows& rows, const std::map<std::string, std::optional<StoredValue>, std::less<>>& changes) {
  for (const auto& [key, value] : changes) {
    if (value) {
      rows.insert_or_assign(key, *value);
    } else if (auto it = rows.find(key); it != rows.end()) {
      rows.erase(it);
    }
  }
}

std::string ErrorText(sqlite3* db, int rc) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Runs a statement to its end; the message is taken before the reset, which may change it.
int Run(sqlite3_stmt* statement, std::string* error = nullptr) {
  int rc = sqlite3_step(statement);
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(sqlite3_db_handle(statement));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc;
}

int Exec(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

int Prepare(sqlite3* db, const char* sql, unsigned flags, Statement& out) {
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &statement, nullptr);
  out.reset(statement);
  return rc;
}

int QueryInt(sqlite3* db, const char* sql, std::int64_t& value) {
  Statement statement;
  int rc = Prepare(db, sql, 0, statement);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  if (rc == SQLITE_ROW) {
    value = sqlite3_column_int64(statement.get(), 0);
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first column of the first row, or empty text when there is no row.
int QueryText(sqlite3* db, const char* sql, std::string& value) {
  Statement statement;
  int rc = Prepare(db, sql, 0, statement);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement.get());
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    value = text ? text : "";
    return SQLITE_OK;
  }
  value.clear();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

int ReadRows(sqlite3* db, std::map<std::string, StoredValue, std::less<>>& rows, int& skipped) {
  Statement select;
  int rc = Prepare(db, kSelectAll, 0, select);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key = ColumnText(select.get(), 0);
    switch (sqlite3_column_type(select.get(), 1)) {
      case SQLITE_INTEGER:
        rows.insert_or_assign(std::move(key),
                              StoredValue(std::int64_t{sqlite3_column_int64(select.get(), 1)}));
        break;
      case SQLITE_TEXT:
        rows.insert_or_assign(std::move(key), StoredValue(ColumnText(select.get(), 1)));
        break;
      default:
        ++skipped;
        break;
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Configure(sqlite3* db, std::int64_t applicationId) {
  int rc = Exec(db, "PRAGMA journal_mode=WAL");
  if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return rc;
  // One transaction, so a crash cannot leave a file with our id but without our table.
  rc = Exec(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && applicationId == 0) {
    rc = Exec(db, fmt::format("PRAGMA application_id={}", SqliteSettingsStore::kApplicationId));
  }
  if (rc == SQLITE_OK) rc = Exec(db, kCreateTable);
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return rc;
}

// The moved copy keeps its -wal and -shm under the same new stem, so it can still be opened and
// inspected as it was; left behind, a stale -wal would be replayed onto the fresh file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const std::string stem = file.string() + ".corrupt-" + date::format("%Y%m%dT%H%M%SZ", now);
  std::string target = stem;
  for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-shm"); ++n) {
    target = fmt::format("{}-{}", stem, n);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string from = file.string() + suffix;
    if (Exists(from) && std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
      error = fmt::format("cannot rename {}: {}", from, std::strerror(errno));
      return std::nullopt;
    }
  }
  return fs::path(target);
}

}  // namespace

// One open database and the statements every write reuses.
struct SqliteSettingsStore::Connection {
  sqlite3* db = nullptr;
  Statement begin, commit, rollback, upsert, erase;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  int PrepareStatements() {
    constexpr unsigned kPersistent = SQLITE_PREPARE_PERSISTENT;
    int rc = SQLITE_OK;
    if ((rc = Prepare(db, "BEGIN IMMEDIATE", kPersistent, begin)) == SQLITE_OK &&
        (rc = Prepare(db, "COMMIT", kPersistent, commit)) == SQLITE_OK &&
        (rc = Prepare(db, "ROLLBACK", kPersistent, rollback)) == SQLITE_OK &&
        (rc = Prepare(db, kUpsert, kPersistent, upsert)) == SQLITE_OK) {
      rc = Prepare(db, kErase, kPersistent, erase);
    }
    return rc;
  }
};

SqliteSettingsStore::Connection::~Connection() {
  // Every statement must be gone before the close, or SQLite keeps the file open.
  begin.reset();
  commit.reset();
  rollback.reset();
  upsert.reset();
  erase.reset();
  sqlite3_close(db);
}

// The outcome of connecting to the file: ready, unsound (move it aside) or unavailable for now.
struct SqliteSettingsStore::Attempt {
  enum class Result { Ready, Unsound, Unavailable };
  Result result = Result::Unavailable;
  std::string reason;
  std::unique_ptr<Connection> connection;
  // What the file holds; read even when it cannot be written, so a full disk does not hide it.
  std::map<std::string, StoredValue, std::less<>> rows;
  bool rowsRead = false;
  int skipped = 0;
  // Set when an unsound file was moved aside: what we knew of it is no longer on disk.
  std::string unsoundReason;
  fs::path movedTo;
  // Set when an unsound file could not be moved aside: it is unreadable for good, and the next
  // move that works keeps it whole.
  bool unsoundKept = false;

  // Nothing read, for a reason that may pass.
  bool Unreadable() const { return result == Result::Unavailable && !rowsRead && !unsoundKept; }
};

SqliteSettingsStore::SqliteSettingsStore(fs::path file, Log& log, const SqliteStoreOptions& options)
    : file_(std::move(file)), log_(log), options_(options) {}

SqliteSettingsStore::~SqliteSettingsStore() {
  // What the last frame wrote, and a last chance for values a full disk held back (the warning
  // has already been given).
  if (!pending_.empty()) Flush();
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const fs::path& file, Log& log,
                                                               const SqliteStoreOptions& options) {
  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file, log, options));
  Attempt attempt = store->ConnectAtOpen();
  if (!store->leftAlone_) store->Adopt(std::move(attempt), true);
  return store;
}

SqliteSettingsStore::Attempt SqliteSettingsStore::ConnectAtOpen() {
  Attempt attempt = ConnectOrReplace();
  // A file with nothing in it has nothing to lose: the run goes on and writes it once it can.
  if (!attempt.Unreadable() || !MayHoldValues(file_)) return attempt;

  log_.Warning(fmt::format("settings database {} cannot be read ({}); trying again for {:g} s",
                           file_.string(), attempt.reason, options_.readRetrySeconds));
  using SteadyClock = std::chrono::steady_clock;
  const auto deadline =
      SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                               std::chrono::duration<double>(std::max(0.0, options_.readRetrySeconds)));
  while (attempt.Unreadable() && SteadyClock::now() < deadline) {
    std::this_thread::sleep_for(
        std::min<SteadyClock::duration>(std::chrono::milliseconds(100), deadline - SteadyClock::now()));
    attempt = ConnectOrReplace();
  }
  if (!attempt.Unreadable()) {
    log_.Info(fmt::format("settings database {} read after trying again", file_.string()));
    return attempt;
  }
  LeaveAlone(fmt::format(
      "settings database {} could not be read ({}); progress of this run is not being saved because the file "
      "could not be read, and the file is left as it is",
      file_.string(), attempt.reason));
  return attempt;
}

void SqliteSettingsStore::LeaveAlone(std::string_view why) {
  leftAlone_ = true;
  persisting_ = false;
  warnedNotSaving_ = true;
  pending_.clear();
  if (connection_) {
    // The file stays exactly as found, -wal included.
    sqlite3_db_config(connection_->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    connection_.reset();
  }
  log_.Warning(why);
}

SqliteSettingsStore::Attempt SqliteSettingsStore::Connect(const fs::path& file) const {
  using Result = Attempt::Result;
  Attempt attempt;
  auto fail = [&](Result result, std::string reason) {
    attempt.result = result;
    attempt.reason = std::move(reason);
    return std::move(attempt);
  };
  auto classify = [&](int rc) {
    if (IsDamage(rc)) return Result::Unsound;
    if ((rc & 0xff) == SQLITE_CANTOPEN && CannotBeADatabase(file)) return Result::Unsound;
    return Result::Unavailable;
  };

  std::error_code ec;
  if (file.has_parent_path()) {
    const mode_t oldMask = ::umask(077);
    fs::create_directories(file.parent_path(), ec);
    ::umask(oldMask);
  }
  if (ec)
    return fail(Result::Unavailable,
                fmt::format("cannot create {}: {}", file.parent_path().string(), ec.message()));
  // The file holds the player's name and progress, so only its owner may read it. SQLite would
  // create it 0644 less the umask, and it gives its -wal and -shm the main file's
  // mode, so a new file is made here first, empty (a valid empty database), at 0600. An existing
  // file keeps its mode.
  if (const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      fd >= 0) {
    ::close(fd);
  }

  auto connection = std::make_unique<Connection>();
  int rc = sqlite3_open_v2(file.c_str(), &connection->db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3* db = connection->db;
  if (rc != SQLITE_OK) return fail(classify(rc), ErrorText(db, rc));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, options_.busyTimeoutMs);
  // A crafted file could carry triggers on our table; keep them from calling functions with effects.
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Closing would fold the -wal into the main file and delete it; a file judged unsound must be
  // moved aside as it was found, so that only happens once it has been accepted.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The first read is where a file of garbage shows itself.
  std::int64_t applicationId = 0;
  if ((rc = QueryInt(db, "PRAGMA application_id", applicationId)) != SQLITE_OK)
    return fail(classify(rc), ErrorText(db, rc));
  std::string verdict;
  if ((rc = QueryText(db, "PRAGMA quick_check", verdict)) != SQLITE_OK)
    return fail(classify(rc), ErrorText(db, rc));
  if (verdict != "ok") return fail(Result::Unsound, "integrity check: " + verdict);
  if (applicationId != 0 && applicationId != kApplicationId) {
    return fail(Result::Unsound, fmt::format("it belongs to another application (id {:#x})", applicationId));
  }
  // A database without our mark is adopted only while it holds nothing but our table (or nothing):
  // another program's tables are never altered.
  std::int64_t foreignObjects = 0;
  if ((rc = QueryInt(db,
                     "SELECT count(*) FROM sqlite_schema WHERE name <> 'settings' AND tbl_name <> 'settings'"
                     " AND name NOT LIKE 'sqlite_%'",
                     foreignObjects)) != SQLITE_OK) {
    return fail(classify(rc), ErrorText(db, rc));
  }
  if (foreignObjects > 0) {
    return fail(Result::Unsound,
                fmt::format("it holds {} tables or other objects of another program", foreignObjects));
  }

  // Our table must be usable before anything is written, so that a file judged unsound is moved
  // aside exactly as it was found.
  std::string existing;
  if ((rc = QueryText(db, "SELECT type FROM sqlite_schema WHERE name = 'settings'", existing)) != SQLITE_OK) {
    return fail(classify(rc), ErrorText(db, rc));
  }
  if (!existing.empty() && existing != "table")
    return fail(Result::Unsound, "its settings object is a " + existing);
  auto layoutFailure = [&](int code) {
    // A plain error while preparing means a table of our name with another layout.
    return fail((code & 0xff) == SQLITE_ERROR ? Result::Unsound : classify(code), ErrorText(db, code));
  };
  if (!existing.empty() && (rc = connection->PrepareStatements()) != SQLITE_OK) return layoutFailure(rc);

  if ((rc = Configure(db, applicationId)) != SQLITE_OK) {
    const Result result = classify(rc);
    std::string reason = ErrorText(db, rc);
    if (result == Result::Unavailable)
      attempt.rowsRead = ReadRows(db, attempt.rows, attempt.skipped) == SQLITE_OK;
    return fail(result, std::move(reason));
  }
  if (existing.empty() && (rc = connection->PrepareStatements()) != SQLITE_OK) return layoutFailure(rc);
  if ((rc = ReadRows(db, attempt.rows, attempt.skipped)) != SQLITE_OK)
    return fail(classify(rc), ErrorText(db, rc));
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  attempt.rowsRead = true;
  attempt.result = Result::Ready;
  attempt.connection = std::move(connection);
  return attempt;
}

SqliteSettingsStore::Attempt SqliteSettingsStore::ConnectOrReplace() {
  Attempt attempt = Connect(file_);
  if (attempt.result != Attempt::Result::Unsound) return attempt;

  std::string unsoundReason = std::move(attempt.reason);
  attempt = Attempt{};  // closes the file before it is renamed
  std::string moveError;
  std::optional<fs::path> movedTo = MoveAside(file_, moveError);
  if (!movedTo) {
    attempt.reason =
        fmt::format("it is unsound ({}) and could not be moved aside ({})", unsoundReason, moveError);
    attempt.unsoundKept = true;
    return attempt;
  }
  attempt = Connect(file_);
  // A brand-new file that is still unsound means the medium, not the file, is at fault.
  if (attempt.result == Attempt::Result::Unsound) attempt.result = Attempt::Result::Unavailable;
  attempt.unsoundReason = std::move(unsoundReason);
  attempt.movedTo = std::move(*movedTo);
  return attempt;
}

void SqliteSettingsStore::Adopt(Attempt attempt, bool atOpen) {
  const bool replaced = !attempt.movedTo.empty();
  if (replaced) {
    // The fresh file knows nothing: everything we hold has to be written to it.
    for (const auto& [key, value] : cache_) pending_.insert_or_assign(key, value);
    onDisk_.clear();
  } else if (attempt.rowsRead) {
    if (!atOpen) {
      // A commit whose answer was lost may have landed; anything else was written by someone
      // else, or was there all along unread, and is not ours to overwrite.
      Rows withPending = onDisk_;
      Apply(withPending, pending_);
      if (attempt.rows != onDisk_ && attempt.rows != withPending) {
        if (attempt.connection)
          sqlite3_db_config(attempt.connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        LeaveAlone(fmt::format(
            "settings database {} holds values this run never read; progress of this run is not being "
            "saved, and the file is left as it is",
            file_.string()));
        return;
      }
    }
    onDisk_ = attempt.rows;
    Rows rows = std::move(attempt.rows);
    Apply(rows, pending_);
    cache_ = std::move(rows);
  }
  if (attempt.skipped > 0) {
    log_.Warning(fmt::format(
        "settings database {} holds {} values that are neither numbers nor text; they are ignored",
        file_.string(), attempt.skipped));
  }
  connection_ = std::move(attempt.connection);

  if (replaced && connection_) {
    log_.Warning(
        fmt::format("settings database {} was unsound ({}); moved it to {} and started with fresh settings",
                    file_.string(), attempt.unsoundReason, attempt.movedTo.string()));
  } else if (replaced) {
    persisting_ = false;
    warnedNotSaving_ = true;
    log_.Warning(
        fmt::format("settings database {} was unsound ({}); moved it to {}, but a fresh one cannot be "
                    "written ({}); progress is "
                    "not being saved",
                    file_.string(), attempt.unsoundReason, attempt.movedTo.string(), attempt.reason));
  } else if (!connection_) {
    NoteNotSaving(attempt.reason);
  }
}

void SqliteSettingsStore::NoteNotSaving(std::string_view reason) {
  persisting_ = false;
  if (warnedNotSaving_) return;
  warnedNotSaving_ = true;
  log_.Warning(fmt::format("settings cannot be written to {} ({}); progress is not being saved until it can",
                           file_.string(), reason));
}

void SqliteSettingsStore::Write(std::string_view key, std::optional<StoredValue> value) {
  auto it = cache_.find(key);
  const bool unchanged = value ? (it != cache_.end() && it->second == *value) : it == cache_.end();
  // Re-writing what is already on disk would cost a sync for nothing.
  if (unchanged && pending_.empty()) return;
  if (!unchanged) {
    if (value) {
      cache_.insert_or_assign(std::string(key), *value);
    } else {
      cache_.erase(it);
    }
    if (!leftAlone_) pending_.insert_or_assign(std::string(key), std::move(value));
  }
  if (leftAlone_) return;
  if (inFrame_) {
    wroteInFrame_ = true;
  } else {
    Flush();
  }
}

void SqliteSettingsStore::BeginFrame() {
  inFrame_ = true;
}

void SqliteSettingsStore::EndFrame() {
  inFrame_ = false;
  // A frame that wrote nothing retries nothing: a full disk is tried again on the next change.
  if (!wroteInFrame_) return;
  wroteInFrame_ = false;
  Flush();
}

bool SqliteSettingsStore::Flush() {
  if (leftAlone_) return false;
  if (!connection_) {
    Adopt(ConnectOrReplace(), false);
    if (!connection_) return false;
  }
  Connection& connection = *connection_;
  std::string error;
  int rc = Run(connection.begin.get(), &error);
  for (auto it = pending_.begin(); rc == SQLITE_DONE && it != pending_.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* statement = value ? connection.upsert.get() : connection.erase.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value) {
      if (const auto* number = std::get_if<std::int64_t>(&*value)) {
        sqlite3_bind_int64(statement, 2, *number);
      } else {
        const auto& text = std::get<std::string>(*value);
        sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    rc = Run(statement, &error);
  }
  if (rc == SQLITE_DONE) rc = Run(connection.commit.get(), &error);
  if (rc != SQLITE_DONE) {
    if (!sqlite3_get_autocommit(connection.db)) Run(connection.rollback.get());
    // Damage found while writing: the file is closed as it is, and the next write's reconnect
    // moves it aside.
    if (IsDamage(rc)) {
      sqlite3_db_config(connection.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      connection_.reset();
    }
    NoteNotSaving(error);
    return false;
  }
  Apply(onDisk_, pending_);
  pending_.clear();
  if (!persisting_) {
    persisting_ = true;
    warnedNotSaving_ = false;
    log_.Info(fmt::format("settings are being saved to {} again", file_.string()));
  }
  return true;
}

int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) {
  auto it = cache_.find(key);
  // Text where a number is asked for reads as the default, as it always has; the next write of
  // the key replaces it, so the player hears of it once.
  if (it != cache_.end() && std::holds_alternative<std::string>(it->second) &&
      !textReadAsNumber_.contains(key)) {
    textReadAsNumber_.emplace(key);
    log_.Warning(
        fmt::format("settings: \"{}\" holds text where a number belongs; it reads as {} and the next "
                    "change replaces it",
                    key, defaultValue));
  }
  return IntOr(it == cache_.end() ? nullptr : &it->second, defaultValue);
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
  Write(key, StoredValue(std::int64_t{value}));
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
  auto it = cache_.find(key);
  return StringOr(it == cache_.end() ? nullptr : &it->second, defaultValue);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  Write(key, StoredValue(std::string(value)));
}

bool SqliteSettingsStore::HasKey(std::string_view key) {
  return cache_.find(key) != cache_.end();
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  Write(key, std::nullopt);
}

std::vector<StoredEntry> SqliteSettingsStore::Entries() {
  std::vector<StoredEntry> entries;
  entries.reserve(cache_.size());
  for (const auto& [key, value] : cache_) entries.push_back({key, value});
  return entries;
}

}  // namespace platform
