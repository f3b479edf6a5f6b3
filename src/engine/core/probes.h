// Probes: named values the game publishes for the tools that watch it, such as scripted play's
// `state` line ("wave", "gold", ...). A tool reads a value only when it asks, so a probe costs
// nothing in a normal run.
//
//   ProbeHandle wave = AddProbe("wave", [this] { return ProbeValue(int64_t(_wave)); });
//   ReadProbe("wave");   // the newest live probe of that name, or nothing
//
// A probe lives as long as its handle; a component keeps the handle as a member, so the value
// disappears with the component that knows it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace keg {

// std::monostate reads as null.
using ProbeValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

class ProbeHandle {
 public:
  ProbeHandle() = default;
  explicit ProbeHandle(int id) : _id(id) {}
  ~ProbeHandle() { Reset(); }
  ProbeHandle(ProbeHandle&& other) noexcept : _id(other._id) { other._id = 0; }
  ProbeHandle& operator=(ProbeHandle&& other) noexcept;
  ProbeHandle(const ProbeHandle&) = delete;
  ProbeHandle& operator=(const ProbeHandle&) = delete;

  void Reset();
  explicit operator bool() const { return _id != 0; }

 private:
  int _id = 0;
};

[[nodiscard]] ProbeHandle AddProbe(std::string name, std::function<ProbeValue()> read);
// Nothing (monostate) when no live probe has that name.
ProbeValue ReadProbe(std::string_view name);

}  // namespace keg
