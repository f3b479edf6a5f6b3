/*
 * Loads the authored tutorial and turns its records, which hold names, into steps that hold scene
 * references. BuildTutorialSteps gives each record its own StepResolver, which keeps the first
 * error while the rest of the names are still tried. That error then decides whether the step is
 * kept, left out or ends the build.
 */
#include "run/tutorial/tutorial_script.h"

#include "engine/core/asset_files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

// Resolves one step's names; the first that fails is reported.
class StepResolver {
 public:
  StepResolver(const FindSceneObject& find, int index) : _find(find), _index(index) {}

  const std::string& error() const { return _error; }

  Ref<SceneObject> Object(const std::string& name, std::string_view field) {
    // An empty name means the field is unused: it gives an empty reference and no error.
    if (name.empty()) return {};
    SceneObject* found = _find(name);
    if (!found) Fail(field, name, "no such object");
    return Ref<SceneObject>(found);
  }

  template <class T>
  Ref<T> Component(const std::string& name, std::string_view field, std::string_view what) {
    Ref<SceneObject> object = Object(name, field);
    // Object has already recorded a missing object, so this adds no second reason.
    if (!object) return {};
    T* component = object->GetComponent<T>();
    if (!component) Fail(field, name, std::string("it has no ") + std::string(what));
    return Ref<T>(component);
  }

 private:
  void Fail(std::string_view field, const std::string& name, std::string_view why) {
    if (_error.empty()) _error = Format("step {0}: {1} \"{2}\": {3}", _index, field, name, why);
  }

  // Held by reference, so the finder must outlive the resolver.
  const FindSceneObject& _find;
  int _index;
  std::string _error;
};

}  // namespace

ReadResult<TutorialScript> TutorialScript::Load() {
  return LoadAssetRecord<TutorialScript>("data/tutorial.json");
}

std::string BuildTutorialSteps(const std::vector<TutorialStepRecord>& records, const FindSceneObject& find,
                               std::vector<TutorialController::Step>& steps) {
  steps.clear();
  for (size_t i = 0; i < records.size(); ++i) {
    const TutorialStepRecord& r = records[i];
    StepResolver resolve(find, static_cast<int>(i));
    TutorialController::Step step;
    // Copies only the StepValues base that record and step share; the names are resolved below.
    static_cast<TutorialController::StepValues&>(step) = r;
    step.allowedButton = resolve.Component<Button>(r.allowedButton, "allowedButton", "button");
    step.fingerStartTarget =
        resolve.Component<RectTransform>(r.fingerStartTarget, "fingerStartTarget", "rectangle");
    step.fingerEndTarget =
        resolve.Component<RectTransform>(r.fingerEndTarget, "fingerEndTarget", "rectangle");
    for (const std::string& name : r.blockButtons)
      step.blockButtons.push_back(resolve.Component<Button>(name, "blockButtons", "button"));
    for (const std::string& name : r.activateObjects)
      step.activateObjects.push_back(resolve.Object(name, "activateObjects"));
    if (!resolve.error().empty() && r.optional) {
      LogInfo("[Tutorial] optional " + resolve.error() + ": left out");
      // Later steps move down: if record 1 of three is left out, record 2 becomes steps[1], while
      // an error in it still says step 2.
      continue;
    }
    // The steps built before the failing one stay in the output.
    if (!resolve.error().empty()) return resolve.error();
    steps.push_back(std::move(step));
  }
  return {};
}

}  // namespace keg
