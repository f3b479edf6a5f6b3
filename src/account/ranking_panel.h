// The lobby's ranking panel and its rows. Opening or refreshing it uploads the player's name and
// best wave, loads the top of the board or the players around this one, and shows a row per
// entry, best wave first. With useLocalTestRankingWhenPlayFabFails on, three sample rows stand in
// whenever there is nothing real to show.
//
// The top list is numbered from 1. The list around the player keeps its place on the board: it is
// numbered upward from the highest place the backend gave it, so a player in 500th place is not
// shown among the first fifty.
#pragma once

#include <string>
#include <vector>

#include "account/best_wave_ranking.h"
#include "engine/scene/component.h"

namespace keg {

class Button;
class Label;
class SceneObject;
class Template;

class RankingRowUI : public Component {
 public:
  Ref<Label> rankText;
  Ref<Label> nameText;
  Ref<Label> bestWaveText;
  std::string rankFormat = "{0}";
  std::string bestWaveFormat = "Wave {0}";

  // A missing entry clears the row.
  void Set(const RankingEntryData* data);
  void Clear();
};

class RankingPanelUI : public Component {
 public:
  Ref<SceneObject> root;  // its own object when left empty
  Ref<Button> openButton;
  Ref<Button> closeButton;
  Ref<Button> refreshButton;
  Ref<Button> aroundMeButton;
  Ref<SceneObject> contentRoot;
  // Its root carries a RankingRowUI.
  const Template* rowPrefab = nullptr;
  int maxResults = 50;
  Ref<Label> titleText;
  Ref<Label> statusText;
  Ref<Label> myBestWaveText;
  std::string title = "랭킹";
  std::string loadingText = "랭킹 불러오는 중...";
  std::string emptyText = "랭킹 데이터가 없습니다.";
  std::string failedText = "랭킹을 불러오지 못했습니다.";
  std::string myBestWaveFormat = "내 최고 웨이브: {0}";
  bool useLocalTestRankingWhenPlayFabFails = true;

  void Open();
  void Close();
  void RefreshTopRanking();
  void RefreshAroundMe();

  const std::vector<Ref<RankingRowUI>>& spawnedRows() const { return _spawnedRows; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh(bool aroundMe);
  void UploadLocalPlayer(bool logged);
  void OnListLoaded(std::vector<RankingEntryData> entries, bool aroundMe);
  void OnLoadFailed(const std::string& error);
  void CreateLocalTestRows();
  void CreateRow(const RankingEntryData& entry);
  void ClearRows();
  void SetStatus(const std::string& message);
  void RefreshMyBestWaveText();
  void LogReferenceCheck() const;

  std::vector<Ref<RankingRowUI>> _spawnedRows;
};

}  // namespace keg
