#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Hands an external address (the terms page, the store's rating page) to the desktop.
// The scene holds one under this interface (scene.Provide<AddressOpener>(...)); the game
// reaches it with GetScene().Find<AddressOpener>(). Main thread only.
class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  // True when the address was handed on; false when it was refused (one log line says
  // why) or could not be handed on.
  virtual bool Open(std::string_view address) = 0;
  // Whether the store's rating links (AddressPolicy::kStoreScheme) lead anywhere here: a
  // phone's store app, the desktop's handler. A page in a browser has no store to go to.
  virtual bool OpensStoreLinks() const { return true; }
};

// Which addresses leave the game: an allow-list of https://host... and the store's own
// rating scheme (market:...), the schemes in any letter case. Nothing a setting says can
// add a scheme. The address must be plain ASCII made only of the characters an address
// may hold (letters, digits, -._~:/?#[]@!$&'()*+,;= and %XX), so no white space, control
// character or quote ever reaches another program.
class AddressPolicy {
 public:
  // The scheme of the store's rating links, fixed in the build.
  static constexpr std::string_view kStoreScheme = "market";

  // Why the address may not be opened, or nothing when it may.
  std::optional<std::string> Refusal(std::string_view address) const;
  // Checks, and logs one line when the address is refused.
  bool Allow(std::string_view address) const;
  // The address is a store link (its scheme kStoreScheme, in any letter case).
  static bool IsStoreLink(std::string_view address);
};

// Opens addresses with the desktop's opener program (xdg-open, found on PATH), started
// with posix_spawn: the address is one argument, no shell sees it. The program gets the
// environment without the game's settings (TOYSWAP_..., the profile key among them) and no
// file descriptor but the standard three (its input is /dev/null). The game does not wait
// for the program: finished ones are reaped (and a failure logged) at the next Open and
// when the opener goes; one still running then is left to finish on its own.
class DesktopAddressOpener final : public AddressOpener {
 public:
  // `program` is looked up on PATH unless it holds a slash (tests pass a script of theirs).
  explicit DesktopAddressOpener(std::string program = "xdg-open");
  ~DesktopAddressOpener() override;
  DesktopAddressOpener(const DesktopAddressOpener&) = delete;
  DesktopAddressOpener& operator=(const DesktopAddressOpener&) = delete;

  bool Open(std::string_view address) override;

  // Reaps the programs that have finished, without waiting.
  void ReapFinished();
  // Waits for every program started so far (tests; never the game's frame loop).
  void WaitForAll();
  std::size_t Running() const { return children_.size(); }

 private:
  struct Child {
    int pid;
    std::string address;
  };
  void Reaped(const Child& child, int status);

  AddressPolicy policy_;
  std::string program_;
  std::vector<Child> children_;
};

// Keeps the addresses instead of opening them (headless runs and tests), with the same
// policy and the same log lines as the desktop opener.
class RecordingAddressOpener final : public AddressOpener {
 public:
  RecordingAddressOpener() = default;

  bool Open(std::string_view address) override;

  bool OpensStoreLinks() const override { return opensStoreLinks_; }
  // Tests play a platform without a store (the page's).
  void SetOpensStoreLinks(bool on) { opensStoreLinks_ = on; }

  const std::vector<std::string>& Opened() const { return opened_; }
  const std::vector<std::string>& Refused() const { return refused_; }
  void Clear() {
    opened_.clear();
    refused_.clear();
  }

 private:
  AddressPolicy policy_;
  bool opensStoreLinks_ = true;
  std::vector<std::string> opened_;
  std::vector<std::string> refused_;
};

}  // namespace engine
