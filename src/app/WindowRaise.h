#pragma once

#include <filesystem>
#include <functional>
#include <thread>

namespace toyswap {

// A second copy started on a data folder that a window already plays on asks that window
// to come forward, as a desktop's single-window application does. The playing window
// listens on a local socket named after its data folder (an abstract one: no file), and
// runs `onAsk` on its listening thread for each ask (the window posts itself an event, so
// the window comes forward on its own thread). Nothing but that one byte is read.
class RaiseListener {
 public:
  RaiseListener(const std::filesystem::path& dataDir, std::function<void()> onAsk);
  ~RaiseListener();  // stops listening and joins the thread
  RaiseListener(const RaiseListener&) = delete;
  RaiseListener& operator=(const RaiseListener&) = delete;

  bool Listening() const { return fd_ >= 0; }

 private:
  void Listen();

  int fd_ = -1;
  std::function<void()> onAsk_;
  std::thread thread_;
};

// Asks the window playing on the data folder to come forward; false when none listens.
bool AskToRaise(const std::filesystem::path& dataDir);

}  // namespace toyswap
