// OrderBook: the stand-in store's orders, in a SQLite file. Each write is one transaction, made
// before the store tells anyone about it, so that whatever the game was told survives a crash.
// Only orders that were paid for are kept: pending, deferred and confirmed ones. The products of
// an order come back with their definitions only; the store adds what its listing says of them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/billing.h"

namespace keg {

class OrderBook {
 public:
  // Opens or creates the book; a damaged file is moved aside and a new one started, with a
  // warning. Null, with the reason in `error`, when no file can be used there.
  static std::unique_ptr<OrderBook> Open(const std::filesystem::path& file, std::string& error);
  ~OrderBook();
  OrderBook(const OrderBook&) = delete;
  OrderBook& operator=(const OrderBook&) = delete;

  // An id no order of this file has had: "TEST-<when the file was made>-<number>". Empty when
  // the file cannot be written.
  std::string NewTransactionId();
  // False when the file refused it, or an order with this id is already kept.
  bool Add(const Order& order);
  // Moves an order from one state to another; false when it is not in `from` or the write failed.
  bool Move(std::string_view transactionId, OrderState from, OrderState to);
  // Every kept order, oldest first.
  std::vector<Order> Orders() const;
  std::optional<Order> Find(std::string_view transactionId) const;

 private:
  struct File;
  explicit OrderBook(std::unique_ptr<File> file);
  std::unique_ptr<File> _file;
};

}  // namespace keg
