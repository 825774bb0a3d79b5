#include "app/WindowRaise.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace toyswap {

namespace {

// The socket's name: the user and a hash of the folder's absolute path, in the abstract
// namespace (a leading zero byte), so that it needs no file and goes with the process.
sockaddr_un Address(const std::filesystem::path& dataDir, socklen_t& length) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(dataDir, ec).lexically_normal();
  const std::size_t hash = std::hash<std::string>{}(absolute.string());
  char name[80];
  std::snprintf(name, sizeof name, "toyswap-window-%u-%zx", static_cast<unsigned>(getuid()), hash);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t n = std::strlen(name);
  std::memcpy(address.sun_path + 1, name, n);
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  return address;
}

}  // namespace

RaiseListener::RaiseListener(const std::filesystem::path& dataDir, std::function<void()> onAsk)
    : onAsk_(std::move(onAsk)) {
  socklen_t length = 0;
  const sockaddr_un address = Address(dataDir, length);
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd_, 4) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  thread_ = std::thread([this] { Listen(); });
}

RaiseListener::~RaiseListener() {
  if (fd_ < 0) return;
  shutdown(fd_, SHUT_RDWR);  // wakes the blocked accept
  thread_.join();
  close(fd_);
}

void RaiseListener::Listen() {
  for (;;) {
    const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // shut down
    }
    // Only this user's own copies are heard, and none may hold the thread up for long.
    ucred peer{};
    socklen_t peerLength = sizeof peer;
    const bool ours = getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) == 0 &&
                      peer.uid == getuid();
    const timeval wait{0, 500000};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char ask = 0;
    const bool asked = ours && read(client, &ask, 1) == 1 && ask == 'R';
    close(client);
    if (asked && onAsk_) onAsk_();
  }
}

bool AskToRaise(const std::filesystem::path& dataDir) {
  socklen_t length = 0;
  const sockaddr_un address = Address(dataDir, length);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool sent = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                    write(fd, "R", 1) == 1;
  close(fd);
  return sent;
}

}  // namespace toyswap
