/*
 * Hands out the cache that the engine holds among its own systems.
 */
#include "platform/core/content_cache.h"

#include "platform/core/engine.h"

namespace platform {

ContentCache::ContentCache(Engine&) {}

ContentCache& ContentCache::Of(Engine& engine) {
  return engine.GetOrAddSystem<ContentCache>();
}

}  // namespace platform
