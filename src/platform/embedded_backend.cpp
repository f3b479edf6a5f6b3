/*
 * Answers backend calls from a local SQLite file. A call first passes Refusal, then has its
 * arguments checked, then runs its SQL at once; its answer waits in _answers until Poll or Flush
 * delivers it. LoginWithCustomId sets _player on delivery, and the calls that need a login use
 * that row to find the player's data. Writes run inside Store::Transaction, so a call with several
 * entries stores all of them or none.
 */
#include "platform/embedded_backend.h"

#include <sqlite3.h>

#include <algorithm>
#include <random>

#include <fmt/format.h>
#include <fmt/std.h>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "platform/sqlite_file.h"

namespace keg {
namespace {

constexpr int kMaxCustomIdLength = 100;
constexpr int kInvalidParamsCode = 1000;
constexpr int kAccountNotFoundCode = 1001;

// IF NOT EXISTS leaves a table that is already there as it is, so a column changed here does not
// reach an existing file. `reached` is a growing order number, not a clock time. The board index
// follows the order of kBoardOrder, so a page can be read without sorting the whole statistic.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  custom_id TEXT NOT NULL UNIQUE,
  player_id TEXT NOT NULL UNIQUE,
  display_name TEXT
);
CREATE TABLE IF NOT EXISTS user_data (
  player INTEGER NOT NULL REFERENCES players (id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player, key)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS statistics (
  player INTEGER NOT NULL REFERENCES players (id),
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  reached INTEGER NOT NULL,
  PRIMARY KEY (player, name)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS board ON statistics (name, value DESC, reached);
)sql";

// Places on a board: the higher value first; of equal values, the one reached first.
constexpr const char* kBoardOrder = "ORDER BY s.value DESC, s.reached ASC";

using Query = SqliteQuery;

// Shapes a bad-argument error like a service answer: `details` maps the field to its list of
// problems, here with a single entry.
BackendError InvalidParams(std::string_view call, std::string field, std::string problem) {
  BackendError error = ClientError(call, backend_error::kInvalidParams, "Invalid input parameters");
  error.code = 400;
  error.status = "BadRequest";
  error.errorCode = kInvalidParamsCode;
  error.details[std::move(field)].push_back(std::move(problem));
  return error;
}

// sqlite3_errmsg describes the connection's latest failure, so build this error before using `db`
// for anything else.
BackendError StoreFailure(std::string_view call, sqlite3* db) {
  BackendError error =
      ClientError(call, backend_error::kServiceUnavailable,
                  fmt::format("the backend's file could not be used: {}", sqlite3_errmsg(db)));
  error.code = 500;
  error.status = "InternalServerError";
  return error;
}

// Player ids look random but come from the row number through a bijective mix, so that they are
// unique and the same on every run that makes players in the same order.
std::string PlayerIdFor(int64_t row) {
  // Each step can be undone: a xor with a right shift, and a multiplication by an odd number
  // modulo 2^64. Two rows therefore never share an id. With other constants, a new id could equal
  // one already stored and break the UNIQUE rule on player_id.
  auto z = static_cast<uint64_t>(row) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // Padding with zeros keeps the id at 16 hex digits even when the mixed number is small.
  return fmt::format("{:016X}", z ^ (z >> 31));
}

// Tickets are never checked here, but they are secrets elsewhere: make them as unguessable.
std::string NewSessionTicket() {
  std::random_device random;
  std::string ticket;
  // Four draws of eight padded digits make a ticket of 32 hex digits.
  for (int i = 0; i < 4; ++i) ticket += fmt::format("{:08x}", random());
  return ticket;
}

// The rows of a board: bind the statistic, how many at most and from which place.
std::string BoardPageSql() {
  // The offset is also the place of the first row, counted from 0. The callers rely on this when
  // they number the rows they read.
  return fmt::format(
      "SELECT p.player_id, p.display_name, s.value FROM statistics s "
      "JOIN players p ON p.id = s.player WHERE s.name = ?1 {} LIMIT ?2 OFFSET ?3",
      kBoardOrder);
}

}  // namespace

// Defined here so that the header needs no SQLite types.
struct EmbeddedBackend::Store {
  SqliteDb db;
  std::filesystem::path file;

  sqlite3* get() const { return db.get(); }

  // Runs `write` inside one transaction: all of it lands, or none.
  bool Transaction(const std::function<bool()>& write) {
    return SqliteTransaction(get(), "Embedded backend", file, write);
  }
};

std::unique_ptr<EmbeddedBackend> EmbeddedBackend::Open(const std::filesystem::path& file,
                                                       const ServiceFaults& faults, std::string& error) {
  SqliteDb db = OpenSqliteFile(
      file, "Embedded backend", kSchema, [](sqlite3*) { return SQLITE_OK; }, error);
  // The caller gets null and finds the reason in `error`, which was handed to OpenSqliteFile.
  if (!db) return nullptr;
  auto store = std::make_unique<Store>();
  store->db = std::move(db);
  store->file = file;
  // The constructor is private, so std::make_unique cannot call it.
  return std::unique_ptr<EmbeddedBackend>(new EmbeddedBackend(std::move(store), faults));
}

// `faults` is kept by reference: it must outlive the backend, and a switch changed later affects
// the next call.
EmbeddedBackend::EmbeddedBackend(std::unique_ptr<Store> store, const ServiceFaults& faults)
    : _store(std::move(store)), _faults(faults) {}

// Must stay in this file: destroying the unique_ptr needs the complete Store, which the header
// only declares.
EmbeddedBackend::~EmbeddedBackend() = default;

// When this returns a task, the caller must return it at once and leave the store untouched. The
// fault comes first, so it also reaches logins and hides the not-signed-in error.
template <class T>
std::optional<Task<BackendResult<T>>> EmbeddedBackend::Refusal(std::string_view call, bool needsLogin) {
  if (auto faulted = FaultAnswer<T>(_faults.backend, call, _answers)) return faulted;
  if (needsLogin && !IsLoggedIn())
    return RefuseNow<T>(ClientError(call, backend_error::kNotLoggedIn, "no player is signed in"));
  return std::nullopt;
}

Task<BackendResult<LoginInfo>> EmbeddedBackend::LoginWithCustomId(std::string customId, bool createAccount) {
  constexpr std::string_view kCall = "LoginWithCustomID";
  if (auto refused = Refusal<LoginInfo>(kCall, false)) return std::move(*refused);
  if (customId.empty() || customId.size() > kMaxCustomIdLength)
    return AnswerLater<LoginInfo>(_answers, InvalidParams(kCall, "CustomId", "must be 1 to 100 characters"));

  sqlite3* db = _store->get();
  Query find(db, "SELECT id, player_id FROM players WHERE custom_id = ?1");
  find.Bind(1, customId);
  LoginInfo login;
  int64_t row = 0;
  // No row can mean an unknown id or a failed query. `failed()` has to be asked before an account
  // is made, or a read error would be taken for a new player.
  if (find.Row()) {
    row = find.Int(0);
    login.playerId = find.String(1);
  } else if (find.failed()) {
    return AnswerLater<LoginInfo>(_answers, StoreFailure(kCall, db));
  } else if (!createAccount) {
    BackendError error = ClientError(kCall, backend_error::kAccountNotFound, "User not found");
    error.code = 400;
    error.status = "BadRequest";
    error.errorCode = kAccountNotFoundCode;
    return AnswerLater<LoginInfo>(_answers, std::move(error));
  } else {
    bool made = _store->Transaction([&] {
      // The id is chosen here rather than by SQLite because player_id is derived from it and is
      // needed in the same INSERT. On an empty table MAX gives NULL, COALESCE turns that into 0,
      // and the first player gets row 1. Row 0 is thus never given out, which lets _player use 0
      // for nobody.
      Query next(db, "SELECT COALESCE(MAX(id), 0) + 1 FROM players");
      if (!next.Row()) return false;
      row = next.Int(0);
      login.playerId = PlayerIdFor(row);
      Query insert(db, "INSERT INTO players (id, custom_id, player_id) VALUES (?1, ?2, ?3)");
      return insert.Bind(1, row).Bind(2, customId).Bind(3, login.playerId).Run();
    });
    if (!made) return AnswerLater<LoginInfo>(_answers, StoreFailure(kCall, db));
    login.newlyCreated = true;
  }
  login.sessionTicket = NewSessionTicket();
  // Signed in only once the answer arrives, as with the hosted backend.
  TaskSource<BackendResult<LoginInfo>> source;
  // _player is set before the result, so whoever receives the login already finds IsLoggedIn()
  // true. Until delivery, calls still act for the previous player, or are refused when there was
  // none. The row is captured by value because this function has returned by then.
  _answers.Add([this, source, row, login = std::move(login)]() mutable {
    _player = row;
    source.SetResult(std::move(login));
  });
  return source.task();
}

Task<BackendResult<UserData>> EmbeddedBackend::GetUserData(std::vector<std::string> keys) {
  constexpr std::string_view kCall = "GetUserData";
  if (auto refused = Refusal<UserData>(kCall, true)) return std::move(*refused);
  sqlite3* db = _store->get();
  Query rows(db, "SELECT key, value FROM user_data WHERE player = ?1");
  rows.Bind(1, _player);
  UserData data;
  while (rows.Row()) {
    std::string key = rows.String(0);
    // An empty list of keys asks for everything. A requested key that is not stored is simply
    // absent from the answer, which is not an error.
    if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end())
      data.emplace(std::move(key), rows.String(1));
  }
  // The loop ends in the same way after the last row and after an error. Without this check, a
  // read that broke off would pass for a complete record.
  if (rows.failed()) return AnswerLater<UserData>(_answers, StoreFailure(kCall, db));
  return AnswerLater<UserData>(_answers, std::move(data));
}

Task<BackendResult<>> EmbeddedBackend::UpdateUserData(UserData data, UserDataPermission) {
  constexpr std::string_view kCall = "UpdateUserData";
  if (auto refused = Refusal<std::monostate>(kCall, true)) return std::move(*refused);
  // All keys are checked before the transaction starts, so a bad one is reported as a bad argument
  // and nothing is written.
  for (const auto& entry : data) {
    if (entry.first.empty())
      return AnswerLater<std::monostate>(_answers, InvalidParams(kCall, "Data", "a key is empty"));
  }
  sqlite3* db = _store->get();
  bool written = _store->Transaction([&] {
    Query upsert(db,
                 "INSERT INTO user_data (player, key, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (player, key) DO UPDATE SET value = ?3");
    for (const auto& [key, value] : data) {
      // Returning false gives up the whole transaction, including the entries already written in
      // this loop.
      if (!upsert.Bind(1, _player).Bind(2, key).Bind(3, value).Run()) return false;
      // SQLite refuses new bindings on a statement that has run until it is reset, so the next
      // entry depends on this.
      upsert.Reset();
    }
    return true;
  });
  if (!written) return AnswerLater<std::monostate>(_answers, StoreFailure(kCall, db));
  return AnswerLater<std::monostate>(_answers, std::monostate{});
}

Task<BackendResult<>> EmbeddedBackend::UpdatePlayerStatistics(std::vector<StatisticUpdate> statistics) {
  constexpr std::string_view kCall = "UpdatePlayerStatistics";
  if (auto refused = Refusal<std::monostate>(kCall, true)) return std::move(*refused);
  if (statistics.empty())
    return AnswerLater<std::monostate>(_answers, InvalidParams(kCall, "Statistics", "no statistic given"));
  for (const auto& statistic : statistics) {
    if (statistic.name.empty())
      return AnswerLater<std::monostate>(_answers, InvalidParams(kCall, "StatisticName", "is empty"));
  }
  sqlite3* db = _store->get();
  bool written = _store->Transaction([&] {
    for (const auto& statistic : statistics) {
      // A value only replaces a lower one; the moment it was first reached moves with it.
      Query upsert(
          db,
          "INSERT INTO statistics (player, name, value, reached) "
          "VALUES (?1, ?2, ?3, (SELECT COALESCE(MAX(reached), 0) + 1 FROM statistics)) "
          "ON CONFLICT (player, name) DO UPDATE SET value = excluded.value, reached = excluded.reached "
          "WHERE excluded.value > statistics.value");
      // A lower or equal value changes no row and still counts as success. With 50 stored, sending
      // 40 or 50 keeps both the value and its `reached`; sending 60 replaces both, and the new
      // `reached` is one above the highest in the table. A player who repeats an old best
      // therefore keeps the place held among equals.
      if (!upsert.Bind(1, _player).Bind(2, statistic.name).Bind(3, statistic.value).Run()) return false;
    }
    return true;
  });
  if (!written) return AnswerLater<std::monostate>(_answers, StoreFailure(kCall, db));
  return AnswerLater<std::monostate>(_answers, std::monostate{});
}

Task<BackendResult<std::string>> EmbeddedBackend::UpdateUserTitleDisplayName(std::string name) {
  constexpr std::string_view kCall = "UpdateUserTitleDisplayName";
  if (auto refused = Refusal<std::string>(kCall, true)) return std::move(*refused);
  // The length is counted after decoding, so a two-byte letter such as é counts as 1. Text that is
  // not valid UTF-8 gets length 0 and is turned down by the same range check.
  auto length = IsValidUtf8(name) ? static_cast<int>(DecodeUtf8(name).size()) : 0;
  if (length < kMinDisplayNameLength || length > kMaxDisplayNameLength) {
    return AnswerLater<std::string>(
        _answers, InvalidParams(kCall, "DisplayName",
                                fmt::format("must be {} to {} characters", kMinDisplayNameLength,
                                            kMaxDisplayNameLength)));
  }
  sqlite3* db = _store->get();
  bool written = _store->Transaction([&] {
    Query update(db, "UPDATE players SET display_name = ?2 WHERE id = ?1");
    return update.Bind(1, _player).Bind(2, name).Run();
  });
  if (!written) return AnswerLater<std::string>(_answers, StoreFailure(kCall, db));
  // The answer carries the stored name back. `name` may be moved only here, after the UPDATE has
  // used it.
  return AnswerLater<std::string>(_answers, std::move(name));
}

Task<BackendResult<Leaderboard>> EmbeddedBackend::GetLeaderboard(std::string statistic, int start,
                                                                 int maxResults, bool showDisplayName) {
  constexpr std::string_view kCall = "GetLeaderboard";
  if (auto refused = Refusal<Leaderboard>(kCall, true)) return std::move(*refused);
  if (statistic.empty())
    return AnswerLater<Leaderboard>(_answers, InvalidParams(kCall, "StatisticName", "is empty"));
  if (start < 0)
    return AnswerLater<Leaderboard>(_answers, InvalidParams(kCall, "StartPosition", "must be 0 or more"));
  if (maxResults < 1 || maxResults > kMaxLeaderboardResults)
    return AnswerLater<Leaderboard>(_answers, InvalidParams(kCall, "MaxResultsCount", "must be 1 to 100"));

  sqlite3* db = _store->get();
  Query rows(db, BoardPageSql());
  rows.Bind(1, statistic).Bind(2, maxResults).Bind(3, start);
  Leaderboard board;
  while (rows.Row()) {
    // board.size() is read before the row is added, so with start 20 the first row gets place 20
    // and the second 21. A hidden name and a player without a name both come out as nullopt.
    board.push_back({rows.String(0), showDisplayName ? rows.Text(1) : std::nullopt,
                     static_cast<int>(rows.Int(2)), start + static_cast<int>(board.size())});
  }
  if (rows.failed()) return AnswerLater<Leaderboard>(_answers, StoreFailure(kCall, db));
  return AnswerLater<Leaderboard>(_answers, std::move(board));
}

Task<BackendResult<Leaderboard>> EmbeddedBackend::GetLeaderboardAroundPlayer(std::string statistic,
                                                                             int maxResults,
                                                                             bool showDisplayName) {
  constexpr std::string_view kCall = "GetLeaderboardAroundPlayer";
  if (auto refused = Refusal<Leaderboard>(kCall, true)) return std::move(*refused);
  if (statistic.empty())
    return AnswerLater<Leaderboard>(_answers, InvalidParams(kCall, "StatisticName", "is empty"));
  if (maxResults < 1 || maxResults > kMaxLeaderboardResults)
    return AnswerLater<Leaderboard>(_answers, InvalidParams(kCall, "MaxResultsCount", "must be 1 to 100"));

  sqlite3* db = _store->get();
  auto failed = [&] { return AnswerLater<Leaderboard>(_answers, StoreFailure(kCall, db)); };
  Query count(db, "SELECT COUNT(*) FROM statistics WHERE name = ?1");
  count.Bind(1, statistic);
  // COUNT(*) yields a row even for an empty board, so a missing row here can only be a failure.
  if (!count.Row()) return failed();
  int64_t onBoard = count.Int(0);
  // The player's place: how many are ahead. Without a value, the player comes after everyone.
  Query place(db,
              "SELECT COUNT(*) FROM statistics s, statistics me "
              "WHERE me.player = ?1 AND me.name = ?2 AND s.name = ?2 AND "
              "(s.value > me.value OR (s.value = me.value AND s.reached < me.reached))");
  // The condition in this query must agree with kBoardOrder, or the place would not match the
  // listed rows. With values 90, 70 and 70 reached at 5, 2 and 4, the last one has two ahead and
  // gets place 2, counted from 0.
  place.Bind(1, _player).Bind(2, statistic);
  // The place query counts 0 both for the leader and for a player without a value, as it then has
  // no `me` row to compare with. This query tells the two apart.
  Query mine(db, "SELECT 1 FROM statistics WHERE player = ?1 AND name = ?2");
  mine.Bind(1, _player).Bind(2, statistic);
  if (!place.Row()) return failed();
  bool ranked = mine.Row();
  if (mine.failed()) return failed();
  int64_t at = ranked ? place.Int(0) : onBoard;
  // An unranked player counts as one extra row at the end. With 10 on the board and maxResults 5,
  // a player at place 9 gets first = min(7, 5) = 5, so places 5 to 9. An unranked player has place
  // 10 of 11, so first = min(8, 6) = 6. A player at place 1 gets min(-1, 5), which is raised to 0.
  int64_t total = ranked ? onBoard : onBoard + 1;
  // A window of maxResults places that holds the player, as centred as the board's ends allow.
  int64_t first = std::max<int64_t>(0, std::min<int64_t>(at - maxResults / 2, total - maxResults));

  Query rows(db, BoardPageSql());
  rows.Bind(1, statistic).Bind(2, maxResults).Bind(3, first);
  Leaderboard board;
  while (rows.Row()) {
    board.push_back({rows.String(0), showDisplayName ? rows.Text(1) : std::nullopt,
                     static_cast<int>(rows.Int(2)),
                     static_cast<int>(first) + static_cast<int>(board.size())});
  }
  if (rows.failed()) return failed();
  // The window was computed with the extra row included, so at most maxResults - 1 rows were read
  // and adding the player keeps the limit. In the example with 10 on the board, rows 6 to 9 are
  // followed by the player at 10.
  if (!ranked) {
    Query me(db, "SELECT player_id, display_name FROM players WHERE id = ?1");
    me.Bind(1, _player);
    if (!me.Row()) return failed();
    board.push_back(
        {me.String(0), showDisplayName ? me.Text(1) : std::nullopt, 0, static_cast<int>(onBoard)});
  }
  return AnswerLater<Leaderboard>(_answers, std::move(board));
}

// Has to be called regularly: queued answers arrive only through here or Flush, and a login takes
// effect only when its answer does.
void EmbeddedBackend::Poll() {
  _answers.DeliverDue();
}

bool EmbeddedBackend::Flush(std::chrono::milliseconds) {
  // Every write has landed in the file when it was asked for; only the answers wait.
  _answers.DeliverAll();
  return true;
}

std::filesystem::path EmbeddedBackendFile(const std::filesystem::path& dataFolder) {
  return dataFolder / "backend.db";
}

}  // namespace keg
