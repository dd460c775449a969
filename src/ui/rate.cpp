#include "ui/rate.h"

#include <string>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_api.h"
#include "platform/services/application.h"

using namespace platform;

namespace {

void Hide(const Ref<GameObject>& panel) {
  if (panel) panel->SetActive(false);
}

}  // namespace

void Rate::Start() {
  Invoke(&Rate::Init, kInitDelay);
}

void Rate::OnEnable() {
  if (noButton) noButton->onClick.AddListener([this] { OnClickNo(); });
  if (yesButton) yesButton->onClick.AddListener([this] { OnClickYes(); });
  if (neverButton) neverButton->onClick.AddListener([this] { OnClickNever(); });
  if (laterButton) laterButton->onClick.AddListener([this] { OnClickLater(); });
  if (rateButton) rateButton->onClick.AddListener([this] { OnClickRate(); });
}

void Rate::OnDisable() {
  for (const Ref<Button>* button : {&noButton, &yesButton, &neverButton, &laterButton, &rateButton}) {
    if (*button) (*button)->onClick.RemoveAllListeners();
  }
}

int Rate::SessionsCount() {
  if (GameManager::Instance) return GameManager::Instance->SessionsCount();
  return Prefs::GetInt("SessionsCount", 0);
}

void Rate::Init() {
  const int sessions = SessionsCount();
  if (sessions != 0 && sessions % 3 == 0 && Prefs::GetInt("Rated", 0) == 0) ShowAskPanel();
}

void Rate::ShowAskPanel() {
  if (askPanel) askPanel->SetActive(true);
}

void Rate::OnClickNo() {
  Hide(askPanel);
  PlaySfx(buttonSfx);
}

void Rate::OnClickYes() {
  Hide(askPanel);
  if (ratePanel) ratePanel->SetActive(true);
  PlaySfx(buttonSfx);
}

void Rate::OnClickRate() {
  PlaySfx(buttonSfx);
  Prefs::SetInt("Rated", 1);
  Application& application = engine().application();
  application.OpenURL(std::string(kStorePagePrefix) + application.identifier());
  Hide(ratePanel);
}

void Rate::OnClickNever() {
  Prefs::SetInt("Rated", 1);
  Hide(ratePanel);
}

void Rate::OnClickLater() {
  Hide(ratePanel);
}
