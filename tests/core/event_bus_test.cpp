// The main event bus and the round HUD's hub.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/events_manager.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Checks in what order, how often and when listeners run on two event hubs: the EventManager bus,
// which keeps its listeners by EventKind, and EventsManager, which has separate events for game
// start and win. Handlers append a label to the shared list heard, so one comparison covers who
// ran, how many times and in what order. The list outlives a single test, so the fixture, or the
// test itself, must clear it before anything is recorded. Scenes are registered first and loaded
// next, and only then are components and the static instances looked up.
std::vector<std::string> heard;

class Ear : public Behaviour {
 public:
  std::string label;
  void Hear() { heard.push_back(label); }
  void Other() { heard.push_back(label + ".other"); }
  // Removes its own registration while the dispatch that called it is still running. The listener
  // built here equals the registered one because it names the same object and the same method.
  void HearAndLeave() {
    heard.push_back(label);
    EventManager::Instance->StopListening(EventKind::ON_DIED, Listener::Of(this, &Ear::HearAndLeave));
  }
  // Registers Hear rather than itself, so each run adds one more plain entry at the end of the
  // list.
  void HearAndAddAnother() {
    heard.push_back(label);
    EventManager::Instance->StartListening(EventKind::ON_DIED, Listener::Of(this, &Ear::Hear));
  }
  // The two labels bracket the inner trigger: what the win listeners record can land between them
  // only if they run before TriggerEvent returns.
  void HearAndRaiseWin() {
    heard.push_back(label + ".before");
    EventManager::Instance->TriggerEvent(EventKind::ON_WIN);
    heard.push_back(label + ".after");
  }
};

class EventBus : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    harness.RegisterScene(0, [](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      for (const char* label : {"a", "b", "c"}) engine.CreateGameObject(label).AddComponent<Ear>().label = label;
    });
    harness.LoadScene(0);
    // Looked up by name, since the scene builder hands nothing back; the names match the labels
    // that the handlers record.
    a = harness.Engine().Find("a")->GetComponent<Ear>();
    b = harness.Engine().Find("b")->GetComponent<Ear>();
    c = harness.Engine().Find("c")->GetComponent<Ear>();
    bus = EventManager::Instance.get();
  }
  Harness harness;
  Ear* a = nullptr;
  Ear* b = nullptr;
  Ear* c = nullptr;
  EventManager* bus = nullptr;
};

TEST_F(EventBus, AKindNobodyRegisteredForDoesNothingAndCreatesNoEntry) {
  bus->TriggerEvent(EventKind::ON_WIN);
  // An empty entry would be as silent as a missing one, so only a look into the dictionary tells
  // the two apart.
  EXPECT_FALSE(bus->eventDictionary->contains(EventKind::ON_WIN));
  bus->StopListening(EventKind::ON_WIN, Listener::Of(a, &Ear::Hear));
  EXPECT_FALSE(bus->eventDictionary->contains(EventKind::ON_WIN));
  EXPECT_TRUE(heard.empty());
}

TEST_F(EventBus, ListenersRunInRegistrationOrderAndTwiceWhenRegisteredTwice) {
  bus->StartListening(EventKind::ON_DIED, Listener::Of(b, &Ear::Hear));
  bus->StartListening(EventKind::ON_DIED, Listener::Of(a, &Ear::Hear));
  bus->StartListening(EventKind::ON_DIED, Listener::Of(b, &Ear::Hear));
  // A listener of another kind serves as a control: "c" must not show up when ON_DIED is raised.
  bus->StartListening(EventKind::ON_WIN, Listener::Of(c, &Ear::Hear));
  bus->TriggerEvent(EventKind::ON_DIED);
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "a", "b"}));

  heard.clear();
  bus->StopListening(EventKind::ON_DIED, Listener::Of(b, &Ear::Hear));  // one removal takes both
  bus->TriggerEvent(EventKind::ON_DIED);
  EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
  bus->StopListening(EventKind::ON_DIED, Listener::Of(a, &Ear::Hear));
  EXPECT_TRUE(bus->eventDictionary->contains(EventKind::ON_DIED)) << "an emptied entry stays";
}

TEST_F(EventBus, RemovalComparesBothTheObjectAndTheMethod) {
  bus->StartListening(EventKind::ON_DIED, Listener::Of(a, &Ear::Hear));
  bus->StartListening(EventKind::ON_DIED, Listener::Of(a, &Ear::Other));
  bus->StartListening(EventKind::ON_DIED, Listener::Of(b, &Ear::Hear));
  // This listener shares its object with one of the other two and its method with the other.
  // Comparing only one half would also remove "a.other" or "b".
  bus->StopListening(EventKind::ON_DIED, Listener::Of(a, &Ear::Hear));
  bus->StopListening(EventKind::ON_DIED, Listener::Of(c, &Ear::Other));  // never registered
  bus->TriggerEvent(EventKind::ON_DIED);
  EXPECT_EQ(heard, (std::vector<std::string>{"a.other", "b"}));
}

TEST_F(EventBus, DispatchWorksOnTheListAsItStoodWhenItBegan) {
  bus->StartListening(EventKind::ON_DIED, Listener::Of(a, &Ear::HearAndLeave));
  bus->StartListening(EventKind::ON_DIED, Listener::Of(b, &Ear::HearAndAddAnother));
  bus->StartListening(EventKind::ON_DIED, Listener::Of(c, &Ear::Hear));
  bus->TriggerEvent(EventKind::ON_DIED);
  // During this dispatch a takes itself off and b appends a Hear of its own, yet the three
  // original entries each run once.
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}))
      << "a handler leaving does not stop the others; one joining hears only later announcements";
  heard.clear();
  bus->TriggerEvent(EventKind::ON_DIED);
  // The list is now b's HearAndAddAnother, c's Hear and b's added Hear. This run appends yet
  // another Hear for b, which again stays unheard until a later trigger.
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "c", "b"}));
}

TEST_F(EventBus, AnAnnouncementRaisedInsideAHandlerIsDeliveredBeforeTheOuterOneGoesOn) {
  bus->StartListening(EventKind::ON_DIED, Listener::Of(a, &Ear::HearAndRaiseWin));
  bus->StartListening(EventKind::ON_DIED, Listener::Of(b, &Ear::Hear));
  bus->StartListening(EventKind::ON_WIN, Listener::Of(c, &Ear::Hear));
  bus->TriggerEvent(EventKind::ON_DIED);
  EXPECT_EQ(heard, (std::vector<std::string>{"a.before", "c", "a.after", "b"}));
}

TEST_F(EventBus, AListenerWhoseObjectWasDestroyedIsSkipped) {
  bus->StartListening(EventKind::ON_DIED, Listener::Of(a, &Ear::Hear));
  bus->StartListening(EventKind::ON_DIED, Listener::Of(b, &Ear::Hear));
  Destroy(a->gameObject());
  // Gives the engine a frame to carry out the destruction. The test never unregisters a, so
  // leaving it out is up to the bus.
  harness.Step();
  bus->TriggerEvent(EventKind::ON_DIED);
  EXPECT_EQ(heard, (std::vector<std::string>{"b"}));
}

// A scene component that registers while enabled, as every listener of the game does.
class SceneEar : public Behaviour {
 public:
  // Both calls build an equal listener from this object and Hear, so disabling takes back exactly
  // what enabling added.
  void OnEnable() override { EventManager::Listen(EventKind::ON_BOT_DIED, Listener::Of(this, &SceneEar::Hear)); }
  void OnDisable() override { EventManager::Unlisten(EventKind::ON_BOT_DIED, Listener::Of(this, &SceneEar::Hear)); }
  void Hear() { heard.push_back("scene"); }
};

// A persistent component that registered once and stays.
class KeptEar : public Behaviour {
 public:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
  // There is no matching Unlisten, so a "kept" heard after several loads means that the
  // registration made in the first scene is still held by the current bus.
  void Start() override { EventManager::Listen(EventKind::ON_BOT_DIED, Listener::Of(this, &KeptEar::Hear)); }
  void Hear() { heard.push_back("kept"); }
};

TEST(EventBusAcrossLoads, TheReloadedSceneBusDestroysItselfAndTheFirstKeepsItsRegistrations) {
  heard.clear();
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    engine.CreateGameObject("EventManager").AddComponent<EventManager>();
    engine.CreateGameObject("kept").AddComponent<KeptEar>();
    engine.CreateGameObject("loader");
  });
  harness.RegisterScene(1, [](Engine& engine) {
    engine.CreateGameObject("EventManager").AddComponent<EventManager>();
    engine.CreateGameObject("ear").AddComponent<SceneEar>();
  });
  harness.LoadScene(0);
  // Taken before the other loads, so the comparison below shows that none of the later buses took
  // the first one's place.
  Ref<EventManager> first = EventManager::Instance;
  harness.Step();
  // Each load brings one more bus and one more SceneEar; the step after it lets the surplus bus go
  // before the buses are counted.
  for (int load = 0; load < 3; ++load) {
    harness.LoadScene(1);
    harness.Step();
  }
  EXPECT_EQ(EventManager::Instance, first);
  EXPECT_EQ(harness.Engine().FindObjectsOfType<EventManager>().size(), 1u);
  EventManager::Trigger(EventKind::ON_BOT_DIED);
  EXPECT_EQ(heard, (std::vector<std::string>{"kept", "scene"}))
      << "each reload's component replaced the last one's registration";
}

class HubEar : public Behaviour {
 public:
  std::string label;
  void Started() { heard.push_back(label + ".start"); }
  void Won() { heard.push_back(label + ".win"); }
};

TEST(RoundHub, SubscribersRunInOrderAndUnsubscribeRemovesTheMostRecentRegistration) {
  heard.clear();
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    engine.CreateGameObject("hub").AddComponent<EventsManager>();
    engine.CreateGameObject("x").AddComponent<HubEar>().label = "x";
    engine.CreateGameObject("y").AddComponent<HubEar>().label = "y";
  });
  harness.LoadScene(0);
  EventsManager& hub = *EventsManager::instance;
  auto* x = harness.Engine().Find("x")->GetComponent<HubEar>();
  auto* y = harness.Engine().Find("y")->GetComponent<HubEar>();

  hub.Win();
  EXPECT_TRUE(heard.empty()) << "a win with no subscribers does nothing";

  hub.OnGameStart.Subscribe(Listener::Of(x, &HubEar::Started));
  hub.OnGameStart.Subscribe(Listener::Of(y, &HubEar::Started));
  hub.OnGameStart.Subscribe(Listener::Of(x, &HubEar::Started));
  hub.OnWinGame.Subscribe(Listener::Of(y, &HubEar::Won));
  // The registrations are x, y, x. Dropping the latest leaves x, y, while dropping the earliest
  // would leave y, x, so the order heard below tells which one went.
  hub.OnGameStart.Unsubscribe(Listener::Of(x, &HubEar::Started));
  // The object is subscribed here but with Started, not Won, so y must still be heard for both the
  // start and the win.
  hub.OnGameStart.Unsubscribe(Listener::Of(y, &HubEar::Won));  // unknown: ignored
  hub.StartGame();
  hub.Win();
  EXPECT_EQ(heard, (std::vector<std::string>{"x.start", "y.start", "y.win"}));
}

// Unlike the bus above, where the first instance stays, a later hub takes over. The second load
// checks that the static instance moves on to the new scene's hub2 and does not stay with the hub
// of the scene before.
TEST(RoundHub, TheLastHubCreatedIsTheCurrentOne) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    engine.CreateGameObject("hub1").AddComponent<EventsManager>();
    engine.CreateGameObject("hub2").AddComponent<EventsManager>();
  });
  harness.LoadScene(0);
  EXPECT_EQ(&EventsManager::instance->gameObject(), harness.Engine().Find("hub2"));
  harness.LoadScene(0);
  EXPECT_EQ(&EventsManager::instance->gameObject(), harness.Engine().Find("hub2"));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
