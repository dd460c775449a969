// Waking, enabling, deactivation, destruction and Ref.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Scene builders registered on a Harness create objects carrying Tracer components, and each
// Tracer callback appends "label.Callback" to this shared vector. LoadScene runs the builder and
// wakes what it made, while Step moves the engine on by frames. Tests then compare the vector with
// an exact sequence, so a missing, extra or reordered callback fails. They clear it between
// phases, so that a comparison covers just the calls since the last clear. Where callbacks are not
// the point, the tests look at Refs, Find results or the log instead.
std::vector<std::string> events;

class Tracer : public Behaviour {
 public:
  std::string label;
  Ref<GameObject> wired;   // set by the builder after this component was added
  // Holds what wired looked like at the moment of Awake, since a later look could not tell when
  // the Ref was set.
  bool sawWiredInAwake = false;
  void Awake() override {
    sawWiredInAwake = static_cast<bool>(wired);
    events.push_back(label + ".Awake");
  }
  void OnEnable() override { events.push_back(label + ".OnEnable"); }
  void Start() override { events.push_back(label + ".Start"); }
  void OnDisable() override { events.push_back(label + ".OnDisable"); }
  void OnDestroy() override { events.push_back(label + ".OnDestroy"); }
};

// The label is set after AddComponent returns, so a callback fired from inside AddComponent would
// be recorded without it. Calling this from a scene builder avoids that, because waking waits
// until the builder is done.
Tracer& AddTracer(GameObject& object, std::string label) {
  auto& t = object.AddComponent<Tracer>();
  t.label = std::move(label);
  return t;
}

class Lifecycle : public ::testing::Test {
 protected:
  // The vector is global and outlives a single test, so without this a test would also see
  // callbacks from the one before it.
  void SetUp() override { events.clear(); }
};

TEST_F(Lifecycle, ObjectsWakeAfterTheWholeSceneIsBuiltInCreationOrder) {
  Harness harness;
  Tracer* first = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& a = engine.CreateGameObject("a");
    first = &AddTracer(a, "a1");
    AddTracer(a, "a2");
    GameObject& b = engine.CreateGameObject("b");
    AddTracer(b, "b1");
    first->wired = b;  // wired after the component exists: Awake still sees it
    EXPECT_TRUE(events.empty()) << "nothing wakes while the builder runs";
  });
  harness.LoadScene(0);
  EXPECT_TRUE(first->sawWiredInAwake);
  // Awake and OnEnable run as a pair for one component before the next component wakes; it is not
  // all Awakes followed by all OnEnables.
  EXPECT_EQ(events, (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b1.Awake",
                                              "b1.OnEnable"}));
  events.clear();
  harness.Step();
  // Start is held back until the first frame, which is why it is absent from the list after
  // LoadScene.
  EXPECT_EQ(events, (std::vector<std::string>{"a1.Start", "a2.Start", "b1.Start"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenFirstActivatedAndDisabledBehavioursGetNoOnEnable) {
  Harness harness;
  GameObject* panel = nullptr;
  Tracer* off = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    panel = &engine.CreateGameObject("panel");
    AddTracer(*panel, "panel");
    GameObject& child = engine.CreateGameObject("child");
    child.transform().SetParent(&panel->transform());
    AddTracer(child, "child");
    // The child is already parented here, so switching off the panel keeps both objects from
    // waking at load.
    panel->SetActive(false);
    GameObject& other = engine.CreateGameObject("other");
    off = &AddTracer(other, "off");
    off->SetEnabled(false);
  });
  harness.LoadScene(0);
  // A disabled behaviour on an active object still gets Awake, but no OnEnable. The panel and its
  // child stay silent because their objects are inactive.
  EXPECT_EQ(events, (std::vector<std::string>{"off.Awake"}));
  events.clear();
  panel->SetActive(true);
  // The callbacks arrive inside SetActive, with no Step in between, and the parent's come before
  // the child's.
  EXPECT_EQ(events, (std::vector<std::string>{"panel.Awake", "panel.OnEnable", "child.Awake", "child.OnEnable"}));
  events.clear();
  panel->SetActive(false);
  panel->SetActive(true);
  // Awake is missing on the second activation because it runs once per component; OnDisable and
  // OnEnable repeat with each switch.
  EXPECT_EQ(events, (std::vector<std::string>{"panel.OnDisable", "child.OnDisable", "panel.OnEnable", "child.OnEnable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesRefs) {
  Harness harness;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& parent = engine.CreateGameObject("parent");
    AddTracer(parent, "parent");
    GameObject& child = engine.CreateGameObject("child");
    child.transform().SetParent(&parent.transform());
    AddTracer(child, "child");
  });
  harness.LoadScene(0);
  // One frame lets the Start calls happen now, so that the clear below removes them from the
  // record.
  harness.Step();
  Ref<GameObject> parent = harness.Engine().Find("parent");
  Ref<Tracer> childTracer = harness.Engine().Find("child")->GetComponent<Tracer>();
  events.clear();

  Destroy(*parent);
  EXPECT_TRUE(parent) << "a destroyed object still answers until the end of the frame";
  // The child goes with its parent, but at the same late moment, so it can still be found here.
  EXPECT_NE(harness.Engine().Find("child"), nullptr);
  EXPECT_TRUE(events.empty());

  harness.Step();
  EXPECT_FALSE(parent);
  EXPECT_FALSE(childTracer);
  EXPECT_EQ(harness.Engine().Find("child"), nullptr);
  // Every OnDisable in the destroyed tree comes before the first OnDestroy, and within each round
  // the parent precedes the child.
  EXPECT_EQ(events, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy",
                                              "child.OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) { engine.CreateGameObject("fx"); });
  harness.LoadScene(0);
  Ref<GameObject> fx = harness.Engine().Find("fx");
  Destroy(*fx, 1.5);
  // 1.4 seconds is short of the 1.5 second delay; the further 0.2 brings the total to 1.6 and
  // passes it.
  harness.StepSeconds(1.4);
  EXPECT_TRUE(fx);
  harness.StepSeconds(0.2);
  EXPECT_FALSE(fx);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) { AddTracer(engine.CreateGameObject("o"), "t"); });
  harness.LoadScene(0);
  harness.Step();
  GameObject* object = harness.Engine().Find("o");
  Ref<Tracer> tracer = object->GetComponent<Tracer>();
  events.clear();
  Destroy(*tracer);
  harness.Step();
  EXPECT_FALSE(tracer);
  // The raw object pointer may still be used after the frame because just the component was
  // destroyed, not its owner.
  EXPECT_EQ(object->GetComponent<Tracer>(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"t.OnDisable", "t.OnDestroy"}));
  EXPECT_NE(harness.Engine().Find("o"), nullptr);
}

TEST_F(Lifecycle, MisuseIsLoggedAndIgnored) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    GameObject& a = engine.CreateGameObject("a");
    GameObject& b = engine.CreateGameObject("b");
    b.transform().SetParent(&a.transform());
    // b is already a child of a, so this request is refused and a stays a root, as the parent
    // check below confirms.
    a.transform().SetParent(&b.transform());  // a cycle
    // Layers run from 0 to 31, so 32 is the first value past the end; the layer keeps its old
    // value of 0.
    a.SetLayer(32);
  });
  harness.LoadScene(0);
  // No builder is registered under 7. The current scene must survive the failed request, since a
  // is looked up and used right after it.
  harness.LoadScene(7);
  GameObject* a = harness.Engine().Find("a");
  Destroy(a->transform());
  harness.Step();
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(a->layer(), 0);
  const auto log = harness.Log();
  auto mentions = [&](std::string_view text) {
    // Counts log lines containing the text; expecting exactly 1 catches a misuse that is reported
    // twice as well as one that goes unreported.
    return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(mentions("descendant"), 1);
  EXPECT_EQ(mentions("outside 0 to 31"), 1);
  EXPECT_EQ(mentions("build index 7"), 1);
  EXPECT_EQ(mentions("cannot be destroyed"), 1);
}

TEST_F(Lifecycle, FindsSeeActiveObjectsOnlyInCreationOrder) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    for (const char* name : {"b1", "b2", "b3"}) {
      GameObject& bot = engine.CreateGameObject(name);
      bot.SetTag("Bot");
      AddTracer(bot, name);
    }
    // Find already works inside the builder, before anything has woken. With b2 switched off, the
    // searches below must skip the middle object and keep the order of the others.
    engine.Find("b2")->SetActive(false);
  });
  harness.LoadScene(0);
  std::vector<std::string> names;
  for (GameObject* bot : FindGameObjectsWithTag("Bot")) names.push_back(bot->name());
  EXPECT_EQ(names, (std::vector<std::string>{"b1", "b3"}));
  EXPECT_EQ(FindObjectsOfType<Tracer>().size(), 2u);
  // Passing true includes inactive objects, which brings b2's Tracer back into the count.
  EXPECT_EQ(FindObjectsOfType<Tracer>(true).size(), 3u);
  EXPECT_EQ(FindWithTag("Bot")->name(), "b1");
  EXPECT_EQ(FindWithTag("Player"), nullptr);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
