#include "platform/core/scene_api.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

Engine& CurrentEngine() {
  Engine* engine = Engine::Current();
  if (!engine) {
    // Game code runs only inside an engine's frame or scene load; reaching here is a wiring bug.
    std::fprintf(stderr, "zumbly: fatal: game code called the engine while no engine exists\n");
    std::abort();
  }
  return *engine;
}

}  // namespace platform
