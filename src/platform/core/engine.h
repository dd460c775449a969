#pragma once
// The engine: owns every game object, runs the frame, loads scenes by build index, keeps the timed
// routines and delayed calls, and holds the outside-world services the game reaches through it.
//
// One frame, with frame time dt (capped) and fixed step h:
//  1. time advances;  2. Start of behaviours that have not started;  3. fixed-step catch-up:
//  FixedUpdate, then each system's FixedStep (physics step and contacts), while enough time has
//  accumulated;  4. input;  5. Update;  6. routines whose waits ended resume, then due delayed
//  calls run;  7. animators and tweens;  8. LateUpdate;  9. render;  10. pending destroys, then a
//  requested scene load, then the frame's settings writes are committed as one transaction.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/prefab.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/services/clock.h"
#include "platform/store/settings_store.h"

namespace platform {

using SceneBuilder = std::function<void(Engine&)>;

// The outside world as the engine sees it; empty members get desktop defaults (an in-memory store,
// analytics kept in memory by recording back ends).
struct EngineServices {
  std::shared_ptr<Log> log;
  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Application> application;
  std::unique_ptr<Analytics> analytics;
};

// Milliseconds spent in the parts of the last frame.
struct FrameTimings {
  double frameMs = 0;
  double updateMs = 0;
  double physicsMs = 0;
  double renderMs = 0;
};

class Engine {
 public:
  explicit Engine(EngineServices services = {}, std::uint64_t seed = 1, bool echoLog = true);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that game code's static helpers (Time, Random, Prefs, Debug...) talk to: the one
  // whose frame or scene load is running, else the most recently made one still alive.
  static Engine* Current();

  // ---- The frame ----
  void Step(double frameSeconds);
  TimeState& timeState() { return time_; }
  const TimeState& timeState() const { return time_; }
  const FrameTimings& lastFrame() const { return lastFrame_; }

  // ---- Objects ----
  GameObject& CreateGameObject(std::string name = "GameObject");
  GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  // Takes effect at the end of the frame in which `delaySeconds` of game time have passed.
  void Destroy(GameObject& object, double delaySeconds = 0);
  void Destroy(Component& component, double delaySeconds = 0);
  void DontDestroyOnLoad(GameObject& object);

  // Finding: active objects only, in creation order.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // ---- Scenes ----
  void RegisterScene(int buildIndex, SceneBuilder builder);
  bool HasScene(int buildIndex) const { return scenes_.contains(buildIndex); }
  // Carried out at the end of the current frame.
  void LoadScene(int buildIndex);
  // Carried out at once; for use between frames (start-up, the harness).
  void LoadSceneNow(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }

  // While a build scope is open, new objects wait; they wake together when the outermost closes.
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
    ~BuildScope() { engine_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  // ---- Systems ----
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    const int order = ref.order();
    auto at = std::find_if(systems_.begin(), systems_.end(), [&](const auto& s) { return s->order() > order; });
    systems_.insert(at, std::move(system));
    return ref;
  }
  // The engine's system of that type, made on first use (T is constructed from the engine).
  template <class T>
  T& GetOrAddSystem() {
    if (T* existing = GetSystem<T>()) return *existing;
    return AddSystem(std::make_unique<T>(*this));
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  // ---- Services ----
  SettingsStore& store() { return *services_.store; }
  Clock& clock() { return *services_.clock; }
  Application& application() { return *services_.application; }
  Analytics& analytics() { return *services_.analytics; }
  Log& log() { return *log_; }
  RandomGenerator& random() { return random_; }

  // ---- Application life ----
  void NotifyApplicationPause(bool paused);
  void NotifyApplicationQuit();

  // A hash over every object's name, flags and world pose and every stored setting: two runs with
  // the same seed and inputs end with the same value.
  std::uint64_t StateHash();

  // ---- Used by GameObject, Component and Behaviour ----
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& object, bool nowActive);
  void RefreshEnabled(Component& component);
  RoutineId StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutine(Behaviour& owner, RoutineId id);
  void StopRoutinesOf(const Behaviour& owner);
  void ScheduleInvoke(Behaviour& owner, MethodKey key, std::function<void()> call, double seconds);
  void CancelInvoke(const Behaviour& owner, const MethodKey* key);
  bool IsInvoking(const Behaviour& owner, const MethodKey& key) const;
  bool building() const { return buildDepth_ > 0; }
  // True while the engine is tearing down its objects: no game code should be told of anything.
  bool shuttingDown() const { return shuttingDown_; }

 private:
  struct RunningRoutine;
  struct DelayedCall;
  struct PendingDestroy {
    Object* target;
    std::shared_ptr<detail::Life> life;
    double dueTime;
  };
  class CurrentScope;

  void EndBuild();
  void WakeComponents(GameObject& object);
  void WakeSubtree(GameObject& object);
  void Deactivated(GameObject& object);
  void RunStarts();
  void RunFixedSteps();
  void RunRoutines();
  void RunDelayedCalls();
  template <class Hook>
  void ForEachStartedBehaviour(Hook&& hook);
  template <class Call>
  void ForEachSystem(Call&& call);
  void ProcessDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void ForgetBehaviour(const Behaviour& behaviour);
  void PurgeFreed();
  bool SeedWait(RunningRoutine& routine);

  EngineServices services_;
  std::shared_ptr<Log> log_;
  RandomGenerator random_;
  TimeState time_;
  FrameTimings lastFrame_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;
  std::vector<GameObject*> toWake_;
  int buildDepth_ = 0;
  std::vector<PendingDestroy> destroys_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  std::vector<std::unique_ptr<DelayedCall>> delayedCalls_;
  std::uint64_t nextRoutineId_ = 1;
  std::uint64_t nextCallSeq_ = 1;
  std::map<int, SceneBuilder> scenes_;
  int activeScene_ = -1;
  std::optional<int> pendingScene_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  bool freedPending_ = false;
  Engine* previousCurrent_ = nullptr;
  bool shuttingDown_ = false;
};

// For code that may run outside any frame (content made at start-up): writes to the current
// engine's log, or to standard error when no engine exists.
void LogToCurrentEngine(LogLevel level, std::string_view text);

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (const auto& object : objects_) {
    if (!object || (!includeInactive && !object->activeInHierarchy())) continue;
    if (auto* t = object->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (const auto& object : objects_) {
    if (!object || (!includeInactive && !object->activeInHierarchy())) continue;
    for (T* t : object->GetComponents<T>()) found.push_back(t);
  }
  return found;
}

}  // namespace platform
