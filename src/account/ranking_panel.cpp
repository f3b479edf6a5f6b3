/*
 * Fills one list view from button presses and the ranking service's answers. Both kinds of refresh
 * run through Refresh, which empties the list, checks its references, uploads the player's values
 * and requests entries; the answer arrives later in OnListLoaded or OnLoadFailed. _spawnedRows
 * records the rows this panel made, so ClearRows destroys those and leaves other children of
 * contentRoot alone. Each path that adds rows clears the old ones first, so a late answer does not
 * stack its rows under earlier ones.
 */
#include "account/ranking_panel.h"

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"

namespace keg {
namespace {

constexpr std::string_view kFallbackName = "Player";
constexpr std::string_view kNull = "NULL";
constexpr std::string_view kSampleStatus = "테스트 랭킹 표시 중";

// A missing object reads as "NULL", which lets LogReferenceCheck build its text without testing
// each reference.
std::string NameOf(const SceneObject* object) {
  return object ? object->name() : std::string(kNull);
}

// The save record's best wave, 0 without a store or a record.
int StoredBestWave() {
  return SaveManager::I ? SaveManager::I->GetBestWave() : 0;
}

}  // namespace

void RankingRowUI::Set(const RankingEntryData* data) {
  if (!data) {
    Clear();
    return;
  }
  if (rankText) rankText->SetText(Format(rankFormat, data->rank));
  // Trimming only decides whether the name is blank; a name that is not blank is shown as it came,
  // spaces included.
  if (nameText)
    nameText->SetText(Trim(data->playerName).empty() ? std::string(kFallbackName) : data->playerName);
  if (bestWaveText) bestWaveText->SetText(Format(bestWaveFormat, data->bestWave));
}

void RankingRowUI::Clear() {
  if (rankText) rankText->SetText("");
  if (nameText) nameText->SetText("");
  if (bestWaveText) bestWaveText->SetText("");
}

void RankingPanelUI::Awake() {
  // Has to come first: the last line of this method uses root without a check.
  if (!root) root = Ref<SceneObject>(&object());
  if (titleText) titleText->SetText(title);
  if (openButton) openButton->onClick.AddListener(*this, &RankingPanelUI::Open);
  if (closeButton) closeButton->onClick.AddListener(*this, &RankingPanelUI::Close);
  if (refreshButton) refreshButton->onClick.AddListener(*this, &RankingPanelUI::RefreshTopRanking);
  if (aroundMeButton) aroundMeButton->onClick.AddListener(*this, &RankingPanelUI::RefreshAroundMe);
  LogReferenceCheck();
  root->SetActive(false);
}

// Mirrors Awake. A listener added there needs its removal here, or a button that outlives the
// panel keeps its link to it.
void RankingPanelUI::OnDestroy() {
  if (openButton) openButton->onClick.RemoveListener(*this, &RankingPanelUI::Open);
  if (closeButton) closeButton->onClick.RemoveListener(*this, &RankingPanelUI::Close);
  if (refreshButton) refreshButton->onClick.RemoveListener(*this, &RankingPanelUI::RefreshTopRanking);
  if (aroundMeButton) aroundMeButton->onClick.RemoveListener(*this, &RankingPanelUI::RefreshAroundMe);
}

void RankingPanelUI::LogReferenceCheck() const {
  const SceneObject* service =
      PlayFabBestWaveRankingService::I ? &PlayFabBestWaveRankingService::I->object() : nullptr;
  const SceneObject* store = SaveManager::I ? &SaveManager::I->object() : nullptr;
  LogInfo("[RankingPanelUI] Reference Check\nroot=" + NameOf(root.get()) + "\ncontentRoot=" +
          NameOf(contentRoot.get()) + "\nrowPrefab=" + (rowPrefab ? rowPrefab->name() : std::string(kNull)) +
          "\nservice=" + NameOf(service) + "\nsaveManager=" + NameOf(store));
}

void RankingPanelUI::Open() {
  LogInfo("[RankingPanelUI] Open called");
  if (root) root->SetActive(true);
  RefreshMyBestWaveText();
  RefreshTopRanking();
}

// Only hides the panel. The rows stay, and a request under way may still replace them; the next
// Open starts a fresh list.
void RankingPanelUI::Close() {
  LogInfo("[RankingPanelUI] Close called");
  if (root) root->SetActive(false);
}

void RankingPanelUI::RefreshMyBestWaveText() {
  if (myBestWaveText) myBestWaveText->SetText(Format(myBestWaveFormat, StoredBestWave()));
}

void RankingPanelUI::RefreshTopRanking() {
  Refresh(false);
}

void RankingPanelUI::RefreshAroundMe() {
  Refresh(true);
}

void RankingPanelUI::Refresh(bool aroundMe) {
  LogInfo(aroundMe ? "[RankingPanelUI] RefreshAroundMe called" : "[RankingPanelUI] RefreshTopRanking called");
  LogReferenceCheck();
  RefreshMyBestWaveText();
  // Cleared before the checks, so a refresh that stops early shows its message without rows from
  // the previous list.
  ClearRows();
  if (!contentRoot) {
    SetStatus("Content Root가 비어 있습니다.");
    LogError(aroundMe ? "[RankingPanelUI] contentRoot is NULL."
                      : "[RankingPanelUI] contentRoot is NULL. Scroll View/Viewport/Content를 연결하세요.");
    return;
  }
  if (!rowPrefab) {
    SetStatus("Row Prefab이 비어 있습니다.");
    LogError(aroundMe ? "[RankingPanelUI] rowPrefab is NULL."
                      : "[RankingPanelUI] rowPrefab is NULL. RankingRowUI 프리팹을 연결하세요.");
    return;
  }
  PlayFabBestWaveRankingService* service = PlayFabBestWaveRankingService::I.get();
  if (!service) {
    SetStatus("RankingService가 없습니다.");
    LogError("[RankingPanelUI] PlayFabBestWaveRankingService.I is NULL.");
    if (useLocalTestRankingWhenPlayFabFails) CreateLocalTestRows();
    return;
  }
  SetStatus(loadingText);
  // The argument only switches the log lines; the upload is made for both lists. Nothing here
  // waits for it to finish before the list is requested.
  UploadLocalPlayer(!aroundMe);

  // The answer may come after the panel has gone.
  Ref<RankingPanelUI> self(this);
  // aroundMe travels with the request, so the answer is numbered for the list that was asked for
  // even if the other button has been pressed since.
  auto loaded = [self, aroundMe](std::vector<RankingEntryData> entries) {
    if (self) self->OnListLoaded(std::move(entries), aroundMe);
  };
  auto failed = [self](const std::string& error) {
    if (self) self->OnLoadFailed(error);
  };
  if (aroundMe)
    service->LoadAroundMe(maxResults, loaded, failed);
  else
    service->LoadLeaderboard(maxResults, loaded, failed);
}

void RankingPanelUI::UploadLocalPlayer(bool logged) {
  SaveManager* store = SaveManager::I.get();
  if (!store) {
    if (logged) LogWarning("[RankingPanelUI] SaveManager.I is NULL.");
    return;
  }
  // Without a record (still loading, or a read that failed) the best wave reads 0: sending it
  // would put a made-up score on the board as the player's own.
  if (!store->data()) return;
  const int best = store->GetBestWave();
  const std::string name = store->GetPlayerName();
  if (logged) LogInfo(Format("[RankingPanelUI] Upload local player. name={0}, bestWave={1}", name, best));
  // Used without a check because Refresh has already found the service; a new caller must make
  // sure of that first.
  PlayFabBestWaveRankingService& service = *PlayFabBestWaveRankingService::I;
  service.UploadDisplayName(name);
  service.UploadBestWave(best);
}

void RankingPanelUI::OnListLoaded(std::vector<RankingEntryData> entries, bool aroundMe) {
  // Refresh emptied the list when it sent the request, but another answer may have filled it
  // since.
  ClearRows();
  LogInfo(Format("[RankingPanelUI] OnLeaderboardLoaded count={0}", entries.size()));
  if (entries.empty()) {
    SetStatus(emptyText);
    if (useLocalTestRankingWhenPlayFabFails) CreateLocalTestRows();
    return;
  }
  // The smallest rank is worked out before the call that renumbers the entries. If the lowest rank
  // received around the player is 480, numbering starts at 480; the top list starts at 1. Empty
  // lists have already returned, so there is at least one entry to look at.
  SortByBestWaveAndRebuildRank(entries, aroundMe ? SmallestRank(entries) : 1);
  SetStatus("");
  for (const RankingEntryData& entry : entries) CreateRow(entry);
}

void RankingPanelUI::OnLoadFailed(const std::string& error) {
  ClearRows();
  SetStatus(failedText);
  LogWarning("[RankingPanelUI] Load failed: " + error);
  if (useLocalTestRankingWhenPlayFabFails) CreateLocalTestRows();
}

void RankingPanelUI::CreateLocalTestRows() {
  LogInfo("[RankingPanelUI] CreateLocalTestRows called");
  ClearRows();
  // Replaces the status a caller set just before, so the empty, failed or missing-service message
  // stays on screen only with useLocalTestRankingWhenPlayFabFails off.
  SetStatus(std::string(kSampleStatus));
  const std::string name = SaveManager::I ? SaveManager::I->GetPlayerName() : std::string(kFallbackName);
  for (const RankingEntryData& entry : LocalTestRankingRows(StoredBestWave(), name)) CreateRow(entry);
}

void RankingPanelUI::CreateRow(const RankingEntryData& entry) {
  // Refresh checked both references, but the answer comes later, when contentRoot may be gone.
  if (!contentRoot) {
    LogError("[RankingPanelUI] CreateRow failed. contentRoot is NULL.");
    return;
  }
  if (!rowPrefab) {
    LogError("[RankingPanelUI] CreateRow failed. rowPrefab is NULL.");
    return;
  }
  SceneObject* copy = rowPrefab->Instantiate(contentRoot.get());
  copy->SetActive(true);
  RankingRowUI* row = copy->GetComponent<RankingRowUI>();
  if (!row) {
    LogError("[RankingPanelUI] CreateRow failed. rowPrefab " + rowPrefab->name() + " has no RankingRowUI.");
    // This copy is not in _spawnedRows yet, so ClearRows would never find it; it has to be
    // destroyed here.
    Destroy(*copy);
    return;
  }
  row->Set(&entry);
  _spawnedRows.emplace_back(row);
  LogInfo("[RankingPanelUI] Row created. " + Format("rank={0}, name={1}, bestWave={2}, parent={3}",
                                                    entry.rank, entry.playerName, entry.bestWave,
                                                    contentRoot->name()));
}

void RankingPanelUI::ClearRows() {
  for (const Ref<RankingRowUI>& row : _spawnedRows)
    if (row) Destroy(row->object());
  _spawnedRows.clear();
}

void RankingPanelUI::SetStatus(const std::string& message) {
  if (statusText) statusText->SetText(message);
}

}  // namespace keg
