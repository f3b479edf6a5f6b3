/*
 * Keeps the published probes in one process-wide list: AddProbe appends under a fresh id, the
 * handle it returns erases that id on Reset or destruction, and ReadProbe searches by name.
 */
#include "engine/core/probes.h"

#include <vector>

namespace keg {
namespace {

struct Probe {
  int id;
  std::string name;
  std::function<ProbeValue()> read;
};

struct Registry {
  std::vector<Probe> probes;  // oldest first
  int nextId = 1;
};

Registry& Probes() {
  static Registry registry;
  return registry;
}

}  // namespace

ProbeHandle& ProbeHandle::operator=(ProbeHandle&& other) noexcept {
  if (this != &other) {
    Reset();
    _id = other._id;
    // Zero marks the source as empty, so its destructor removes nothing.
    other._id = 0;
  }
  return *this;
}

void ProbeHandle::Reset() {
  if (_id == 0) return;
  auto& probes = Probes().probes;
  std::erase_if(probes, [id = _id](const Probe& p) { return p.id == id; });
  _id = 0;
}

ProbeHandle AddProbe(std::string name, std::function<ProbeValue()> read) {
  Registry& registry = Probes();
  int id = registry.nextId++;
  registry.probes.push_back({id, std::move(name), std::move(read)});
  return ProbeHandle(id);
}

ProbeValue ReadProbe(std::string_view name) {
  const auto& probes = Probes().probes;
  // With two live probes named "wave" the later one answers; resetting it uncovers the earlier.
  for (auto it = probes.rbegin(); it != probes.rend(); ++it) {
    if (it->name == name) return it->read();
  }
  return std::monostate{};
}

}  // namespace keg
