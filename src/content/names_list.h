#pragma once
// The names text asset: friendly player-style names, one per line, that bots are given and the
// round HUD draws from.

#include <string>
#include <vector>

namespace platform {
class Log;
}

namespace content {

// The lines of assets/names.txt, blank ones dropped and each made valid UTF-8 (U+FFFD for bytes
// that are not). Looked for beside the program first, then in
// the source tree's assets folder; when neither can be read, one log line and a short list of our
// own so that the roster is never empty.
const std::vector<std::string>& NamesList(platform::Log& log);
// The same from a given file, for tests; empty when it cannot be read.
std::vector<std::string> ReadNamesFile(const std::string& path);

}  // namespace content
