// A character figure from its rig, data/rigs/<id>.json: one child per part, in drawing order, each
// placed at its joint and drawing its picture art/<folder>/<part> so that the joint pixel lands on
// the part's origin. Clips move the parts about their joints.
//
//   {"parts": [{"name": "body", "pivot": [128, 208]}, ...]}   pivots in pixels of the 256 canvas
//
// The figure's own origin is the character's feet (canvas 128, 232).
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/records.h"

namespace keg {

class SceneObject;

struct RigPart {
  std::string name;
  std::vector<float> pivot;
};
BOOST_DESCRIBE_STRUCT(RigPart, (), (name, pivot))

struct Rig {
  std::vector<RigPart> parts;
};
BOOST_DESCRIBE_STRUCT(Rig, (), (parts))

ReadResult<Rig> LoadRig(std::string_view file);

// Parts named in `skip` are left out. Sorting orders start at `firstOrder` and rise by one.
void BuildRigFigure(SceneObject& figure, const Rig& rig, std::string_view spriteFolder,
                    const std::vector<std::string>& skip = {}, int firstOrder = 0);

}  // namespace keg
