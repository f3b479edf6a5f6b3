// Every file under assets/data at once: whatever a string in them names (a unit, an enemy, a
// template, a picture, a sound) exists, every text has its glyphs in the baked atlas, and every
// wave of every stage, the tutorial's too, sends enemies in a short spawn window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "battle/battle_data.h"
#include "engine/core/asset_files.h"
#include "engine/core/text.h"
#include "engine/render/animation/animation_clip.h"
#include "engine/render/animation/animator_controller.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/scene/template.h"
#include "engine/widgets/canvas.h"
#include "scenes/battle/enemy_templates.h"
#include "scenes/battle/unit_templates.h"

namespace keg {
namespace {

// The longest a wave may take to send its last enemy: the fight waits for it to land.
constexpr float kLongestSpawnWindow = 2.5f;
// A name of a picture, a sound or a template: "units/archer/icon", "sfx/click".
const std::regex kAssetName("[a-z]+/[A-Za-z0-9_/]+");
const std::set<std::string> kSoundFolders = {"sfx", "music"};
const std::set<std::string> kUnitIdKeys = {"unitId", "resultUnitId", "forcedUnitId", "spinPoolUnitIds",
                                           "unlockedSpinPoolUnitIds"};

struct Named {
  std::string where;  // file and key
  std::string key;
  std::string value;
};

void Collect(const nlohmann::json& node, const std::string& where, const std::string& key,
             std::vector<Named>& out) {
  if (node.is_object()) {
    for (const auto& [name, child] : node.items()) Collect(child, where + "." + name, name, out);
  } else if (node.is_array()) {
    for (const auto& child : node) Collect(child, where, key, out);
  } else if (node.is_string()) {
    out.push_back({where, key, node.get<std::string>()});
  }
}

// Every string in every data file, with the key it stands under.
std::vector<Named> ShippedStrings() {
  std::vector<Named> strings;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(AssetPath("data"))) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const auto json = nlohmann::json::parse(in, nullptr, false);
    const std::string file = std::filesystem::relative(entry.path(), AssetRoot()).string();
    EXPECT_FALSE(json.is_discarded()) << file;
    Collect(json, file, "", strings);
  }
  return strings;
}

bool IsTemplateKey(const std::string& key) {
  return key == "prefab" || key.ends_with("Prefab");
}

class ShippedData : public ::testing::Test {
 protected:
  void SetUp() override {
    auto read = LoadBattleData();
    ASSERT_TRUE(read) << read.error;
    data = *read;
    sheet = SpriteSheet::LoadFolder(AssetRoot() + "/art");
    SpriteSheet::SetCurrent(sheet.get());
    clips.LoadFolder(AssetRoot() + "/data/animations");
    for (const auto& entry : std::filesystem::directory_iterator(AssetPath("data/animators")))
      animators[entry.path().stem().string()] =
          std::make_shared<const AnimatorController>(AnimatorController::Load(entry.path().string(), clips));
    std::string error;
    units = BattleTemplates::Build(data.units, animators["unit"], error);
    ASSERT_TRUE(units) << error;
    enemies = EnemyTemplates::Build(data.enemies, animators["enemy"], error);
    ASSERT_TRUE(enemies) << error;
  }
  void TearDown() override {
    enemies.reset();
    units.reset();
    SpriteSheet::SetCurrent(nullptr);
    UnitDatabase::SetLoaded(nullptr);
  }

  BattleData data;
  std::unique_ptr<SpriteSheet> sheet;
  AnimationLibrary clips;
  std::map<std::string, std::shared_ptr<const AnimatorController>> animators;
  std::unique_ptr<BattleTemplates> units;
  std::unique_ptr<EnemyTemplates> enemies;
};

TEST_F(ShippedData, EveryUnitTemplatePictureAndSoundItNamesExists) {
  int pictures = 0, templates = 0, unitIds = 0;
  for (const Named& named : ShippedStrings()) {
    SCOPED_TRACE(named.where + " = " + named.value);
    if (kUnitIdKeys.contains(named.key)) {
      ++unitIds;
      EXPECT_TRUE(data.units->GetById(named.value)) << "no such unit";
      continue;
    }
    if (IsTemplateKey(named.key) && !named.value.empty()) {
      // A bare name is an enemy id; an effect template may also be a picture of the same name.
      const bool bare = named.value.find('/') == std::string::npos;
      const std::string name = bare ? EnemyTemplates::EnemyTemplateName(named.value) : named.value;
      ++templates;
      EXPECT_TRUE(TemplateLibrary::Find(name) || (!bare && SpriteExists(name))) << "no such template";
      continue;
    }
    if (!std::regex_match(named.value, kAssetName)) continue;
    const std::string folder = named.value.substr(0, named.value.find('/'));
    if (kSoundFolders.contains(folder)) {
      EXPECT_TRUE(AssetExists("audio/" + named.value + ".ogg")) << "no such sound";
      continue;
    }
    ++pictures;
    EXPECT_TRUE(SpriteExists(named.value)) << "no such picture";
  }
  // The walk must have reached the files it checks.
  EXPECT_GT(pictures, 100);
  EXPECT_GT(templates, 100);
  EXPECT_GT(unitIds, 20);
}

TEST_F(ShippedData, EveryRigPartHasItsPicture) {
  for (const auto& entry : std::filesystem::directory_iterator(AssetPath("data/rigs"))) {
    const std::string id = entry.path().stem().string();
    const std::string kind = data.units->GetById(id) ? "units" : "enemies";
    std::ifstream in(entry.path());
    const nlohmann::json rig = nlohmann::json::parse(in);
    for (const auto& part : rig["parts"]) {
      const std::string picture = kind + "/" + id + "/" + part["name"].get<std::string>();
      EXPECT_TRUE(SpriteExists(picture)) << entry.path().filename() << ": " << picture;
    }
  }
}

TEST(ShippedTexts, EveryCharacterIsInTheBakedAtlas) {
  std::string error;
  std::unique_ptr<GlyphAtlas> atlas = LoadGlyphAtlas(AssetPath("fonts"), &error);
  ASSERT_TRUE(atlas) << error;
  std::set<char32_t> absent;
  for (const Named& named : ShippedStrings())
    for (char32_t c : DecodeUtf8(named.value))
      if (!IsWhiteSpace(c) && !atlas->Contains(c) && absent.insert(c).second)
        ADD_FAILURE() << named.where << ": U+" << std::hex << static_cast<uint32_t>(c) << " is not baked";
}

TEST_F(ShippedData, EveryWaveOfEveryStageSendsEnemiesInAShortWindow) {
  ASSERT_FALSE(data.stages->stages.empty());
  for (const auto& [id, stage] : data.stages->stages) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(stage->waveStage);
    const WaveStageProfile& waves = *stage->waveStage;
    ASSERT_TRUE(waves.runtimeProfile);
    const WaveRuntimeProfile& runtime = *waves.runtimeProfile;
    for (int wave = 1; wave <= waves.maxWave; ++wave) {
      const auto* list = waves.GetEnemiesForWave(wave);
      ASSERT_NE(list, nullptr) << "wave " << wave;
      int weight = 0;
      for (const auto& enemy : *list) {
        weight += std::max(0, enemy.weight);
        EXPECT_TRUE(data.enemies->Find(enemy.prefab)) << "wave " << wave << ": " << enemy.prefab;
      }
      EXPECT_GT(weight, 0) << "wave " << wave;
    }
    const float window = runtime.baseSpawnDuration + runtime.addDurationPerWave * float(waves.maxWave - 1);
    EXPECT_LE(window, kLongestSpawnWindow) << "the last wave's spawn window";
    if (!waves.bossPrefab.empty()) EXPECT_LE(waves.bossSpawnDelay, kLongestSpawnWindow);
    for (const auto& mid : waves.midBossEntries) EXPECT_LE(mid.spawnDelay, kLongestSpawnWindow);
  }
}

}  // namespace
}  // namespace keg
