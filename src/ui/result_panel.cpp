/*
 * Holds the shared steps of the result panels as static functions with no state of their own; the
 * panels pass in their buttons, texts and sounds. The coins go through ProfileManager and the
 * videos and interstitials through their managers, and each of these steps is skipped when its
 * manager does not exist.
 */
#include "ui/result_panel.h"

#include <string>
#include <utility>

#include "core/audio_manager.h"
#include "core/profile_manager.h"
#include "platform/core/scene_api.h"
#include "services/advertisement_manager.h"
#include "services/interstitials_manager.h"

using namespace platform;

void ResultPanel::ListenToButtons(const Ref<Button>& continueButton, const Ref<Button>& tripleButton,
                                  std::function<void()> onContinue, std::function<void()> onTriple) {
  // The callbacks are taken by value and moved on, so the listener owns whatever they captured.
  if (continueButton) continueButton->onClick.AddListener(std::move(onContinue));
  if (tripleButton) tripleButton->onClick.AddListener(std::move(onTriple));
}

void ResultPanel::StopListening(const Ref<Button>& continueButton, const Ref<Button>& tripleButton) {
  if (continueButton) continueButton->onClick.RemoveAllListeners();
  if (tripleButton) tripleButton->onClick.RemoveAllListeners();
}

// Each call credits the reward again, so a panel should call this once per round. The credit comes
// before ShowMoney so that the text includes it.
void ResultPanel::Show(const Ref<GameObject>& panel, int reward, const Ref<Text>& money) {
  if (panel) panel->SetActive(true);
  if (ProfileManager::instance) ProfileManager::instance->AddCash(reward);
  ShowMoney(money);
}

void ResultPanel::ShowMoney(const Ref<Text>& money) {
  if (money && ProfileManager::instance) money->text = std::to_string(ProfileManager::instance->cash);
}

void ResultPanel::GiveTripleBonus(int bonus, const Ref<Button>& tripleButton) {
  if (ProfileManager::instance) ProfileManager::instance->AddCash(bonus);
  // Hiding the button with the credit keeps the same offer from being taken a second time.
  if (tripleButton) tripleButton->gameObject().SetActive(false);
}

void ResultPanel::OfferVideo(const Ref<AudioClip>& click, void (AdvertisementManager::*request)()) {
  PlaySfx(click);
  // The request is a pointer to a member function, so one function serves each panel's own kind of
  // video.
  if (AdvertisementManager::Instance) (AdvertisementManager::Instance.get()->*request)();
}

// Loads nothing itself: the caller has to schedule Reload afterwards.
void ResultPanel::Leave(const Ref<AudioClip>& click, std::string_view placement) {
  PlaySfx(click);
  if (InterstitialsManager::Instance) InterstitialsManager::Instance->ShowInterstitial(placement);
}

void ResultPanel::Reload() {
  SceneManager::LoadScene(kRoundScene);
}
