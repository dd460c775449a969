/*
 * Start gathers the scene's bots and participants, then StartGame hands out the crown. Update
 * watches botCounter from there on. Win, Lose and WinCheck all end in Decide, where decided_ lets
 * only the first result through to show its panel and stop the participants.
 */
#include "core/prototype_manager.h"

#include "arenas/catch_crown.h"
#include "bots/ai_hexa.h"
#include "characters/hexa_player_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"

using namespace platform;

void PrototypeManager::Awake() {
  instance = this;
}

void PrototypeManager::Start() {
  ais.clear();
  for (AIHexa* ai : FindObjectsOfType<AIHexa>()) ais.emplace_back(ai);
  participants.clear();
  for (CatchCrown* participant : FindObjectsOfType<CatchCrown>()) participants.emplace_back(participant);
  // An arena without bots leaves 0 here, which Update takes as a win.
  botCounter = static_cast<int>(ais.size());
  GameObject* playerObject = FindWithTag("Player");
  player = playerObject ? playerObject->GetComponent<CatchCrown>() : nullptr;
  StartGame();
}

void PrototypeManager::StartGame() {
  // Clears every owner before the draw, so no claim to the crown is left from earlier.
  for (const Ref<CatchCrown>& participant : participants) {
    if (participant) participant->crownOwner = false;
  }
  if (participants.empty()) return;
  const Ref<CatchCrown>& first = participants[Random::Range(0, static_cast<int>(participants.size()))];
  if (first) first->CrownSteal();
}

void PrototypeManager::Update() {
  // Calls Win again on each frame once the bots are gone; Decide ignores the repeats.
  if (botCounter <= 0) Win();
}

void PrototypeManager::Win() {
  Decide(true);
}

void PrototypeManager::Lose() {
  Decide(false);
}

void PrototypeManager::WinCheck() {
  if (decided_) return;
  if (player && player->crownOwner) {
    Win();
  } else {
    Lose();
  }
}

void PrototypeManager::RestartGame() {
  SceneManager::LoadScene(0);
}

void PrototypeManager::Decide(bool won) {
  if (decided_) return;
  decided_ = true;
  // Set before StopEveryone, which reads it to choose between the dance and standing still.
  won_ = won;
  const Ref<GameObject>& panel = won ? winPanel : losePanel;
  if (panel) panel->SetActive(true);
  StopEveryone();
}

void PrototypeManager::StopEveryone() {
  for (const Ref<CatchCrown>& participant : participants) {
    if (!participant || !participant->gameObject().activeInHierarchy()) continue;
    // The crown stays where the result found it.
    participant->StopAllCoroutines();
    HexaPlayerController* body = participant->GetComponent<HexaPlayerController>();
    if (!body) continue;
    // After a loss the player takes the other branch and is halted like the bots.
    if (won_ && participant == player) {
      body->Win();
    } else {
      body->canMove = false;
      body->Horizontal = 0;
      body->Vertical = 0;
    }
  }
}
