/*
 * Runs the game: it owns the objects, calls their hooks in a fixed order each frame, and swaps
 * scenes. Step drives the phases; destroys and scene loads requested meanwhile are queued and
 * carried out at its end, so pointers gathered by a phase stay good while hooks run. Freed
 * behaviours, finished routines and spent calls first become empty slots or marked records, which
 * PurgeFreed removes later. Objects made inside a build are woken together when the outermost
 * build ends. Life tokens tell whether a remembered pointer may still be used.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "platform/store/memory_settings_store.h"

namespace platform {

namespace {
// Engines alive, oldest first, and the one whose frame or load is running.
std::vector<Engine*>& LiveEngines() {
  // Built on first use, so an engine created during static initialisation still finds the list
  // ready. The pointers do not own the engines.
  static std::vector<Engine*> live;
  return live;
}
Engine* activeEngine = nullptr;

// Game time comparisons allow for the rounding of summed frame times.
constexpr double kTimeSlack = 1e-7;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// Makes one engine current for a block and puts the previous one back at its end. Scopes nest: if
// engine A's frame calls into engine B, Current gives B during that call and A again afterwards.
class Engine::CurrentScope {
 public:
  explicit CurrentScope(Engine* engine) : previous_(activeEngine) { activeEngine = engine; }
  ~CurrentScope() { activeEngine = previous_; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  Engine* previous_;
};

// One started coroutine. While running is set its frame is executing and must not be destroyed, so
// a stop then only sets stopped and whoever resumed it cleans up. Once done is set the handle is
// gone and the record merely waits for PurgeFreed.
struct Engine::RunningRoutine {
  RoutineId id;
  Behaviour* owner;
  std::shared_ptr<detail::Life> ownerLife;
  Routine::Handle handle;
  PendingWait wait;
  double dueGame = 0;
  double dueReal = 0;
  // Frame of the latest pass; the next pass needs a higher frame count.
  std::int64_t waitFrame = 0;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

struct Engine::DelayedCall {
  std::uint64_t seq;
  Behaviour* owner;
  std::shared_ptr<detail::Life> ownerLife;
  MethodKey key;
  std::function<void()> call;
  double due;
  // Set when the call has been made or cancelled; the record stays in place until PurgeFreed.
  bool finished = false;
};

Engine::Engine(EngineServices services, std::uint64_t seed, bool echoLog)
    : services_(std::move(services)), log_(services_.log ? services_.log : std::make_shared<Log>()), random_(seed) {
  log_->SetEcho(echoLog);
  // Services the caller left empty get a default here, so the rest of the class uses them without
  // null checks.
  if (!services_.store) services_.store = std::make_unique<MemorySettingsStore>();
  if (!services_.clock) services_.clock = std::make_unique<SystemClock>();
  if (!services_.application) services_.application = std::make_unique<DesktopApplication>(*log_);
  if (!services_.analytics) services_.analytics = MakeRecordingAnalytics(std::make_shared<AnalyticsRecorder>());
  LiveEngines().push_back(this);
}

Engine::~Engine() {
  CurrentScope scope(this);
  shuttingDown_ = true;
  // Newest roots first, so that the persistent services made at boot outlive what uses them.
  for (std::size_t i = objects_.size(); i-- > 0;) {
    // DestroyNow empties slots without shrinking objects_, so counting down by index stays valid
    // and slots already emptied are skipped. Children go with their root.
    GameObject* object = objects_[i].get();
    if (object && !object->transform().parent()) DestroyNow(*object);
  }
  routines_.clear();
  delayedCalls_.clear();
  objects_.clear();
  std::erase(LiveEngines(), this);
  if (activeEngine == this) activeEngine = nullptr;
}

void LogToCurrentEngine(LogLevel level, std::string_view text) {
  if (Engine* engine = Engine::Current()) {
    engine->log().Write(level, text);
  } else {
    // The precision argument is needed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "zumbly: %.*s\n", static_cast<int>(text.size()), text.data());
  }
}

// The engine whose code is running comes first; between frames the newest one alive answers, and
// with no engine at all the result is null.
Engine* Engine::Current() {
  if (activeEngine) return activeEngine;
  auto& live = LiveEngines();
  return live.empty() ? nullptr : live.back();
}

// ---------------------------------------------------------------- the frame

void Engine::Step(double frameSeconds) {
  CurrentScope scope(this);
  const auto frameStart = std::chrono::steady_clock::now();
  services_.store->BeginFrame();

  // 1. Time.
  const double dt = std::clamp(frameSeconds, 0.0, time_.maximumDeltaTime);
  // The clamp turns a negative frame time into zero and cuts a long one to maximumDeltaTime, so
  // after a stall the game falls behind instead of running a long burst of fixed steps. Only the
  // game clock is scaled: a 0.02 s frame at timeScale 0.5 adds 0.01 s to time and 0.02 s to
  // unscaledTime.
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  time_.timeSinceLevelLoad += time_.deltaTime;
  // Counted before any hook runs, so a routine started during this frame records this frame's
  // number and is not resumed again until the next.
  ++time_.frameCount;

  // 2. Start.
  RunStarts();

  // 3. Fixed steps.
  const auto physicsStart = std::chrono::steady_clock::now();
  RunFixedSteps();
  lastFrame_.physicsMs = MillisecondsSince(physicsStart);

  // 4. Input.
  ForEachSystem([](EngineSystem& s) { s.ReadInput(); });

  // 5. Update.
  ForEachStartedBehaviour([](Behaviour& b) { b.Update(); });

  // 6. Routines, then delayed calls.
  RunRoutines();
  // After Update and the routines, so a call either of them schedules with zero delay still runs
  // in this frame.
  RunDelayedCalls();

  // 7. Animation and tweens.
  ForEachSystem([this](EngineSystem& s) { s.Animate(time_.deltaTime, time_.unscaledDeltaTime); });

  // 8. LateUpdate.
  ForEachStartedBehaviour([](Behaviour& b) { b.LateUpdate(); });

  // 9. Render.
  const auto renderStart = std::chrono::steady_clock::now();
  ForEachSystem([](EngineSystem& s) { s.Render(); });
  lastFrame_.renderMs = MillisecondsSince(renderStart);

  // 10. End of frame.
  ProcessDestroys();
  ForEachSystem([](EngineSystem& s) { s.EndOfFrame(); });
  if (pendingScene_) {
    const int index = *pendingScene_;
    // Cleared before loading: a LoadScene call made while the new scene wakes then stays pending
    // for the end of the next frame instead of being wiped.
    pendingScene_.reset();
    LoadSceneNow(index);
  }
  PurgeFreed();
  // Last, so that what the new scene wrote while waking joins this frame's transaction.
  services_.store->EndFrame();

  lastFrame_.frameMs = MillisecondsSince(frameStart);
  // Whatever is neither fixed steps nor rendering counts as update time, including destroys and a
  // scene load. With physics at 3 ms and rendering at 5 ms, a 10 ms frame leaves 2 ms.
  lastFrame_.updateMs = std::max(0.0, lastFrame_.frameMs - lastFrame_.physicsMs - lastFrame_.renderMs);
}

template <class Call>
void Engine::ForEachSystem(Call&& call) {
  // A snapshot: a system made on first use during a phase (by a contact handler, say) joins the
  // next phase, and adding it cannot disturb this loop.
  std::vector<EngineSystem*> snapshot;
  snapshot.reserve(systems_.size());
  for (auto& s : systems_) snapshot.push_back(s.get());
  // Growing systems_ moves the owning pointers, not the systems, so these raw pointers hold as
  // long as no system is removed during the loop.
  for (EngineSystem* s : snapshot) call(*s);
}

template <class Hook>
void Engine::ForEachStartedBehaviour(Hook&& hook) {
  // A snapshot: behaviours enabled or added during this phase take part from the next one.
  std::vector<Behaviour*> snapshot;
  snapshot.reserve(behaviours_.size());
  for (Behaviour* b : behaviours_) {
    if (b && b->started_ && b->isActiveAndEnabled()) snapshot.push_back(b);
  }
  for (Behaviour* b : snapshot) {
    // Asked again because an earlier hook in this loop may have disabled the behaviour or
    // deactivated its object. The pointer itself is still good, since Destroy only queues.
    if (b->isActiveAndEnabled()) hook(*b);
  }
}

// Gives newly active behaviours their Start before their first FixedUpdate or Update. One that is
// enabled later in the frame is not started yet, so the other phases pass it over until the next
// frame.
void Engine::RunStarts() {
  std::vector<Behaviour*> snapshot;
  for (Behaviour* b : behaviours_) {
    if (b && !b->started_ && b->awoken_ && b->isActiveAndEnabled()) snapshot.push_back(b);
  }
  for (Behaviour* b : snapshot) {
    if (!b->started_ && b->isActiveAndEnabled()) {
      // Set before the call, so nothing Start sets off can start the behaviour a second time.
      b->started_ = true;
      b->Start();
    }
  }
}

// Spends game time in equal steps and carries the remainder over. With a step of 0.02 s, a 0.05 s
// frame runs two steps and keeps 0.01 s; the next such frame has 0.06 s and runs three. The step
// length must be above zero, because subtracting it is what ends the loop.
void Engine::RunFixedSteps() {
  const double h = time_.fixedDeltaTime;
  time_.fixedAccumulator += time_.deltaTime;
  // The slack lets a sum that rounding left a hair under one step still count as a full one. The
  // accumulator can then end just below zero, which is why it is reset after the loop.
  while (time_.fixedAccumulator + kTimeSlack >= h) {
    time_.fixedAccumulator -= h;
    time_.inFixedStep = true;
    // Behaviours go before the systems, so what FixedUpdate changes is seen by the same step.
    ForEachStartedBehaviour([](Behaviour& b) { b.FixedUpdate(); });
    ForEachSystem([h](EngineSystem& s) { s.FixedStep(h); });
    time_.inFixedStep = false;
  }
  if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateGameObject(std::string name) {
  CurrentScope scope(this);
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  // Marked before the transform is attached: OnComponentAttached then leaves it asleep, and
  // EndBuild wakes the whole object later. Outside a build, components wake as they are attached.
  if (buildDepth_ > 0) {
    ref.building_ = true;
    toWake_.push_back(&ref);
  }
  ref.transform_ = &ref.AddComponent<Transform>();
  return ref;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  CurrentScope scope(this);
  BuildScope build(*this);
  // Callers get a reference, so a template without a builder must still yield an object.
  if (!prefab) {
    log_->Error(fmt::format("Instantiate: template \"{}\" has no builder; made an empty object", prefab.name));
    return CreateGameObject(prefab.name);
  }
  GameObject& root = prefab.build(*this);
  // Still inside the build scope, so the object has its parent before Awake runs.
  if (parent) root.transform().SetParent(parent, false);
  return root;
}

GameObject& Engine::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  CurrentScope scope(this);
  // This outer scope keeps the inner Instantiate from waking anything, so Awake already sees the
  // final position and rotation.
  BuildScope build(*this);
  GameObject& root = Instantiate(prefab, parent);
  root.transform().SetPositionAndRotation(position, rotation);
  return root;
}

void Engine::EndBuild() {
  // Nested builds only count down; the outermost one wakes everything collected.
  if (--buildDepth_ > 0) return;
  CurrentScope scope(this);
  // Objects made while waking (by Awake or OnEnable) are woken by their own build or at once.
  std::vector<GameObject*> batch;
  // Emptying toWake_ first lets builds started by an Awake collect their own objects without
  // disturbing this batch.
  batch.swap(toWake_);
  std::vector<std::shared_ptr<detail::Life>> lives;
  lives.reserve(batch.size());
  for (GameObject* object : batch) lives.push_back(object->life());
  // The whole batch is released before the first Awake, because an object still marked as building
  // is refused by WakeSubtree and RefreshEnabled if an earlier Awake activates it or enables
  // something on it.
  for (GameObject* object : batch) object->building_ = false;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (!lives[i]->alive || batch[i]->destroyRequested_) continue;
    // Inactive objects are left asleep; OnActiveChanged wakes them when they are first activated.
    if (batch[i]->activeInHierarchy()) WakeComponents(*batch[i]);
  }
}

// Each component gets Awake and then OnEnable before the next one is touched, so an earlier
// component cannot count on a later one being awake.
void Engine::WakeComponents(GameObject& object) {
  // Index loop: Awake may add components to its own object.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyRequested_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    // Awake may have deactivated its own object. The remaining components then stay asleep until
    // it is activated again.
    if (!object.activeInHierarchy()) return;
    RefreshEnabled(c);
  }
}

void Engine::WakeSubtree(GameObject& object) {
  if (object.building_ || !object.activeInHierarchy()) return;
  WakeComponents(object);
  // A copy, since hooks may reparent or add children while this runs. An inactive child ends the
  // descent there, as nothing below it can be active.
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) WakeSubtree(child->gameObject());
}

void Engine::Deactivated(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    RefreshEnabled(c);
    // Routines end with deactivation, but delayed calls are left in place and still run when due.
    if (auto* b = dynamic_cast<Behaviour*>(&c)) StopRoutinesOf(*b);
  }
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) {
    // A child switched off by itself was already inactive before this change, so its branch has
    // nothing to be told.
    if (child->gameObject().activeSelf()) Deactivated(child->gameObject());
  }
}

void Engine::OnActiveChanged(GameObject& object, bool nowActive) {
  CurrentScope scope(this);
  if (nowActive) {
    WakeSubtree(object);
  } else {
    Deactivated(object);
  }
}

// Compares the wanted state with the last one reported, so OnEnable and OnDisable strictly
// alternate however often this is called. The flag changes before the hook: an OnEnable that
// disables its own behaviour comes back in here and gets its OnDisable.
void Engine::RefreshEnabled(Component& c) {
  const bool want = c.awoken_ && !c.gameObject_->building_ && c.isActiveAndEnabled();
  if (want && !c.enableNotified_) {
    c.enableNotified_ = true;
    c.OnEnable();
  } else if (!want && c.enableNotified_) {
    c.enableNotified_ = false;
    c.OnDisable();
  }
}

void Engine::OnComponentAttached(Component& component) {
  // Registered even while asleep; the order of this list is the order in which the hooks run.
  if (auto* b = dynamic_cast<Behaviour*>(&component)) behaviours_.push_back(b);
  GameObject& object = component.gameObject();
  if (object.building_ || !object.activeInHierarchy()) return;
  CurrentScope scope(this);
  component.awoken_ = true;
  component.Awake();
  RefreshEnabled(component);
}

void Engine::Destroy(GameObject& object, double delaySeconds) {
  if (object.destroyRequested_) return;
  // Until the entry is due the target keeps running and may be queued again; entries left over
  // once it is freed are dropped. The delay counts in game time, so it stands still at timeScale
  // 0, and a negative delay means the end of this frame.
  destroys_.push_back({&object, object.life(), time_.time + std::max(0.0, delaySeconds)});
}

void Engine::Destroy(Component& component, double delaySeconds) {
  if (dynamic_cast<Transform*>(&component)) {
    log_->Error(fmt::format("Destroy: the transform of \"{}\" cannot be destroyed; destroy its object instead",
                           component.gameObject().name()));
    return;
  }
  if (component.destroyRequested_) return;
  destroys_.push_back({&component, component.life(), time_.time + std::max(0.0, delaySeconds)});
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) {
    log_->Warning(fmt::format("DontDestroyOnLoad: \"{}\" is not a root object; only root objects can be kept",
                             object.name()));
    return;
  }
  object.keptAcrossLoads_ = true;
}

void Engine::ProcessDestroys() {
  // Destroying may request more destroys (OnDestroy handlers); keep going until none is due.
  for (;;) {
    std::vector<PendingDestroy> due;
    for (auto it = destroys_.begin(); it != destroys_.end();) {
      // The token is tested before the target is touched, because the pointer dangles once its
      // object has been freed.
      if (!it->life->alive) {
        it = destroys_.erase(it);
      } else if (it->dueTime <= time_.time + kTimeSlack) {
        // Due entries leave the queue before any handler runs, since OnDestroy may add to the
        // queue and invalidate the iterators.
        due.push_back(*it);
        it = destroys_.erase(it);
      } else {
        ++it;
      }
    }
    if (due.empty()) return;
    for (const PendingDestroy& d : due) {
      // An earlier entry of this batch may have freed this one, as when a parent and its child are
      // both due.
      if (!d.life->alive) continue;
      if (auto* object = dynamic_cast<GameObject*>(d.target)) {
        DestroyNow(*object);
      } else if (auto* component = dynamic_cast<Component*>(d.target)) {
        DestroyComponentNow(*component);
      }
    }
  }
}

// Takes down an object and all its descendants in separate passes: collect and mark, OnDisable,
// OnDestroy, unlink, free. While the hooks run, the whole subtree is still allocated and linked,
// so handlers can reach their relatives.
void Engine::DestroyNow(GameObject& root) {
  if (root.destroyRequested_) return;
  CurrentScope scope(this);
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* object = stack.back();
    stack.pop_back();
    if (object->destroyRequested_) continue;
    object->destroyRequested_ = true;
    subtree.push_back(object);
    const auto& children = object->transform().children();
    // Pushed in reverse so that they pop in order: for children A and B, A and its whole branch
    // are collected before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  // OnDisable for everything that was enabled, then OnDestroy, parents before children.
  for (GameObject* object : subtree) {
    for (auto& c : object->components_) {
      // Set before OnDisable, so that hook can no longer start routines or delayed calls on this
      // component.
      c->destroyRequested_ = true;
      if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
      }
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        StopRoutinesOf(*b);
        CancelInvoke(*b, nullptr);
      }
    }
  }
  for (GameObject* object : subtree) {
    for (auto& c : object->components_) {
      // A component that never had Awake gets no OnDestroy either.
      if (c->awoken_) c->OnDestroy();
    }
  }
  // Unlink without SetParent: a destroyed object must not be woken by becoming a root.
  if (Transform* parent = root.transform().parent_) std::erase(parent->children_, &root.transform());
  for (GameObject* object : subtree) {
    for (auto& c : object->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) ForgetBehaviour(*b);
    }
    // Objects are freed in list order, not tree order, so the links go first and no transform is
    // left pointing at a freed one.
    object->transform().children_.clear();
    object->transform().parent_ = nullptr;
  }
  // Free now: every Ref to these objects reads as empty from here on. Vectors are compacted later.
  // Only this subtree carries the flag: Destroy itself only queues.
  for (auto& owned : objects_) {
    if (owned && owned->destroyRequested_) owned.reset();
  }
  freedPending_ = true;
}

void Engine::DestroyComponentNow(Component& component) {
  if (component.destroyRequested_) return;
  CurrentScope scope(this);
  component.destroyRequested_ = true;
  if (component.enableNotified_) {
    component.enableNotified_ = false;
    component.OnDisable();
  }
  if (auto* b = dynamic_cast<Behaviour*>(&component)) {
    StopRoutinesOf(*b);
    CancelInvoke(*b, nullptr);
    ForgetBehaviour(*b);
  }
  if (component.awoken_) component.OnDestroy();
  auto& list = component.gameObject().components_;
  // This frees the component; the reference must not be used past this point.
  std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

// Blanks the slot instead of erasing it, so positions in behaviours_ hold until PurgeFreed; loops
// over the list therefore test for null.
void Engine::ForgetBehaviour(const Behaviour& behaviour) {
  for (Behaviour*& b : behaviours_) {
    if (b == &behaviour) b = nullptr;
  }
  freedPending_ = true;
}

void Engine::PurgeFreed() {
  if (!freedPending_) return;
  freedPending_ = false;
  std::erase(behaviours_, nullptr);
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
  std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) { return r->done && !r->running; });
  std::erase_if(delayedCalls_, [](const std::unique_ptr<DelayedCall>& c) { return c->finished; });
}

// Searches in creation order and passes over inactive objects; null when nothing matches.
GameObject* Engine::Find(std::string_view name) const {
  for (const auto& object : objects_) {
    if (object && object->name() == name && object->activeInHierarchy()) return object.get();
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object && object->CompareTag(tag) && object->activeInHierarchy()) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (object && object->CompareTag(tag) && object->activeInHierarchy()) found.push_back(object.get());
  }
  return found;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, SceneBuilder builder) { scenes_[buildIndex] = std::move(builder); }

void Engine::LoadScene(int buildIndex) {
  if (!scenes_.contains(buildIndex)) {
    log_->Error(fmt::format("LoadScene: no scene is registered under build index {}", buildIndex));
    return;
  }
  // Only noted here; Step loads it at the end of the frame. Of several requests in one frame the
  // last wins.
  pendingScene_ = buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
  auto it = scenes_.find(buildIndex);
  if (it == scenes_.end()) {
    log_->Error(fmt::format("LoadScene: no scene is registered under build index {}", buildIndex));
    return;
  }
  CurrentScope scope(this);
  // Everything not kept across loads goes: disabled, then destroyed.
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    // Roots are enough, because DestroyNow takes the children along. A kept root likewise keeps
    // everything below it.
    if (object && !object->transform().parent() && !object->keptAcrossLoads_ && !object->destroyRequested_) {
      roots.push_back(object.get());
    }
  }
  std::vector<std::shared_ptr<detail::Life>> lives;
  for (GameObject* root : roots) lives.push_back(root->life());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (lives[i]->alive) DestroyNow(*roots[i]);
  }
  PurgeFreed();
  activeScene_ = buildIndex;
  time_.timeSinceLevelLoad = 0;
  SceneBuilder builder = it->second;  // a copy: the builder may register scenes
  {
    // One build around the whole scene: no Awake runs until the builder has made everything, and
    // closing this block wakes it all before the systems get SceneLoaded.
    BuildScope build(*this);
    builder(*this);
  }
  ForEachSystem([buildIndex](EngineSystem& system) { system.SceneLoaded(buildIndex); });
}

// ---------------------------------------------------------------- routines

bool Engine::SeedWait(RunningRoutine& r) {
  // Called right after a pass: record when the routine's new wait ends.
  if (r.handle.done()) return false;
  // The wait is moved out and the promise cleared, so a later pass cannot pick up an old wait.
  // Both deadlines are filled in and RunRoutines reads the one its kind needs: 2 s begun at game
  // time 10 and real time 15 gives 12 and 17.
  r.wait = std::move(r.handle.promise().wait);
  r.handle.promise().wait = {};
  r.waitFrame = time_.frameCount;
  r.dueGame = time_.time + r.wait.seconds;
  r.dueReal = time_.unscaledTime + r.wait.seconds;
  return true;
}

RoutineId Engine::StartRoutine(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.destroyRequested_) {
    log_->Error(fmt::format("StartCoroutine: \"{}\" is inactive; the routine was not started", owner.gameObject().name()));
    return {};
  }
  CurrentScope scope(this);
  auto r = std::make_unique<RunningRoutine>();
  r->id = RoutineId{nextRoutineId_++};
  r->owner = &owner;
  r->ownerLife = owner.life();
  r->handle = routine.Release();
  RunningRoutine& ref = *r;
  // Listed before the first pass, so a routine that stops itself or all of its owner's routines is
  // found. The record is held by pointer, so ref survives further routines being started
  // meanwhile.
  routines_.push_back(std::move(r));
  ref.running = true;
  ref.handle.resume();
  ref.running = false;
  // Finished or stopped during its first pass: the frame is no longer executing and can be
  // destroyed now. The returned id then matches no live routine, and stopping it does nothing.
  if (ref.stopped || !SeedWait(ref)) {
    ref.handle.destroy();
    ref.done = true;
    freedPending_ = true;
  }
  return ref.id;
}

void Engine::StopRoutine(Behaviour& owner, RoutineId id) {
  for (auto& r : routines_) {
    if (r->id == id && r->owner == &owner && !r->done) {
      r->stopped = true;
      // A routine stopping itself is still executing, and destroying a coroutine that is not
      // suspended is undefined; the code that resumed it destroys it once control returns.
      if (!r->running) {
        r->handle.destroy();
        r->done = true;
        freedPending_ = true;
      }
    }
  }
}

void Engine::StopRoutinesOf(const Behaviour& owner) {
  for (auto& r : routines_) {
    if (r->owner == &owner && !r->done) {
      r->stopped = true;
      if (!r->running) {
        r->handle.destroy();
        r->done = true;
        freedPending_ = true;
      }
    }
  }
}

void Engine::RunRoutines() {
  std::vector<RunningRoutine*> snapshot;
  snapshot.reserve(routines_.size());
  for (auto& r : routines_) {
    if (!r->done) snapshot.push_back(r.get());
  }
  for (RunningRoutine* r : snapshot) {
    // A routine resumed earlier in this loop may have stopped this one.
    if (r->done || r->stopped || !r->ownerLife->alive) continue;
    // At most one pass per frame: a routine that waits zero seconds in frame 7 resumes in frame 8.
    if (time_.frameCount <= r->waitFrame) continue;
    bool due = false;
    switch (r->wait.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame: due = true; break;
      // Game seconds stand still at timeScale 0, while real seconds go on.
      case WaitKind::GameSeconds: due = time_.time + kTimeSlack >= r->dueGame; break;
      case WaitKind::RealSeconds: due = time_.unscaledTime + kTimeSlack >= r->dueReal; break;
      // A missing condition counts as met, so the routine cannot hang on it.
      case WaitKind::Until: due = !r->wait.condition || r->wait.condition(); break;
    }
    if (!due) continue;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->stopped || !SeedWait(*r)) {
      r->handle.destroy();
      r->done = true;
      freedPending_ = true;
    }
  }
}

// ---------------------------------------------------------------- delayed calls

void Engine::ScheduleInvoke(Behaviour& owner, MethodKey key, std::function<void()> call, double seconds) {
  if (owner.destroyRequested_) return;
  auto c = std::make_unique<DelayedCall>(DelayedCall{nextCallSeq_++, &owner, owner.life(), key, std::move(call),
                                                     time_.time + std::max(0.0, seconds)});
  delayedCalls_.push_back(std::move(c));
}

void Engine::CancelInvoke(const Behaviour& owner, const MethodKey* key) {
  for (auto& c : delayedCalls_) {
    // A null key matches all of the owner's calls. They are only marked, because RunDelayedCalls
    // may be holding pointers to them.
    if (c->owner == &owner && !c->finished && (!key || c->key == *key)) {
      c->finished = true;
      freedPending_ = true;
    }
  }
}

bool Engine::IsInvoking(const Behaviour& owner, const MethodKey& key) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const auto& c) {
    return c->owner == &owner && !c->finished && c->key == key;
  });
}

void Engine::RunDelayedCalls() {
  std::vector<DelayedCall*> due;
  // Collected before any is made: a call scheduled by one of these waits for the next frame even
  // with zero delay.
  for (auto& c : delayedCalls_) {
    if (!c->finished && c->ownerLife->alive && c->due <= time_.time + kTimeSlack) due.push_back(c.get());
  }
  std::stable_sort(due.begin(), due.end(), [](const DelayedCall* a, const DelayedCall* b) {
    // Earliest deadline first, then order of scheduling: a call due at 0.9 precedes one due at 1.0
    // even if it was scheduled later.
    return a->due < b->due || (a->due == b->due && a->seq < b->seq);
  });
  for (DelayedCall* c : due) {
    if (c->finished || !c->ownerLife->alive) continue;
    // Marked first, so inside the call IsInvoking no longer counts it and the method can schedule
    // itself again.
    c->finished = true;
    freedPending_ = true;
    c->call();
  }
}

// ---------------------------------------------------------------- application life

void Engine::NotifyApplicationPause(bool paused) {
  CurrentScope scope(this);
  std::vector<Behaviour*> snapshot;
  for (Behaviour* b : behaviours_) {
    // Start need not have run yet. The state is not asked again below, so a behaviour disabled by
    // an earlier handler is still told.
    if (b && b->isActiveAndEnabled()) snapshot.push_back(b);
  }
  for (Behaviour* b : snapshot) b->OnApplicationPause(paused);
}

void Engine::NotifyApplicationQuit() {
  CurrentScope scope(this);
  std::vector<Behaviour*> snapshot;
  for (Behaviour* b : behaviours_) {
    if (b && b->isActiveAndEnabled()) snapshot.push_back(b);
  }
  for (Behaviour* b : snapshot) b->OnApplicationQuit();
}

// ---------------------------------------------------------------- state hash

namespace {
struct Fnv {
  std::uint64_t value = 1469598103934665603ULL;
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value ^= p[i];
      value *= 1099511628211ULL;
    }
  }
  void Text(std::string_view s) {
    Bytes(s.data(), s.size());
    // The closing zero byte keeps neighbouring texts apart: "ab", "c" and "a", "bc" would
    // otherwise feed in the same bytes.
    Bytes("\0", 1);
  }
  void Float(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 hash alike
    Bytes(&f, sizeof f);
  }
  void Vec(const Vector3& v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
};
}  // namespace

// Condenses names, tags, active flags, placement and stored settings into one number for comparing
// states. Objects go in list order, so equal states match only if their objects were created in
// the same order. Routines, delayed calls and the clock are left out.
std::uint64_t Engine::StateHash() {
  Fnv h;
  for (const auto& object : objects_) {
    if (!object) continue;
    h.Text(object->name());
    h.Text(object->tag());
    const std::uint8_t flags = object->activeSelf() ? 1 : 0;
    h.Bytes(&flags, 1);
    const Transform& t = object->transform();
    h.Vec(t.position());
    const Quaternion q = t.rotation();
    h.Float(q.x);
    h.Float(q.y);
    h.Float(q.z);
    h.Float(q.w);
    h.Vec(t.lossyScale());
  }
  for (const StoredEntry& entry : store().Entries()) {
    h.Text(entry.key);
    if (const auto* i = std::get_if<std::int64_t>(&entry.value)) {
      h.Bytes(i, sizeof *i);
    } else {
      // A value that is not an integer must be text here, since std::get throws for another type.
      h.Text(std::get<std::string>(entry.value));
    }
  }
  return h.value;
}

}  // namespace platform
