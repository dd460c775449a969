#pragma once
// What game code calls without naming an engine: making, destroying and finding objects, loading
// scenes, the settings store and the log. Each goes to Engine::Current(), or to the engine that
// owns the object named.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

Engine& CurrentEngine();

inline GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
  return CurrentEngine().Instantiate(prefab, parent);
}
inline GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
  return CurrentEngine().Instantiate(prefab, position, rotation, parent);
}
inline void Destroy(GameObject& object, double delaySeconds = 0) { object.engine().Destroy(object, delaySeconds); }
inline void Destroy(Component& component, double delaySeconds = 0) {
  component.engine().Destroy(component, delaySeconds);
}
inline void DontDestroyOnLoad(GameObject& object) { object.engine().DontDestroyOnLoad(object); }

inline GameObject* FindWithTag(std::string_view tag) { return CurrentEngine().FindWithTag(tag); }
inline std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  return CurrentEngine().FindGameObjectsWithTag(tag);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return CurrentEngine().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return CurrentEngine().FindObjectsOfType<T>(includeInactive);
}

class SceneManager {
 public:
  // Loads the scene at the end of this frame; an unregistered index is logged and ignored.
  static void LoadScene(int buildIndex) { CurrentEngine().LoadScene(buildIndex); }
  static int activeSceneIndex() { return CurrentEngine().activeSceneIndex(); }
};

// The key/value settings store. Every write is stored at once.
class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Store().GetString(key, defaultValue);
  }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }

 private:
  static SettingsStore& Store() { return CurrentEngine().store(); }
};

class Debug {
 public:
  static void Log(std::string_view text) { CurrentEngine().log().Info(text); }
  static void LogWarning(std::string_view text) { CurrentEngine().log().Warning(text); }
  static void LogError(std::string_view text) { CurrentEngine().log().Error(text); }
};

}  // namespace platform
