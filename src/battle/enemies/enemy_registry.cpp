#include "battle/enemies/enemy_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>

#include "battle/enemies/enemy.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// Small against the crowd radii, so that a search reads little beyond its circle.
constexpr float kCellSize = 0.5f;
// An enemy far off the field (thrown, or authored so) must not make the grid huge: past this many
// cells a side, the outermost cells take everything beyond them.
constexpr int kMostCellsAcross = 128;

// The cell of a position in cells from the origin, kept to the grid (and a NaN to its first cell).
int CellAt(float cells, int count) {
  if (!(cells >= 1)) return 0;
  if (cells >= static_cast<float>(count)) return count - 1;
  return static_cast<int>(cells);
}

int CellsAcross(float span) {
  const float cells = span / kCellSize;
  // Written so that a NaN span gets one cell.
  if (!(cells < kMostCellsAcross - 1)) return std::isnan(cells) ? 1 : kMostCellsAcross;
  return static_cast<int>(cells) + 1;
}

// The live enemies by cell of a grid over the ground they cover, as they stood when it was made:
// remade each frame and whenever the list changes.
struct Index {
  Vec2 origin{0, 0};
  int columns = 0;
  int rows = 0;
  std::vector<int> cellStart;  // for each cell, where its enemies start in `byCell`; one more at the end
  std::vector<const Enemy*> byCell;  // cell by cell, each in the list's order
  std::vector<int> cellOf;           // each listed enemy's cell, as the grid was made
  std::vector<const Enemy*> found;
  int64_t frame = -1;
  uint64_t builtVersion = 0;
  uint64_t version = 1;  // moves on with every change of the list
  float drift = 0;       // the longest step since it was made

  int Column(float x) const { return CellAt((x - origin.x) / kCellSize, columns); }
  int Row(float y) const { return CellAt((y - origin.y) / kCellSize, rows); }

  void Build(const std::vector<Ref<Enemy>>& alive) {
    Vec2 low{0, 0}, high{0, 0};
    for (size_t i = 0; i < alive.size(); ++i) {
      Vec2 at(alive[i]->object().position());
      low = i == 0 ? at : glm::min(low, at);
      high = i == 0 ? at : glm::max(high, at);
    }
    origin = low;
    columns = CellsAcross(high.x - low.x);
    rows = CellsAcross(high.y - low.y);
    cellStart.assign(static_cast<size_t>(columns * rows) + 1, 0);
    cellOf.clear();
    for (const Ref<Enemy>& enemy : alive) {
      Vec2 at(enemy->object().position());
      cellOf.push_back(Row(at.y) * columns + Column(at.x));
      ++cellStart[static_cast<size_t>(cellOf.back()) + 1];
    }
    for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
    byCell.assign(alive.size(), nullptr);
    std::vector<int> next(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < alive.size(); ++i)
      byCell[static_cast<size_t>(next[static_cast<size_t>(cellOf[i])]++)] = alive[i].get();
  }
};

Index& TheIndex() {
  static Index index;
  return index;
}

void Changed() {
  ++TheIndex().version;
}

}  // namespace

std::vector<Ref<Enemy>>& EnemyRegistry::List() {
  static std::vector<Ref<Enemy>> list;
  return list;
}

void EnemyRegistry::Register(Enemy* enemy) {
  if (!enemy) return;
  auto& list = List();
  EraseDead(list);
  if (std::find(list.begin(), list.end(), enemy) == list.end()) list.emplace_back(enemy);
  Changed();
}

void EnemyRegistry::Unregister(Enemy* enemy) {
  if (!enemy) return;
  auto& list = List();
  if (std::erase_if(list, [enemy](const Ref<Enemy>& entry) { return !entry || entry.get() == enemy; }) > 0)
    Changed();
}

const std::vector<Ref<Enemy>>& EnemyRegistry::Alive() {
  auto& list = List();
  const size_t before = list.size();
  EraseDead(list);
  if (list.size() != before) Changed();
  return list;
}

int EnemyRegistry::AliveCount() {
  return static_cast<int>(Alive().size());
}

std::vector<Ref<Enemy>> EnemyRegistry::GetAliveSnapshot() {
  return Alive();
}

void EnemyRegistry::ClearAll() {
  List().clear();
  Changed();
}

void EnemyRegistry::DamageAll(int dmg, Unit* attacker) {
  if (dmg <= 0) return;
  for (const Ref<Enemy>& enemy : GetAliveSnapshot())
    if (enemy) enemy->TakeDamage(dmg, attacker);
}

const std::vector<const Enemy*>& EnemyRegistry::Near(Vec2 point, float radius) {
  // An enemy leaves the list as it dies or goes, which changes the version: a list that has not
  // changed since the index was made holds no dead entry.
  Index& index = TheIndex();
  const int64_t frame = World::Current().clock().frameCount;
  if (index.frame != frame || index.builtVersion != index.version) Alive();
  const std::vector<Ref<Enemy>>& alive = List();
  if (index.frame != frame || index.builtVersion != index.version) {
    index.Build(alive);
    index.frame = frame;
    index.builtVersion = index.version;
    index.drift = 0;
  }
  index.found.clear();
  if (alive.empty()) return index.found;
  // Enemies past the grid's edge share its edge cells, so a search past the edge reads those.
  const float reach = std::max(radius, 0.0f) + index.drift;
  const int right = index.Column(point.x + reach), top = index.Row(point.y + reach);
  for (int row = index.Row(point.y - reach); row <= top; ++row) {
    const int first = row * index.columns;
    const int from = index.cellStart[static_cast<size_t>(first + index.Column(point.x - reach))];
    const int to = index.cellStart[static_cast<size_t>(first + right) + 1];
    index.found.insert(index.found.end(), index.byCell.begin() + from, index.byCell.begin() + to);
  }
  return index.found;
}

void EnemyRegistry::NoteStep(float distance) {
  Index& index = TheIndex();
  index.drift = std::max(index.drift, distance);
}

}  // namespace keg
