// A character put together from its rig: one object per part, each turning about the point the
// rig gives it, all standing on the figure's origin (the feet), ready for the unit clips.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace keg {

class SceneObject;
struct AnimatorController;

// `art` is the folder of the parts' pictures, "units/NormalViking"; the rig is data/rigs/<id>.json.
// Level looks other than `level`'s are left out. Null, with the reason logged, when the rig is
// missing or malformed.
SceneObject* BuildFigure(std::string_view id, std::string_view art, int level,
                         std::shared_ptr<const AnimatorController> controller, SceneObject* parent = nullptr);

}  // namespace keg
