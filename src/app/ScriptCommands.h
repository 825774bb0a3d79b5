#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toyswap {

// One line of a play script (toyswap --headless --script FILE). A target is an object
// path ("Name", "Parent/Child") or a point "X,Y" in reference pixels.
struct ScriptTarget {
  std::string path;  // empty when the target is a point
  double x = 0.0;
  double y = 0.0;
  bool IsPoint() const { return path.empty(); }
};

struct ScriptCommand {
  enum class Kind {
    Wait,     // wait S
    Frames,   // frames N
    Tap,      // tap T [finger N]
    Press,    // press T [finger N]
    Move,     // move T [finger N]
    Release,  // release [finger N]
    Drag,     // drag T to T [over S]
    Dump,     // dump
    Inspect,  // inspect PATH
    Shot,     // shot FILE.png
    AdWatch,  // ad watch
    AdClose,  // ad close
  };
  Kind kind = Kind::Dump;
  int line = 0;
  double seconds = 0.0;  // wait; drag's "over" (0.3 s when not given)
  long long frames = 0;
  ScriptTarget from;  // tap, press, move, drag
  ScriptTarget to;    // drag
  int finger = 0;     // tap, press, move, release: 0 the mouse, 1 to 9 a finger
  std::string text;   // inspect's path, shot's file
};

struct ScriptParse {
  std::optional<ScriptCommand> command;  // nothing for a blank or comment line
  std::string error;                     // "line 3: unknown command 'jump'"
};

// The longest stretch of game time one command may take: a day (a wait, a drag's "over",
// a number of 1/60 s frames). A larger one is an error naming its line, not a run that
// never ends.
inline constexpr double kMaxScriptSeconds = 24.0 * 60.0 * 60.0;
inline constexpr long long kMaxScriptFrames = 24LL * 60 * 60 * 60;

// Parses one line; `#` starts a comment.
ScriptParse ParseScriptLine(std::string_view line, int lineNumber);

}  // namespace toyswap
