/*
 * Runs the countdown as a coroutine that one event starts and another cuts short. Every text goes
 * through Show, which restarts the pop-in tween, and the closing "GO!" is taken away by a delayed
 * Hide.
 */
#include "ui/countdown_label.h"

#include "content/palette.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

using namespace platform;
namespace palette = content::palette;

namespace {
// The round's intro waits four seconds after the start button: "3" comes at one second in, "GO!"
// with the game's own start sound at four.
constexpr float kFirstNumberAt = 1.0f;
constexpr float kGoSeconds = 0.8f;
}  // namespace

void CountdownLabel::OnEnable() {
  EventManager::Listen(EventKind::COUNTDOWN_STARTED, Listener::Of(this, &CountdownLabel::OnCountdownStarted));
  EventManager::Listen(EventKind::GAME_STARTED, Listener::Of(this, &CountdownLabel::OnGameStarted));
}

void CountdownLabel::OnDisable() {
  EventManager::Unlisten(EventKind::COUNTDOWN_STARTED,
                         Listener::Of(this, &CountdownLabel::OnCountdownStarted));
  EventManager::Unlisten(EventKind::GAME_STARTED, Listener::Of(this, &CountdownLabel::OnGameStarted));
}

void CountdownLabel::OnCountdownStarted() {
  // A repeated start event replaces the running count, so two never write to the label in turn.
  StopAllCoroutines();
  StartCoroutine(Count());
}

void CountdownLabel::OnGameStarted() {
  // Ends a count still in progress, so that no late number can replace "GO!".
  StopAllCoroutines();
  Show("GO!", palette::PrimaryGreen);
  Invoke(&CountdownLabel::Hide, kGoSeconds);
}

void CountdownLabel::Hide() {
  if (label) label->gameObject().SetActive(false);
}

Routine CountdownLabel::Count() {
  Hide();
  const float started = Time::time();
  while (waitFor && waitFor->activeInHierarchy()) co_await NextFrame{};
  Show("READY?", palette::White);
  // Time spent on waitFor counts towards the first second: after 0.4 seconds "READY?" stays for
  // 0.6, and after a second or more "3" follows at once.
  const float waited = Time::time() - started;
  if (waited < kFirstNumberAt) co_await WaitForSeconds{kFirstNumberAt - waited};
  for (const char* number : {"3", "2", "1"}) {
    Show(number, palette::Yellow);
    PlaySfx(beep);
    co_await WaitForSeconds{1};
  }
}

void CountdownLabel::Show(const char* text, Color color) {
  if (!label) return;
  label->gameObject().SetActive(true);
  label->text = text;
  label->color = color;
  Transform& t = label->transform();
  // The label is shared by all texts, so a tween left from the previous one would compete for its
  // scale.
  Tween::KillTweensOf(t);
  t.SetLocalScale(Vector3::one() * 0.6f);
  Tween::Scale(t, 1, 0.35f).SetEase(Ease::OutBack);
}
