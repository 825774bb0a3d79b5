/*
 * Sends each log line to stderr, unless that is muted, and then to the attached sinks in the order
 * they were attached. One shared state holds the sinks, the mute flag and the program name, and a
 * single mutex guards it. ScopedLogCapture builds on this: its constructor attaches a sink that
 * copies lines into a state of its own, which its destructor frees once the sink is detached.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
  Log::SinkId nextId = 1;
  bool stderrEnabled = true;
  std::string program;  // the name each stderr line starts with; none until the app sets it
};

LogState& State() {
  // Built on the first call, so code that logs while other globals are still being constructed
  // finds it ready.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.stderrEnabled) {
    std::fprintf(stderr, "%s%s%s%.*s\n", s.program.c_str(), s.program.empty() ? "" : ": ",
                 Prefix(level), static_cast<int>(line.size()), line.data());
  }
  for (auto& [id, sink] : s.sinks)
    sink(level, line);
}

void SetProgramName(std::string_view name) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.program = name;
}

std::string Printable(std::string_view text, std::size_t shown) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < shown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A newline comes out as \x0a; escaping the backslash too keeps a literal "\x0a" in the text
    // distinct from it.
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  // The cut counts input bytes, so escapes can make the result up to four times `shown` long,
  // before the dots.
  if (text.size() > shown) out += "...";
  return out;
}

SinkId AttachSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  const SinkId id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void DetachSink(SinkId id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& e) { return e.first == id; });
}

void SetStderrEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
}

}  // namespace Log

struct ScopedLogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

ScopedLogCapture::ScopedLogCapture() : state_(new State) {
  State* st = state_;
  id_ = Log::AttachSink([st](LogLevel, std::string_view line) {
    std::lock_guard lock(st->mutex);
    st->lines.emplace_back(line);
  });
}

ScopedLogCapture::~ScopedLogCapture() {
  // Detaching waits for the log's mutex, so no Write can still be inside the sink when its state
  // is deleted.
  Log::DetachSink(id_);
  delete state_;
}

std::vector<std::string> ScopedLogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

int ScopedLogCapture::Count(std::string_view text) const {
  std::lock_guard lock(state_->mutex);
  int n = 0;
  for (const auto& l : state_->lines) {
    if (l.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
