/*
 * Runs the rating prompt as a chain of two panels, with the stored "Rated" flag deciding whether
 * it may appear again. Start schedules Init, which may show the first panel; a yes there opens the
 * second, whose answers close it. Rate and never set the flag, while no and later leave it alone,
 * so those players are asked again on a later multiple of three.
 */
#include "ui/rate.h"

#include <string>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_api.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "services/analytics_manager.h"

using namespace platform;

namespace {

void Hide(const Ref<GameObject>& panel) {
  if (panel) panel->SetActive(false);
}

// A button's event, to the engine's analytics and the social network's.
void SendButtonEvent(std::string_view name) {
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendEvent(name, true);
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
  // The list holds pointers to the fields, so the loop copies no Ref; an unset button is skipped.
  for (const Ref<Button>* button : {&noButton, &yesButton, &neverButton, &laterButton, &rateButton}) {
    if (*button) (*button)->onClick.RemoveAllListeners();
  }
}

int Rate::SessionsCount() {
  if (GameManager::Instance) return GameManager::Instance->SessionsCount();
  return Prefs::GetInt("SessionsCount", 0);
}

// Sends one "rate_us" event that pairs the round count at the time of the answer with the answer's
// text.
void Rate::ReportResult(std::string_view result) {
  // "3th session", "21th session": the suffix is always "th", so every report reads alike.
  const AnalyticsParams params{{"show_reason", std::to_string(SessionsCount()) + "th session"},
                               {"rate_result", std::string(result)}};
  engine().analytics().Parameterised().ReportEvent("rate_us", params);
}

void Rate::Init() {
  const int sessions = SessionsCount();
  // Zero also divides by three, so it is ruled out separately; counts 3, 6, 9 and so on ask, as
  // long as "Rated" is still 0.
  if (sessions != 0 && sessions % 3 == 0 && Prefs::GetInt("Rated", 0) == 0) ShowAskPanel();
}

void Rate::ShowAskPanel() {
  if (askPanel) askPanel->SetActive(true);
}

void Rate::OnClickNo() {
  SendButtonEvent("AskRatePressed_NO");
  ReportResult("don't like");
  Hide(askPanel);
  PlaySfx(buttonSfx);
}

// Only the button event is sent here; the "rate_us" result waits for the answer on the second
// panel.
void Rate::OnClickYes() {
  Hide(askPanel);
  if (ratePanel) ratePanel->SetActive(true);
  SendButtonEvent("AskRatePressed_YES");
  PlaySfx(buttonSfx);
}

void Rate::OnClickRate() {
  PlaySfx(buttonSfx);
  // Set on the click itself, before the store page is opened, so the prompt stays away whatever
  // the player does there.
  Prefs::SetInt("Rated", 1);
  Application& application = engine().application();
  // The store address is the prefix with the application's own identifier appended.
  application.OpenURL(std::string(kStorePagePrefix) + application.identifier());
  SendButtonEvent("RateYesPressed");
  ReportResult("rated");
  Hide(ratePanel);
}

void Rate::OnClickNever() {
  Prefs::SetInt("Rated", 1);
  SendButtonEvent("RateNeverPressed");
  ReportResult("never");
  Hide(ratePanel);
}

// "Rated" stays unset, which is what keeps the prompt coming back.
void Rate::OnClickLater() {
  SendButtonEvent("RateLaterPressed");
  ReportResult("later");
  Hide(ratePanel);
}
