/*
 * Gathers the world positions of the matching objects in one pass, then puts a template copy at
 * each in a second, so the engine's object list is not walked while it grows.
 */
#include "arenas/hex_wrapper.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace platform;

int HexWrapper::Wrap() {
  if (!hexPrefab) {
    engine().log().Error(
        fmt::format("HexWrapper on \"{}\": Wrap with no tile template", gameObject().name()));
    return 0;
  }
  // The places first: the copies made below must not be taken for places themselves.
  std::vector<Vector3> places;
  for (const auto& object : engine().objects()) {
    if (object->destroyRequested() || !object->activeInHierarchy()) continue;
    if (object->name().find("Hex_Purple") == std::string::npos) continue;
    const Transform* parent = object->transform().parent();
    // Both names are matched as substrings, and an object without a parent never qualifies.
    if (!parent || parent->gameObject().name().find("Purple_Hex") == std::string::npos) continue;
    places.push_back(object->transform().position());
  }
  for (const Vector3& place : places) {
    GameObject& copy = engine().Instantiate(hexPrefab);
    copy.transform().SetParent(&transform(), true);
    // Placed after parenting, so the wrapper's own transform does not shift the copy.
    copy.transform().SetPosition(place);
  }
  return static_cast<int>(places.size());
}
