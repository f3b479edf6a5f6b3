// A hosted backend on this machine, for the HTTP client's tests and for scripted play (`serve`): a
// small blocking server on a thread of its own that answers the client calls from players kept in
// memory, the way the embedded backend answers them, or misbehaves as it is told to, on every call
// or on one kind of call only.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace keg {

class LoopbackBackend {
 public:
  enum class Behaviour {
    Answer,         // answers each call from its state
    HangUp,         // takes the request and closes the connection without a word
    Stall,          // takes the request and answers nothing; hangs up once told otherwise
    Fail500,        // HTTP 500 with a page that is not the service's error
    FailWithError,  // HTTP 503 with the service's error body
    NotJson,        // HTTP 200 with a page of HTML
    EmptySuccess,   // HTTP 200, a success whose data is an empty object
    Redirect,       // HTTP 302 to another address
    Refuse,         // stops listening: every connection is refused until told otherwise
  };

  struct Request {
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };

  LoopbackBackend();
  ~LoopbackBackend();
  LoopbackBackend(const LoopbackBackend&) = delete;
  LoopbackBackend& operator=(const LoopbackBackend&) = delete;

  std::string origin() const;  // "http://127.0.0.1:<port>"
  // `onlyCall` ("GetUserData") keeps the other calls answered; Refuse always takes them all. Returns
  // once the server listens, or has stopped listening, as the behaviour asks.
  void Behave(Behaviour behaviour, std::string onlyCall = {});
  // Another player on the boards, reached `value` on `statistic`, under `displayName`.
  void AddRival(const std::string& displayName, const std::string& statistic, int value);
  // Every ticket handed out so far is turned down from now on, as after its time-out.
  void ExpireSessions();
  std::vector<Request> requests() const;

 private:
  struct Player {
    std::string id;
    std::string customId;
    std::string displayName;  // empty: never set
    std::map<std::string, std::string> data;
    std::map<std::string, std::pair<int, long long>> statistics;  // value, when first reached
  };
  struct Answer {
    int status;
    std::string body;
    std::string extraHeader;
  };

  void Listen();
  void Serve();
  Behaviour Current() const;
  // How the request for `path` is answered: Answer for the calls that the behaviour leaves alone.
  Behaviour BehaviourFor(const std::string& path) const;
  void Handle(int connection);
  Answer Reply(const Request& request, Behaviour behaviour);
  Answer Call(const std::string& call, const std::string& body, const std::string& ticket);

  int _listener = -1;  // server thread only, once it runs
  std::atomic<bool> _listening{false};
  int _port = 0;
  std::atomic<bool> _stop{false};
  Behaviour _behaviour = Behaviour::Answer;  // both under _mutex
  std::string _onlyCall;
  std::vector<int> _stalled;  // server thread only
  mutable std::mutex _mutex;
  std::vector<Request> _requests;
  std::vector<Player> _players;
  std::map<std::string, size_t> _tickets;  // ticket to player
  long long _reached = 0;
  std::thread _thread;
};

}  // namespace keg
