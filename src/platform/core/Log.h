#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The debug log. Every line goes to stderr (unless muted) and to every attached sink.
// Sinks are for tests and tools that assert on or collect lines; they are called on the
// thread that logs, under the log's lock, so a sink must not log itself.
namespace Log {

using Sink = std::function<void(LogLevel, std::string_view line)>;
using SinkId = unsigned;

void Write(LogLevel level, std::string_view line);
inline void Info(std::string_view line) {
  Write(LogLevel::Info, line);
}
inline void Warning(std::string_view line) {
  Write(LogLevel::Warning, line);
}
inline void Error(std::string_view line) {
  Write(LogLevel::Error, line);
}

// The program's name, which starts every stderr line ("name: warning: ..."); the app sets
// it first thing.
void SetProgramName(std::string_view name);

// Outside text (an address, a script's word) as it may appear in a log line or an error:
// cut to `shown` bytes (then "..."), with every byte that could break a line or a terminal,
// and the backslash itself, written as \xNN.
std::string Printable(std::string_view text, std::size_t shown = 200);

SinkId AttachSink(Sink sink);
void DetachSink(SinkId id);
// Silences stderr (sinks still receive every line); the headless tests use it to keep
// their output readable.
void SetStderrEnabled(bool enabled);

}  // namespace Log

// Collects log lines while it lives; tests read them back.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::vector<std::string> Lines() const;
  // How many captured lines contain the text.
  int Count(std::string_view text) const;

 private:
  struct State;
  State* state_;
  Log::SinkId id_;
};

}  // namespace engine
