/*
 * Stores orders across three tables: one row per order with its state, one row per cart line, and
 * a small key and number table for the book itself. Every write goes through File::Transaction,
 * whose callback returns false to give the write up, so an order never lands without its lines.
 * Reading goes the other way: Orders joins the two order tables and folds the rows back into
 * carts, and Find searches that result. State names are the link between enum and file, so
 * StateName, StateFromName and the schema's CHECK have to agree.
 */
#include "platform/order_book.h"

#include <sqlite3.h>

#include <fmt/format.h>
#include <fmt/std.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "platform/sqlite_file.h"

namespace keg {
namespace {

// UNIQUE on transaction_id is what makes Add fail for an id already kept. A new OrderState needs
// its word in the CHECK list too, and IF NOT EXISTS leaves the tables of an existing book as they
// are, old CHECK included.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS book (
  key TEXT PRIMARY KEY,
  value INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS orders (
  id INTEGER PRIMARY KEY,
  transaction_id TEXT NOT NULL UNIQUE,
  state TEXT NOT NULL CHECK (state IN ('pending', 'deferred', 'confirmed'))
);
CREATE TABLE IF NOT EXISTS order_items (
  order_id INTEGER NOT NULL REFERENCES orders (id),
  position INTEGER NOT NULL,
  product_id TEXT NOT NULL,
  non_consumable INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  PRIMARY KEY (order_id, position)
) WITHOUT ROWID;
)sql";

// The book's own numbers: when the file was made, which names its ids apart from those of an
// earlier file on the same device, and the number of the next id.
constexpr std::string_view kMadeKey = "made";
constexpr std::string_view kNextKey = "next_order";

std::string_view StateName(OrderState state) {
  switch (state) {
    case OrderState::Pending:
      return "pending";
    case OrderState::Deferred:
      return "deferred";
    case OrderState::Confirmed:
      return "confirmed";
  }
  return "pending";
}

// Any word other than the two tested reads as Pending, so a state added to StateName alone would
// come back as Pending.
OrderState StateFromName(std::string_view name) {
  if (name == "deferred") return OrderState::Deferred;
  if (name == "confirmed") return OrderState::Confirmed;
  return OrderState::Pending;
}

using Query = SqliteQuery;

}  // namespace

struct OrderBook::File {
  SqliteDb db;
  std::filesystem::path path;
  int64_t made = 0;

  sqlite3* get() const { return db.get(); }

  // Runs `write` inside one transaction: all of it lands, or none.
  bool Transaction(const std::function<bool()>& write) {
    return SqliteTransaction(get(), "Billing", path, write);
  }

  std::optional<int64_t> Number(std::string_view key) const {
    Query read(get(), "SELECT value FROM book WHERE key = ?1");
    if (!read.Bind(1, key).Row()) return std::nullopt;
    return read.Int(0);
  }
  bool SetNumber(std::string_view key, int64_t value) {
    // ?2 stands in both the insert and the update, so one bound value serves a new key and an
    // existing one.
    Query write(get(),
                "INSERT INTO book (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2");
    return write.Bind(1, key).Bind(2, value).Run();
  }
};

std::unique_ptr<OrderBook> OrderBook::Open(const std::filesystem::path& file, std::string& error) {
  SqliteDb db = OpenSqliteFile(
      file, "Billing", kSchema, [](sqlite3*) { return SQLITE_OK; }, error);
  if (!db) return nullptr;
  auto store = std::make_unique<File>();
  store->db = std::move(db);
  store->path = file;
  // Written once and then read back at each later opening, so the ids of one file keep the same
  // middle part.
  std::optional<int64_t> made = store->Number(kMadeKey);
  if (!made) {
    made = GameWallClock().UtcNowTicks();
    if (!store->Transaction([&] { return store->SetNumber(kMadeKey, *made); })) {
      error = fmt::format("cannot write {}: {}", file, sqlite3_errmsg(store->get()));
      return nullptr;
    }
  }
  store->made = *made;
  return std::unique_ptr<OrderBook>(new OrderBook(std::move(store)));
}

OrderBook::OrderBook(std::unique_ptr<File> file) : _file(std::move(file)) {}
OrderBook::~OrderBook() = default;

std::string OrderBook::NewTransactionId() {
  int64_t number = 0;
  // Reading and raising the number share one transaction, so an id is handed out only after its
  // successor is stored. An id that no order ends up using is skipped, not given again.
  bool taken = _file->Transaction([&] {
    number = _file->Number(kNextKey).value_or(1);
    return _file->SetNumber(kNextKey, number + 1);
  });
  if (!taken) return {};
  // With made at 255 and number at 7 this gives "TEST-FF-0007"; from 10000 on the number simply
  // grows wider.
  return fmt::format("TEST-{:X}-{:04}", _file->made, number);
}

bool OrderBook::Add(const Order& order) {
  sqlite3* db = _file->get();
  return _file->Transaction([&] {
    Query insert(db, "INSERT INTO orders (transaction_id, state) VALUES (?1, ?2)");
    if (!insert.Bind(1, order.transactionId).Bind(2, StateName(order.state)).Run()) return false;
    // The row id just given to the order ties its lines to it, so it is read before anything else
    // is inserted.
    int64_t row = sqlite3_last_insert_rowid(db);
    Query item(db,
               "INSERT INTO order_items (order_id, position, product_id, non_consumable, quantity) "
               "VALUES (?1, ?2, ?3, ?4, ?5)");
    for (size_t i = 0; i < order.cart.items.size(); ++i) {
      const CartItem& line = order.cart.items[i];
      bool nonConsumable = line.product.definition.type == ProductType::NonConsumable;
      item.Bind(1, row).Bind(2, static_cast<int64_t>(i)).Bind(3, line.product.definition.id);
      item.Bind(4, int64_t{nonConsumable}).Bind(5, int64_t{line.quantity});
      if (!item.Run()) return false;
      // One prepared statement serves all lines; it has to be reset before the next round can bind
      // and run it again.
      item.Reset();
    }
    return true;
  });
}

bool OrderBook::Move(std::string_view transactionId, OrderState from, OrderState to) {
  bool moved = false;
  bool written = _file->Transaction([&] {
    // The old state is part of the condition, so a repeated move does nothing: asking for pending
    // to confirmed on an order already confirmed matches no row, and Move returns false.
    Query update(_file->get(), "UPDATE orders SET state = ?3 WHERE transaction_id = ?1 AND state = ?2");
    if (!update.Bind(1, transactionId).Bind(2, StateName(from)).Bind(3, StateName(to)).Run()) return false;
    moved = update.changes() == 1;
    return true;
  });
  // Both are needed: the row may have matched and the transaction still have failed to land.
  return written && moved;
}

std::vector<Order> OrderBook::Orders() const {
  std::vector<Order> orders;
  Query rows(_file->get(),
             "SELECT o.transaction_id, o.state, i.product_id, i.non_consumable, i.quantity "
             "FROM orders o JOIN order_items i ON i.order_id = o.id ORDER BY o.id, i.position");
  while (rows.Row()) {
    std::string id = rows.String(0);
    // Rows of one order arrive next to each other, so a change of id starts a new order. Two lines
    // of A and one of B give A on the first row, a second item for A, then B.
    if (orders.empty() || orders.back().transactionId != id) {
      orders.push_back({id, {}, StateFromName(rows.String(1))});
    }
    CartItem item;
    item.product.definition.id = rows.String(2);
    item.product.definition.type = rows.Int(3) ? ProductType::NonConsumable : ProductType::Consumable;
    item.quantity = static_cast<int>(rows.Int(4));
    orders.back().cart.items.push_back(std::move(item));
  }
  return orders;
}

std::optional<Order> OrderBook::Find(std::string_view transactionId) const {
  for (Order& order : Orders()) {
    if (order.transactionId == transactionId) return std::move(order);
  }
  return std::nullopt;
}

}  // namespace keg
