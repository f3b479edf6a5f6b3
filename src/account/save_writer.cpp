#include "account/save_writer.h"

#include <cstdint>
#include <exception>

#include "account/save_backend.h"
#include "engine/core/log.h"

namespace keg {

struct SaveWriter::State {
  std::shared_ptr<ISaveBackend> backend;
  Snapshot snapshot;
  Landed landed;
  bool queued = false;
  bool loopRunning = false;
  bool retryWaiting = false;
  // Turns: a write takes the next ticket and goes when `serving` reaches it, in the order asked.
  uint64_t nextTicket = 0;
  uint64_t serving = 0;
  int sent = 0;
  Task<> savingTask;  // the running save loop
};

namespace {

enum class WriteOutcome { Landed, Failed, Skipped };

using StatePtr = std::shared_ptr<SaveWriter::State>;

// Waits for its turn, then writes the record of that moment (or the erased marker).
Task<WriteOutcome> WriteInTurn(StatePtr s, bool erase) {
  const uint64_t ticket = s->nextTicket++;
  // Only a write that must wait waits: the first write of a burst goes out in the call itself.
  if (s->serving != ticket) co_await Until([s, ticket] { return s->serving == ticket; });
  struct NextTurn {
    StatePtr s;
    ~NextTurn() { ++s->serving; }
  } nextTurn{s};

  if (!s->backend) co_return WriteOutcome::Skipped;
  std::optional<std::string> text;
  if (!erase) {
    // The reset may have dropped the record while this write waited.
    if (!s->snapshot) co_return WriteOutcome::Skipped;
    text = s->snapshot();
    if (!text) co_return WriteOutcome::Skipped;
  }
  std::shared_ptr<ISaveBackend> backend = s->backend;
  ++s->sent;
  bool landed = false;
  try {
    landed = co_await backend->SaveAsync(text);
  } catch (const std::exception& e) {
    LogWarning(std::string(erase ? "[SaveManager] Reset failed: " : "[SaveManager] Save failed: ") +
               e.what());
  }
  if (landed && text && s->landed) s->landed(*text);
  co_return landed ? WriteOutcome::Landed : WriteOutcome::Failed;
}

Task<> PauseBeforeRetry(StatePtr s) {
  s->retryWaiting = true;
  co_await RealSeconds(SaveWriter::kRetrySeconds);
  s->retryWaiting = false;
}

// Writes while a write is wanted. A failed write leaves the record only in memory: it stays
// wanted and is tried again after a pause, rather than waiting for a change that may never come
// before the player quits.
Task<> SaveLoopAsync(StatePtr s, bool pauseFirst) {
  if (pauseFirst) co_await PauseBeforeRetry(s);
  while (s->queued) {
    s->queued = false;
    WriteOutcome outcome = co_await WriteInTurn(s, false);
    if (outcome != WriteOutcome::Failed) continue;
    s->queued = true;
    co_await PauseBeforeRetry(s);
  }
  s->loopRunning = false;
}

void StartLoop(const StatePtr& s, bool pauseFirst) {
  s->queued = true;
  if (s->loopRunning) return;
  s->loopRunning = true;
  s->savingTask = SaveLoopAsync(s, pauseFirst);
}

}  // namespace

SaveWriter::SaveWriter() : _state(std::make_shared<State>()) {}

SaveWriter::~SaveWriter() {
  Detach();
}

void SaveWriter::Attach(std::shared_ptr<ISaveBackend> backend, Snapshot snapshot, Landed landed) {
  _state->backend = std::move(backend);
  _state->snapshot = std::move(snapshot);
  _state->landed = std::move(landed);
}

void SaveWriter::Detach() {
  _state->snapshot = nullptr;
  _state->landed = nullptr;
}

const std::shared_ptr<ISaveBackend>& SaveWriter::backend() const {
  return _state->backend;
}

void SaveWriter::Queue() {
  StartLoop(_state, false);
}

Task<bool> SaveWriter::WriteNow() {
  return [](StatePtr s) -> Task<bool> {
    WriteOutcome outcome = co_await WriteInTurn(s, false);
    // A direct write (a new name, a new player's first record) that fails is retried like a
    // queued one.
    if (outcome == WriteOutcome::Failed) StartLoop(s, true);
    co_return outcome == WriteOutcome::Landed;
  }(_state);
}

Task<bool> SaveWriter::WriteErased() {
  return [](StatePtr s) -> Task<bool> {
    co_return co_await WriteInTurn(s, true) == WriteOutcome::Landed;
  }(_state);
}

void SaveWriter::WriteOnQuit() {
  if (!_state->queued || writing()) return;
  _state->queued = false;
  // Sent now; the quit gives the backend a moment to deliver it.
  (void)WriteInTurn(_state, false);
}

bool SaveWriter::queued() const {
  return _state->queued;
}
bool SaveWriter::loopRunning() const {
  return _state->loopRunning;
}
bool SaveWriter::writing() const {
  return _state->serving != _state->nextTicket;
}
int SaveWriter::writesSent() const {
  return _state->sent;
}

}  // namespace keg
