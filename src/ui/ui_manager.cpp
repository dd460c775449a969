/*
 * Runs a round's screens from the start panel to the reload. Start binds the buttons,
 * StartCountDown spawns and counts the bots, and the StartGame coroutine hands over to play 3.5
 * seconds later. OnDeath and WinCheck each end the round: they set cashToAdd_, swap the panels and
 * raise isGameEnded_. RestartGame then credits cashToAdd_ and reloads the scene, so the coins of a
 * round are paid on leaving it, not when its panel appears.
 */
#include "ui/ui_manager.h"

#include "arenas/hex_manager.h"
#include "arenas/preset.h"
#include "characters/name.h"
#include "characters/name_ui.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/events_manager.h"
#include "core/fx_manager.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "core/sound_manager.h"
#include "core/spawn_manager.h"
#include "core/upcoming.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_api.h"
#include "platform/ui/image.h"
#include "services/facebook_analytics.h"

using namespace platform;

Ref<UIManager> UIManager::instance;

namespace {

// An unset reference is skipped here and in the button helpers below, so a scene may leave a panel
// or button out.
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void ShowButton(const Ref<Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

void Bind(const Ref<Button>& button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}

void Unbind(const Ref<Button>& button) {
  if (button) button->onClick.RemoveAllListeners();
}

SoundManager* Sounds() {
  return SoundManager::instance.get();
}

}  // namespace

void UIManager::Awake() {
  instance = this;
}

void UIManager::OnEnable() {
  // Emptied first, so that enabling the component again does not add the same names a second time.
  names.clear();
  std::string::size_type from = 0;
  for (;;) {
    const std::string::size_type at = namesFile.find('\n', from);
    if (at == std::string::npos) {
      // What follows the last newline is a name too, even when it is empty: "Al\nBo\n" gives "Al",
      // "Bo" and "", and an empty text gives one empty name.
      names.push_back(namesFile.substr(from));
      break;
    }
    names.push_back(namesFile.substr(from, at - from));
    from = at + 1;
  }
}

void UIManager::Start() {
  Bind(startBtn, [this] { StartCountDown(); });
  Bind(restartBtn, [this] { RestartGame(); });
  Bind(continueBtn, [this] { RestartGame(); });
  Bind(loseItButton, [this] { RestartGame(); });
  Bind(skinButton, [this] { OpenSkinPanel(); });
  Bind(dailyRewardButton, [this] { OpenDailyRewardPanel(); });
  Bind(namesButton, [this] { ToggleNames(); });
  UpdateBotCount();
  UpdateCash();
  Show(joystickPanel, false);
  // Both calls are delayed and do nothing to the placeholder or the button picture if GameManager
  // has no instance by then.
  Invoke(&UIManager::UpdatePlayerName, 0.1);
  Invoke(&UIManager::UpdateNamesSprite, 0.5);
}

void UIManager::OnDisable() {
  for (const Ref<Button>* button :
       {&startBtn, &restartBtn, &continueBtn, &skinButton, &loseItButton, &dailyRewardButton, &namesButton}) {
    // The handlers bound in Start capture a bare this, so they must be off the buttons before the
    // component goes away.
    Unbind(*button);
  }
}

void UIManager::UpdateBotCount() {
  // Counts the tagged objects afresh each time; botCount, which WinCheck and PlaceCheck read,
  // stays as it was until the next call.
  botCount = static_cast<int>(FindGameObjectsWithTag("Bot").size());
  if (botCountText) botCountText->text = std::to_string(botCount);
}

void UIManager::StartCountDown() {
  if (countDownAnim) countDownAnim->SetTrigger("count");
  if (SpawnManager::instance) SpawnManager::instance->SpawnBots();
  // Has to follow SpawnBots: the number counted in Start does not include the bots spawned just
  // now.
  UpdateBotCount();
  Show(inGamePanel, true);
  if (SoundManager* sounds = Sounds(); sounds && sounds->sfxSource) {
    sounds->sfxSource->PlayOneShot(sounds->countDown_SFX);
  }
  ShowButton(startBtn, false);
  ShowButton(skinButton, false);
  ShowButton(dailyRewardButton, false);
  ShowButton(namesButton, false);
  Show(rank, false);
  upcoming::ClearRewardedVideoWatched();
  StartCoroutine(StartGame());
}

Routine UIManager::StartGame() {
  // The music starts 2 seconds into the countdown; the joystick and the StartGame event follow 1.5
  // seconds after that, 3.5 seconds in all.
  co_await WaitForSeconds{2};
  if (SoundManager* sounds = Sounds(); sounds && sounds->bgmSource) {
    sounds->bgmSource->clip = sounds->bgm;
    sounds->bgmSource->loop = true;
    sounds->bgmSource->Play();
  }
  co_await WaitForSeconds{1.5};
  Show(joystickPanel, true);
  Show(startPanel, false);
  if (EventsManager::instance) EventsManager::instance->StartGame();
}

void UIManager::OnDeath() {
  cashToAdd_ = kDeathCash;
  upcoming::UpdateGameSession();
  Show(deathPanel, true);
  Show(joystickPanel, false);
  Show(inGamePanel, false);
  PlaceCheck();
  if (FacebookAnalytics::Instance) FacebookAnalytics::Instance->SendEvent("loose");
  isGameEnded_ = true;
}

void UIManager::WinCheck() {
  // May be called again and again: once isGameEnded_ is set nothing more happens, so the rank
  // point and the win event are given once. OnDeath sets the same flag, so a lost round cannot
  // turn into a win when the bots run out later.
  if (botCount > 1 || isGameEnded_) return;
  cashToAdd_ = kWinCash;
  Show(winPanel, true);
  Show(joystickPanel, false);
  if (EventsManager::instance) EventsManager::instance->Win();
  if (SoundManager* sounds = Sounds()) {
    if (sounds->sfxSource) sounds->sfxSource->PlayOneShot(sounds->win_SFX);
    if (sounds->bgmSource) sounds->bgmSource->Stop();
  }
  Show(inGamePanel, false);
  upcoming::UpdateGameSession();
  PlaceCheck();
  if (GameManager::Instance) GameManager::Instance->AddRank(1);
  isGameEnded_ = true;
  if (FacebookAnalytics::Instance) FacebookAnalytics::Instance->SendEvent("win");
}

std::string UIManager::PlaceText(int place) {
  switch (place) {
    case 1:
      return "1ST";
    case 2:
      return "2ND";
    case 3:
      return "3RD";
    default:
      return std::to_string(place) + "TH";
  }
}

void UIManager::PlaceCheck() {
  // Uses botCount as last counted and does not recount; with botCount at 3 each label reads "3RD".
  const std::string place = PlaceText(botCount);
  for (const Ref<Text>& label : placeText) {
    if (label) label->text = place;
  }
}

void UIManager::RestartGame() {
  if (ProfileManager::instance) ProfileManager::instance->AddCash(cashToAdd_);
  // The win panel's own state tells the two results apart; a hidden or unset panel counts as a
  // loss.
  upcoming::RequestInterstitial(winPanel && winPanel->activeSelf() ? "win" : "loose");
  Invoke(&UIManager::ReloadScene, 0.5);
}

void UIManager::ReloadScene() {
  SceneManager::LoadScene(kRestartScene);
}

void UIManager::ShowSessionADWithDelay(float delay) {
  // Keeps the player from leaving by these two buttons before the ad panel is up.
  // WatchAdReward::Continue calls RestartGame directly, so it is not held back by them.
  if (restartBtn) restartBtn->interactable = false;
  if (continueBtn) continueBtn->interactable = false;
  Invoke(&UIManager::ShowSessionAD, delay);
}

void UIManager::ShowSessionAD() {
  Show(adPanel, true);
}

void UIManager::OpenSkinPanel() {
  EventManager::Trigger(EventKind::OPEN_SKINS);
}

void UIManager::OpenDailyRewardPanel() {
  EventManager::Trigger(EventKind::OPEN_DAILY_REWARD);
}

void UIManager::UpdateCash() {
  if (cashText && ProfileManager::instance) cashText->text = std::to_string(ProfileManager::instance->cash);
}

void UIManager::UpdatePlayerName() {
  if (playerPlaceholderText && GameManager::Instance) {
    playerPlaceholderText->text = GameManager::Instance->PlayerName();
  }
}

void UIManager::OnEndEditName(const std::string& typed) {
  // An empty entry keeps the stored name. Otherwise the name is saved first, because
  // ShowPlayerName reads it back from GameManager.
  if (typed.empty() || !GameManager::Instance) return;
  GameManager::Instance->SavePlayerName(typed);
  ShowPlayerName();
}

void UIManager::ShowPlayerName() {
  GameObject* player = FindWithTag("Player");
  if (!player || !GameManager::Instance) return;
  if (NameUI* tag = player->GetComponentInChildren<NameUI>())
    tag->UpdateName(GameManager::Instance->PlayerName());
}

void UIManager::ToggleNames() {
  PlaySfx(buttonSfx, 1);
  if (GameManager::Instance) GameManager::Instance->ToggleNames();
  // Must run once per toggle, since it flips the tags rather than setting them to the new
  // preference.
  UpdateNamesSprite();
}

void UIManager::UpdateNamesSprite() {
  if (namesButton && GameManager::Instance) {
    // The button's target graphic is preferred when it is an Image; otherwise the Image on the
    // button's own object is used.
    Image* picture = dynamic_cast<Image*>(namesButton->targetGraphic.get());
    if (!picture) picture = namesButton->gameObject().GetComponent<Image>();
    if (picture) picture->sprite = GameManager::Instance->NamesOn() ? showNamesSpr : hideNamesSpr;
  }
  // Flips every tag there is, whatever the preference says.
  for (GameObject* tag : FindGameObjectsWithTag("Name")) {
    Name* name = tag->GetComponent<Name>();
    if (!name || !name->nameText) continue;
    Color& colour = name->nameText->color;
    // Clear turns white and every other colour turns clear, so two calls do not bring back a
    // tinted tag: red goes to clear, then to white.
    colour = colour != Color::clear() ? Color::clear() : Color::white();
  }
}

void UIManager::ChangeTheme(int val) {
  // The check guards the cast to Presets: outside 0 to 4 themeColor keeps its value, while
  // splashNum still takes val and the hexes are still recoloured.
  if (val >= 0 && val <= 4 && Preset::instance)
    Preset::instance->themeColor = static_cast<Constants::Presets>(val);
  if (FXManager::instance) FXManager::instance->splashNum = val;
  if (HexManager::instance) HexManager::instance->SetPresetColors();
}
