// The crown chase as a player meets it: the scene holds the floor, twelve participants, the crown
// on the holder's head, the arrow at the player's feet and the one-minute clock; the floor never
// sinks; and a round's result panel, pressed through SDL's own queue, credits its coins and rank
// point once, keeps them in the store and goes round the boot scene back to a fresh chase.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arenas/catch_crown.h"
#include "arenas/crown.h"
#include "arenas/directional_arrow.h"
#include "arenas/hex.h"
#include "bots/ai_hexa.h"
#include "characters/hexa_player_controller.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "core/prototype_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/physics/layers.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/testing/harness.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "scenes/characters.h"
#include "scenes/crown_arena.h"
#include "support/sdl_events.h"
#include "ui/crown_result.h"
#include "ui/timer.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

namespace {

class CrownArena : public testing_support::SdlDriven<> {
 public:
  void SetUp() override { Boot({}); }

  // The game as it starts: the boot scene, then the arena.
  void Boot(HarnessOptions options) {
    StartSdl();
    if (IsSkipped()) return;
    devices.reset();
    harness = std::make_unique<Harness>(std::move(options));
    scenes::RegisterArena(harness->Engine(), scenes::Arena::Crown);
    harness->LoadScene(scenes::kBootScene);
    harness->StepSeconds(scenes::kBootSeconds + 0.2);
    ASSERT_EQ(harness->Engine().activeSceneIndex(), scenes::kArenaScene);
    AttachInput();
  }

  void Frame() {
    devices->PumpEvents();
    harness->Step();
  }
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) Frame();
  }
  // `presses` mouse clicks in the middle of the button within one frame, as the window sees them.
  void ClickOn(const Button& button, int presses = 1) {
    UiSystem& ui = harness->Engine().GetOrAddSystem<UiSystem>();
    const Vector2 at = ui.ToTopDown(button.GetComponent<RectTransform>()->screenRect().center());
    for (int i = 0; i < presses; ++i) {
      for (const bool down : {true, false}) Push(testing_support::MouseButtonEvent(down, at));
    }
    Frame();
  }

  PrototypeManager& round() { return *PrototypeManager::instance; }
  CatchCrown& player() { return *round().player; }
  CatchCrown* holder() {
    CatchCrown* found = nullptr;
    for (const Ref<CatchCrown>& p : round().participants) {
      if (p && p->crownOwner) {
        EXPECT_EQ(found, nullptr) << "two holders: " << found->name() << " and " << p->name();
        found = p.get();
      }
    }
    return found;
  }
  // Gives the crown to the player for the rest of the round, as a steal would, with an immunity
  // that outlasts it.
  void CrownThePlayer() {
    for (const Ref<CatchCrown>& p : round().participants) {
      if (p->crownOwner) {
        p->crownOwner = false;
        p->gameObject().SetLayer(CatchCrown::kRobbedLayer);
      }
    }
    player().CrownSteal();
    player().immunityTimer = 100;
  }
};

TEST_F(CrownArena, TheSceneHoldsTheFloorThePlayerElevenBotsAndTheLayersOfTheChase) {
  GameObject* playerObject = FindWithTag("Player");
  ASSERT_NE(playerObject, nullptr);
  const auto bots = FindGameObjectsWithTag("Bot");
  EXPECT_EQ(bots.size(), static_cast<std::size_t>(scenes::kCrownBotCount));
  EXPECT_GE(bots.size(), 9u);
  for (GameObject* bot : bots) {
    EXPECT_NE(bot->GetComponent<HexaPlayerController>(), nullptr) << bot->name();
    EXPECT_NE(bot->GetComponent<CatchCrown>(), nullptr) << bot->name();
    const AIHexa* brain = bot->GetComponent<AIHexa>();
    ASSERT_NE(brain, nullptr) << bot->name();
    EXPECT_TRUE(brain->controller) << bot->name();
    EXPECT_TRUE(brain->ground) << bot->name();
  }
  EXPECT_NE(playerObject->GetComponent<HexaPlayerController>(), nullptr);
  EXPECT_EQ(playerObject->GetComponent<AIHexa>(), nullptr);
  ASSERT_NE(playerObject->GetComponent<DirectionalArrow>(), nullptr);

  // Whoever does not hold the crown is on the player's or the bots' layer, or robbed.
  const int chaserLayers[] = {scenes::kPlayerLayer, scenes::kBotLayer, CatchCrown::kRobbedLayer};
  for (GameObject* bot : bots) {
    if (!bot->GetComponent<CatchCrown>()->crownOwner) {
      EXPECT_EQ(bot->layer(), scenes::kBotLayer) << bot->name();
    }
  }
  if (!playerObject->GetComponent<CatchCrown>()->crownOwner) {
    EXPECT_EQ(playerObject->layer(), scenes::kPlayerLayer);
  }

  // Everybody takes part, and the round counts the bots.
  Frame();
  EXPECT_EQ(round().participants.size(), bots.size() + 1);
  EXPECT_EQ(round().botCounter, static_cast<int>(bots.size()));
  EXPECT_EQ(round().player.get(), playerObject->GetComponent<CatchCrown>());

  // The holder's and the robbed layers have names; every participant looks for holders on the one
  // and for chasers on every layer a non-holder can be on.
  EXPECT_FALSE(Layers::Name(CatchCrown::kHolderLayer).empty());
  EXPECT_FALSE(Layers::Name(CatchCrown::kRobbedLayer).empty());
  for (const Ref<CatchCrown>& p : round().participants) {
    EXPECT_TRUE(p->ownerMask.Contains(CatchCrown::kHolderLayer)) << p->name();
    EXPECT_FALSE(p->nonOwnerMask.Contains(CatchCrown::kHolderLayer)) << p->name();
    for (int layer : chaserLayers) EXPECT_TRUE(p->nonOwnerMask.Contains(layer)) << p->name() << " " << layer;
    EXPECT_GT(p->stealRadius, 0) << p->name();
    EXPECT_GT(p->searchDelay, 0) << p->name();
    EXPECT_TRUE(p->head) << p->name();
    EXPECT_TRUE(p->crown) << p->name();
  }

  // The floor is a hexagon of tiles around (25, -5), each standing where a character can walk.
  const auto tiles = FindObjectsOfType<Hex>();
  ASSERT_EQ(tiles.size(),
            static_cast<std::size_t>(3 * scenes::kCrownFloorRings * (scenes::kCrownFloorRings + 1) + 1));
  Vector3 sum;
  for (const Hex* tile : tiles) sum = sum + tile->transform().position();
  const Vector3 middle = sum / static_cast<float>(tiles.size());
  EXPECT_NEAR(middle.x, AIHexa::kCenterX, 1e-3f);
  EXPECT_NEAR(middle.z, AIHexa::kCenterZ, 1e-3f);
}

TEST_F(CrownArena, TheCrownSitsOnOneHeadTheArrowPointsAtItAndTheClockCountsDownFromAMinute) {
  Frame();
  const Timer* timer = FindObjectOfType<Timer>();
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->timerText);
  EXPECT_EQ(timer->timerText->text, "01:00");
  EXPECT_TRUE(timer->timerText->gameObject().activeInHierarchy());

  // One holder from the start; kept the holder here, by its next check the crown is on its
  // head, upright.
  const Crown* crown = FindObjectOfType<Crown>();
  ASSERT_NE(crown, nullptr);
  EXPECT_TRUE(crown->magicFX);
  CatchCrown* owner = holder();
  ASSERT_NE(owner, nullptr);
  owner->immunityTimer = 100;
  Seconds(owner->searchDelay + 0.05);
  EXPECT_EQ(owner->gameObject().layer(), CatchCrown::kHolderLayer);
  const Transform& crownAt = crown->transform();
  EXPECT_EQ(crownAt.parent(), owner->head.get());
  EXPECT_LT(Vector3::Distance(crownAt.position(), owner->head->position()), 1e-3f);
  EXPECT_GT(owner->head->position().y, owner->transform().position().y);
  const MeshRenderer* crownMesh = crown->gameObject().GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(crownMesh, nullptr);
  EXPECT_GT(crownMesh->transform().up().y, 0.99f) << "the crown lies on its side";

  // The crown's animation ends, once a turn, in a puff of magic where the crown is.
  const auto puffs = [] {
    std::vector<Vector3> at;
    for (const ParticleSystem* p : FindObjectsOfType<ParticleSystem>()) {
      if (p->gameObject().name() == "Spawn Bot Effect") at.push_back(p->transform().position());
    }
    return at;
  };
  EXPECT_TRUE(puffs().empty());
  while (harness->Engine().timeState().timeSinceLevelLoad < 2.4) Frame();
  EXPECT_TRUE(puffs().empty());
  while (harness->Engine().timeState().timeSinceLevelLoad < 2.6) Frame();
  const std::vector<Vector3> made = puffs();
  ASSERT_EQ(made.size(), 1u);
  // Where the crown was a frame or two ago, on a head that runs on.
  EXPECT_LT(Vector3::Distance(made.front(), crownAt.position()), 1.0f);

  // Unless the player holds the crown, the arrow shows and points flat at it.
  const DirectionalArrow& arrow = *FindWithTag("Player")->GetComponent<DirectionalArrow>();
  ASSERT_TRUE(arrow.arrow);
  if (!player().crownOwner) {
    EXPECT_TRUE(arrow.arrow->gameObject().activeInHierarchy());
    Vector3 toCrown = crownAt.position() - arrow.arrow->position();
    toCrown.y = 0;
    EXPECT_GT(Vector3::Dot(arrow.arrow->forward(), toCrown.normalized()), 0.999f);
    EXPECT_NE(arrow.arrow->gameObject().GetComponentInChildren<MeshRenderer>(), nullptr);
  }
  CrownThePlayer();
  Seconds(0.5);
  EXPECT_FALSE(arrow.arrow->gameObject().activeInHierarchy());
  EXPECT_EQ(crownAt.parent(), player().head.get());

  // Ten and a half seconds in, the clock shows fifty; the floor has not sunk under anybody.
  while (harness->Engine().timeState().timeSinceLevelLoad < 10.5) Frame();
  EXPECT_EQ(timer->timerText->text, "00:50");
  for (const Hex* tile : FindObjectsOfType<Hex>()) {
    ASSERT_FALSE(tile->isDisappearing) << tile->name();
    ASSERT_FALSE(tile->gameStarted) << tile->name();
  }
}

// How a round can end, and what its restart pays.
struct ResultCase {
  const char* name;
  std::function<void(CrownArena&)> decide;
  bool won;
  int coins;
  int rank;
};

TEST_F(CrownArena, TheResultPanelsRestartCreditsTheRoundOnceKeepsItAndComesBackToAFreshChase) {
  const auto timeUp = [](CrownArena& t) {
    FindObjectOfType<Timer>()->timeRemaining = 0.2f;
    t.Seconds(0.5);
  };
  const ResultCase cases[] = {
      {"the player holds the crown when time is up",
       [&](CrownArena& t) {
         t.CrownThePlayer();
         timeUp(t);
       },
       true, CrownResult::kWinCoins, 1},
      {"a bot holds the crown when time is up",
       [&](CrownArena& t) {
         t.Seconds(0.5);
         if (t.player().crownOwner) {
           // Handed on to a bot, as a steal would, for the rest of the round.
           t.player().crownOwner = false;
           CatchCrown& bot = *FindWithTag("Bot")->GetComponent<CatchCrown>();
           bot.CrownSteal();
           bot.immunityTimer = 100;
         }
         for (const Ref<CatchCrown>& p : t.round().participants) {
           if (p->crownOwner) p->immunityTimer = 100;
         }
         timeUp(t);
       },
       false, CrownResult::kLoseCoins, 0},
      {"the player runs off the floor",
       [](CrownArena& t) {
         GameObject& body = t.player().gameObject();
         body.transform().SetPosition({60, body.transform().position().y, -5});
         t.Seconds(4);
         EXPECT_FALSE(body.activeSelf());
       },
       false, CrownResult::kLoseCoins, 0},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    Boot({});
    if (IsSkipped()) return;
    Frame();
    c.decide(*this);
    ASSERT_TRUE(round().decided());
    EXPECT_EQ(round().won(), c.won);
    const CrownResult& result = *FindObjectOfType<CrownResult>();
    const Ref<GameObject>& shown = c.won ? result.winPanel : result.losePanel;
    const Ref<GameObject>& hidden = c.won ? result.losePanel : result.winPanel;
    ASSERT_TRUE(shown->activeInHierarchy());
    EXPECT_FALSE(hidden->activeInHierarchy());
    EXPECT_EQ(ProfileManager::instance->cash, 0);

    // Two quick taps: the round pays once.
    ClickOn(c.won ? *result.winRestartBtn : *result.loseRestartBtn, 2);
    EXPECT_EQ(Prefs::GetInt("PLAYER_CASH", 0), c.coins);
    EXPECT_EQ(Prefs::GetInt("Rank", 0), c.rank);

    // Round the boot scene back to the arena, with a round that has only begun.
    Seconds(scenes::kBootSeconds + 0.5);
    ASSERT_EQ(harness->Engine().activeSceneIndex(), scenes::kArenaScene);
    ASSERT_TRUE(PrototypeManager::instance);
    EXPECT_FALSE(round().decided());
    EXPECT_EQ(FindObjectOfType<Timer>()->timerText->text, "01:00");
    EXPECT_EQ(ProfileManager::instance->cash, c.coins);

    // And the next run of the game finds them in the store.
    Boot({.store = harness->SharedStore()});
    if (IsSkipped()) return;
    EXPECT_EQ(ProfileManager::instance->cash, c.coins);
    EXPECT_EQ(GameManager::Instance->rank, c.rank);
  }
}

}  // namespace
}  // namespace ZUMBLY_TEST_UNIT
