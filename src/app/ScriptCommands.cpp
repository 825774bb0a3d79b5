/*
 * Turns one line of text into a ScriptCommand without touching a scene or keeping anything between
 * calls. The line loses its comment and is split into words, and the first word picks a branch
 * that checks the word count before it reads any argument. The argument helpers only answer true
 * or false, and the branch turns a false into an error that carries the line number. A result
 * holds a command, an error or, for a blank line, neither, so a caller has to look at both fields.
 */
#include "app/ScriptCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"

namespace toyswap {
namespace {

// The words are views into `s` and live only as long as its text does. '\r' counts as a blank, so
// a script with CRLF line ends parses the same.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r'))
      ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r')
      ++i;
    // After trailing blanks the inner loops end with start at the end of the text; without this
    // test that would add an empty last word.
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// The text is copied because strtod needs a terminator that a view doesn't have. `out` is written
// only on success.
bool ParseDouble(std::string_view text, double& out) {
  if (text.empty() || text.size() > 64) return false;
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // The end check refuses text with a tail such as "0.5s", errno catches "1e999", and isfinite
  // catches "inf" and "nan", which strtod itself accepts.
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Digits only, so a sign is refused. At most 18 of them: 999999999999999999 still fits a long
// long, so the sum below can't overflow.
bool ParseCount(std::string_view text, long long& out) {
  if (text.empty() || text.size() > 18) return false;
  long long v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

// "100,200" becomes a point. If either side of the first comma is not a number, as in "A,B", the
// text is tried as an object path instead.
bool ParseTarget(std::string_view text, ScriptTarget& out) {
  const auto comma = text.find(',');
  if (comma != std::string_view::npos) {
    double x = 0, y = 0;
    if (ParseDouble(text.substr(0, comma), x) && ParseDouble(text.substr(comma + 1), y)) {
      out = ScriptTarget{{}, x, y};
      return true;
    }
  }
  // A path must not be empty, since an empty path is what marks a target as a point. Empty steps,
  // as in "/A", "A/" or "A//B", are refused too.
  if (text.empty() || text.front() == '/' || text.back() == '/' ||
      text.find("//") != std::string_view::npos) {
    return false;
  }
  out = ScriptTarget{std::string(text), 0, 0};
  return true;
}

constexpr const char* kDayText = "86400 seconds (a day of game time)";
constexpr const char* kFingerText = "an optional 'finger N' (N from 1 to 9)";

// "finger N": which finger of a touch screen plays the command.
bool ParseFinger(std::string_view word, std::string_view number, int& out) {
  if (word != "finger" || number.size() != 1 || number[0] < '1' || number[0] > '9') return false;
  out = number[0] - '0';
  return true;
}

}  // namespace

ScriptParse ParseScriptLine(std::string_view line, int lineNumber) {
  // Cut before the words are split, so a '#' can't be part of an object path or a file name.
  if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  const std::vector<std::string_view> w = Words(line);
  if (w.empty()) return {};
  const std::string where = "line " + std::to_string(lineNumber) + ": ";
  const auto fail = [&](const std::string& why) { return ScriptParse{std::nullopt, where + why}; };
  ScriptCommand c;
  c.line = lineNumber;
  const std::string_view verb = w[0];
  const auto want = [&](std::size_t n) { return w.size() == n; };

  if (verb == "wait") {
    c.kind = ScriptCommand::Kind::Wait;
    if (!want(2) || !ParseDouble(w[1], c.seconds) || c.seconds < 0) {
      return fail("wait takes a number of seconds (wait 0.5)");
    }
    if (c.seconds > kMaxScriptSeconds) return fail(std::string("wait takes at most ") + kDayText);
  } else if (verb == "frames") {
    c.kind = ScriptCommand::Kind::Frames;
    if (!want(2) || !ParseCount(w[1], c.frames)) return fail("frames takes a whole number");
    // The cap is 24 * 60 * 60 * 60 = 5184000 frames, so 5184000 passes and 5184001 is an error.
    if (c.frames > kMaxScriptFrames) {
      return fail("frames takes at most " + std::to_string(kMaxScriptFrames) +
                  " (a day of game time)");
    }
  } else if (verb == "tap" || verb == "press" || verb == "move") {
    c.kind = verb == "tap"     ? ScriptCommand::Kind::Tap
             : verb == "press" ? ScriptCommand::Kind::Press
                               : ScriptCommand::Kind::Move;
    // The word count comes first because `||` stops there: w[1] to w[3] are read only when they
    // exist. "tap Menu/Play finger 2" has four words and sets finger to 2; with two words finger
    // stays 0, the mouse.
    if (!(want(2) || want(4)) || !ParseTarget(w[1], c.from) ||
        (want(4) && !ParseFinger(w[2], w[3], c.finger))) {
      return fail(std::string(verb) + " takes one target (an object path or X,Y) and " +
                  kFingerText);
    }
  } else if (verb == "release") {
    c.kind = ScriptCommand::Kind::Release;
    if (!(want(1) || want(3)) || (want(3) && !ParseFinger(w[1], w[2], c.finger)))
      return fail(std::string("release takes nothing but ") + kFingerText);
  } else if (verb == "drag") {
    c.kind = ScriptCommand::Kind::Drag;
    // Set before the arguments are parsed, so that only a valid "over" replaces it.
    c.seconds = 0.3;
    const bool shapeOk = (want(4) || want(6)) && w[2] == "to" && (want(4) || w[4] == "over");
    if (!shapeOk || !ParseTarget(w[1], c.from) || !ParseTarget(w[3], c.to) ||
        (want(6) && (!ParseDouble(w[5], c.seconds) || c.seconds < 0))) {
      return fail("drag takes 'drag FROM to TO [over SECONDS]'");
    }
    if (c.seconds > kMaxScriptSeconds) return fail(std::string("drag takes at most ") + kDayText);
  } else if (verb == "dump") {
    c.kind = ScriptCommand::Kind::Dump;
    if (!want(1)) return fail("dump takes nothing");
  } else if (verb == "inspect") {
    c.kind = ScriptCommand::Kind::Inspect;
    if (!want(2)) return fail("inspect takes one object path");
    // Copied, not viewed: the command outlives the line it was read from.
    c.text = std::string(w[1]);
  } else if (verb == "shot") {
    c.kind = ScriptCommand::Kind::Shot;
    if (!want(2)) return fail("shot takes one file name (shot menu.png)");
    c.text = std::string(w[1]);
  } else if (verb == "ad") {
    if (!want(2) || (w[1] != "watch" && w[1] != "close"))
      return fail("ad takes 'watch' or 'close'");
    c.kind = w[1] == "watch" ? ScriptCommand::Kind::AdWatch : ScriptCommand::Kind::AdClose;
  } else {
    return fail("unknown command '" + engine::Log::Printable(verb) + "'");
  }
  return {std::move(c), {}};
}

}  // namespace toyswap
