/*
 * Judges addresses against a fixed allow-list and starts a desktop program on the ones that pass.
 * Both openers ask AddressPolicy before anything else, so a refused address is logged and never
 * becomes a program's argument. DesktopAddressOpener notes each started program in children_; a
 * later Open, ReapFinished, WaitForAll or the destructor collects exit statuses from there, and
 * Reaped logs the failures. RecordingAddressOpener starts nothing and sorts the addresses into two
 * lists.
 */
#include "platform/system/OpenAddress.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::size_t kMaxAddress = 4096;
// The environment's names for the game's settings (TOYSWAP_PROFILE_KEY, ...).
constexpr const char* kSettingsPrefix = "TOYSWAP_";

// Changes ASCII letters only, whatever the locale, so a scheme compares the same on every machine.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = Lower(c);
  return out;
}

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsHex(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." )
bool IsScheme(std::string_view s) {
  if (s.empty() || !IsAlpha(s[0])) return false;
  for (char c : s) {
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// The unreserved and reserved characters; '%' is checked with its two hex digits.
bool IsAddressCharacter(char c) {
  if (IsAlpha(c) || IsDigit(c)) return true;
  // strchr also finds the zero that ends its string, so '\0' has to be ruled out separately.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr && c != '\0';
}

// The process's open descriptors above 2, from /proc (none where there is no /proc).
std::vector<int> OpenDescriptorsPastTheStandardThree() {
  std::vector<int> fds;
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return fds;
  // Reading the folder opens a descriptor of its own, which closedir closes again; listing it
  // would name one that is gone by the time of the spawn.
  const int own = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // Skips "." and "..", which are not numbers.
    if (end == entry->d_name || *end != '\0') continue;
    if (fd > STDERR_FILENO && fd != own) fds.push_back(static_cast<int>(fd));
  }
  ::closedir(dir);
  return fds;
}

}  // namespace

std::optional<std::string> AddressPolicy::Refusal(std::string_view address) const {
  if (address.empty()) return "it is empty";
  if (address.size() > kMaxAddress) return "it is longer than " + std::to_string(kMaxAddress);
  for (std::size_t i = 0; i < address.size(); ++i) {
    const char c = address[i];
    // A plain char may be signed, and a byte such as 0xC3 would then be negative and pass for a
    // control character.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return std::string("it holds a control character");
    if (c == ' ') return std::string("it holds white space");
    if (u >= 0x80) return std::string("it holds a character outside ASCII (percent-encode it)");
    if (c == '%') {
      // Both digits must lie inside the address: "a%2F" has four characters and its % at 1, so the
      // last digit at 3 just fits, while "a%2" is refused.
      if (i + 2 >= address.size() || !IsHex(address[i + 1]) || !IsHex(address[i + 2])) {
        return std::string("it holds a % that is not followed by two hex digits");
      }
      continue;
    }
    if (!IsAddressCharacter(c))
      return "it holds a character no address may hold ('" + std::string(1, c) + "')";
  }
  // Without a colon schemeText is the whole address, and the npos test refuses it. In
  // "example.com/a:b" there is a colon, but the slash before it makes IsScheme fail.
  const auto colon = address.find(':');
  const std::string_view schemeText = address.substr(0, colon);
  if (colon == std::string_view::npos || !IsScheme(schemeText)) return "it has no scheme";
  const std::string scheme = LowerText(schemeText);
  const std::string_view rest = address.substr(colon + 1);
  if (scheme == "https") {
    if (rest.substr(0, 2) != "//") return std::string("it does not start with https://");
    const std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    if (host.empty()) return std::string("it names no host");
    return std::nullopt;
  }
  if (scheme == kStoreScheme) {
    if (rest.empty()) return std::string("it holds nothing after the scheme");
    return std::nullopt;
  }
  return "only https:// and " + std::string(kStoreScheme) + ": addresses are opened";
}

bool AddressPolicy::Allow(std::string_view address) const {
  const auto why = Refusal(address);
  if (!why) return true;
  Log::Warning("address: refused to open \"" + Log::Printable(address) + "\": " + *why);
  return false;
}

DesktopAddressOpener::DesktopAddressOpener(std::string program) : program_(std::move(program)) {}

DesktopAddressOpener::~DesktopAddressOpener() {
  ReapFinished();
}

bool DesktopAddressOpener::Open(std::string_view address) {
  // Runs even when the address is then refused, so finished programs do not pile up.
  ReapFinished();
  if (!policy_.Allow(address)) return false;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The opener reads nothing from the game's terminal, and starts with the signals a
  // fresh program has, whatever the game blocks or ignores.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Nothing of the game's but the standard three: the libraries' files (fonts, the audio
  // device) stay in the game whether or not their makers marked them close-on-exec. (A file
  // closed meanwhile by another thread is no error to the spawn.)
  for (const int fd : OpenDescriptorsPastTheStandardThree())
    posix_spawn_file_actions_addclose(&actions, fd);
  // An empty mask blocks no signal, and the listed ones go back to their default action; both
  // would otherwise be inherited from the game. The flags below are what make the spawn heed
  // either set.
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGHUP})
    sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string argument(address);
  // These pointers lead into program_ and argument, so argument may be moved into children_ only
  // after the spawn.
  char* argv[] = {program_.data(), argument.data(), nullptr};
  // The browser and all it starts get the desktop's environment without the game's own
  // settings, the profile key among them.
  std::vector<char*> environment;
  // Collects pointers to the entries, not copies. "TOYSWAP_PROFILE_KEY=..." is left out, while
  // "TOYSWAP=1" lacks the underscore and stays.
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, kSettingsPrefix, std::strlen(kSettingsPrefix)) != 0)
      environment.push_back(*e);
  }
  environment.push_back(nullptr);
  pid_t pid = 0;
  // A bare name is searched for on PATH; one with a slash is taken as the path itself.
  const bool onPath = program_.find('/') == std::string::npos;
  const int err =
      onPath ? posix_spawnp(&pid, program_.c_str(), &actions, &attributes, argv, environment.data())
             : posix_spawn(&pid, program_.c_str(), &actions, &attributes, argv, environment.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The spawn calls return the error number itself, so errno is not consulted.
  if (err != 0) {
    Log::Warning("address: cannot start " + program_ + " to open \"" + Log::Printable(address) +
                 "\": " + std::strerror(err));
    return false;
  }
  // The pid is kept because a finished child stays in the process table until it is waited for.
  children_.push_back({static_cast<int>(pid), std::move(argument)});
  return true;
}

void DesktopAddressOpener::ReapFinished() {
  std::erase_if(children_, [this](const Child& child) {
    int status = 0;
    // With WNOHANG, 0 means the program still runs, and its entry stays for the next round.
    const pid_t done = waitpid(child.pid, &status, WNOHANG);
    if (done == 0) return false;
    if (done == child.pid) Reaped(child, status);
    return true;  // reaped, or no longer ours to wait for
  });
}

void DesktopAddressOpener::WaitForAll() {
  for (const Child& child : children_) {
    int status = 0;
    pid_t done;
    // This wait blocks, so a signal may break it off with EINTR; the program is then still to be
    // waited for.
    do {
      done = waitpid(child.pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done == child.pid) Reaped(child, status);
  }
  children_.clear();
}

// An exit status exists only when the program ended by itself. Stopped programs are not asked for
// in the waits, so otherwise a signal ended it.
void DesktopAddressOpener::Reaped(const Child& child, int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                            : "signal " + std::to_string(WTERMSIG(status));
  Log::Warning("address: " + program_ + " could not open \"" + Log::Printable(child.address) +
               "\" (" + how + ")");
}

bool RecordingAddressOpener::Open(std::string_view address) {
  if (!policy_.Allow(address)) {
    refused_.emplace_back(address);
    return false;
  }
  opened_.emplace_back(address);
  return true;
}

}  // namespace engine
