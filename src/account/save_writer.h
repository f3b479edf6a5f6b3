// SaveWriter: writes the whole save record to its backend, one write at a time.
//
// Any number of changes in a frame cost one write now and at most one more: Queue() starts a loop
// that writes while changes keep coming, and each write takes the record as it is when the write
// starts. A write asked for while another is on its way waits for it. A write that fails stays
// queued and is tried again after a pause, and once more when the app quits.
//
//   writer.Attach(backend, [this] { return RecordText(); });
//   writer.Queue();                       // coalesced
//   co_await writer.WriteNow();           // the record of that moment, after any write in flight
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/task.h"

namespace keg {

class ISaveBackend;

class SaveWriter {
 public:
  // The record's text when a write starts, or nothing when no record is held: that write is
  // then skipped.
  using Snapshot = std::function<std::optional<std::string>()>;
  // Told the text of each record write that landed.
  using Landed = std::function<void(const std::string& text)>;

  static constexpr float kRetrySeconds = 5;  // real time between tries of a failed write

  SaveWriter();
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  void Attach(std::shared_ptr<ISaveBackend> backend, Snapshot snapshot, Landed landed = nullptr);
  // Writes still waiting for their turn then find nothing to write.
  void Detach();
  const std::shared_ptr<ISaveBackend>& backend() const;

  // Asks for a write; a loop that is already running carries it.
  void Queue();
  // One write of the record of the moment its turn comes. True when it landed; one that fails
  // stays wanted and is tried again after the pause, as a queued write is.
  Task<bool> WriteNow();
  // Writes the erased-record marker in its turn. True when it landed.
  Task<bool> WriteErased();
  // On quit: when a write is still wanted and none is on its way, sends it now.
  void WriteOnQuit();

  bool queued() const;
  bool loopRunning() const;
  bool writing() const;
  int writesSent() const;

  struct State;  // shared with the writes on their way, which may outlive the writer

 private:
  std::shared_ptr<State> _state;
};

}  // namespace keg
