/*
 * Turns round starts, wins and ad events into reports with named parameters for the engine's
 * parameterised analytics service. Awake settles which instance is the shared one, and Start then
 * subscribes that one to the hub, whose game-start and win events lead to SendLevelStartEvent and,
 * through OnWin, to SendLevelFinishEvent. Ad reports come in by direct calls to SendAdEvent. The
 * round count and the level time are read from GameManager when a report is built, with 0 standing
 * in when there is no GameManager.
 */
#include "services/appmetrica_analytics.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/game_manager.h"
#include "core/listener.h"
#include "platform/core/scene_api.h"
#include "platform/services/analytics.h"

using namespace platform;

Ref<AppmetricaAnalytics> AppmetricaAnalytics::Instance;

namespace {
// A float seconds count as the service's 32-bit integer: truncated, and held inside its range.
std::int32_t WholeSeconds(float seconds) {
  // NaN and the infinities have no integer value, and casting them is undefined behaviour, so they
  // are reported as 0.
  if (!std::isfinite(seconds)) return 0;
  // Truncation goes toward zero: 12.9 becomes 12 and -0.5 becomes 0. The work is done in double
  // because it holds both 32-bit limits exactly, which a float does not for the upper one.
  const double t = std::trunc(static_cast<double>(seconds));
  if (t <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (t >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(t);
}

std::int32_t SessionsCount() {
  return GameManager::Instance ? GameManager::Instance->SessionsCount() : 0;
}
}  // namespace

void AppmetricaAnalytics::Awake() {
  if (Instance && Instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void AppmetricaAnalytics::Start() {
  // A copy on its way out (it is destroyed at the end of the frame) subscribes to nothing.
  if (Instance.get() != this) return;
  if (EventsManager* hub = EventsManager::instance.get()) {
    // The hub is remembered so that OnDisable unsubscribes from the very one used here, even if
    // EventsManager::instance names another by then.
    hub_ = hub;
    hub->OnGameStart.Subscribe(Listener::Of(this, &AppmetricaAnalytics::SendLevelStartEvent));
    hub->OnWinGame.Subscribe(Listener::Of(this, &AppmetricaAnalytics::OnWin));
  }
}

void AppmetricaAnalytics::OnDisable() {
  // The reference is empty for a copy that never subscribed, so there is nothing to undo. The
  // listeners are built from the same object and method as in Start, which is how the hub can
  // match them.
  if (EventsManager* hub = hub_.get()) {
    hub->OnGameStart.Unsubscribe(Listener::Of(this, &AppmetricaAnalytics::SendLevelStartEvent));
    hub->OnWinGame.Unsubscribe(Listener::Of(this, &AppmetricaAnalytics::OnWin));
  }
}

void AppmetricaAnalytics::OnWin() {
  SendLevelFinishEvent("win");
}

void AppmetricaAnalytics::SendAdEvent(std::string_view eventName, std::string_view adType,
                                      std::string_view placement, std::string_view result) {
  // Sent as the integers 1 and 0, read at the moment of the report rather than when the ad was
  // requested.
  const std::int32_t connection = engine().application().IsInternetReachable() ? 1 : 0;
  engine().analytics().Parameterised().ReportEvent(eventName, {
                                                                  {"ad_type", std::string(adType)},
                                                                  {"placement", std::string(placement)},
                                                                  {"result", std::string(result)},
                                                                  {"connection", connection},
                                                              });
}

void AppmetricaAnalytics::SendLevelStartEvent() {
  ParameterisedAnalytics& service = engine().analytics().Parameterised();
  service.ReportEvent("level_start", {
                                         {"level_number", std::int32_t{1}},
                                         {"level_name", std::string("level")},
                                         {"level_type", std::string("normal")},
                                         {"level_diff", std::string("easy")},
                                         {"level_loop", std::int32_t{1}},
                                         {"level_random", std::int32_t{0}},
                                         {"level_count", SessionsCount()},
                                     });
  service.SendEventsBuffer();
}

void AppmetricaAnalytics::SendLevelFinishEvent(std::string_view result) {
  // This has to come before the report is built: level_count below then includes the round just
  // finished, while the start report of the same round carried the count without it.
  if (GameManager::Instance) GameManager::Instance->IncrementSessionsCount();
  const float levelTimer = GameManager::Instance ? GameManager::Instance->LevelTimer() : 0.0f;
  ParameterisedAnalytics& service = engine().analytics().Parameterised();
  service.ReportEvent("level_finish", {
                                          {"level_number", std::int32_t{1}},
                                          {"level_name", std::string("level")},
                                          {"level_count", SessionsCount()},
                                          {"level_diff", std::string("easy")},
                                          {"level_loop", std::int32_t{1}},
                                          {"level_random", std::int32_t{0}},
                                          {"level_type", std::string("normal")},
                                          {"result", std::string(result)},
                                          {"time", WholeSeconds(levelTimer)},
                                          {"progress", std::int32_t{100}},
                                          {"continue", std::int32_t{1}},
                                      });
  service.SendEventsBuffer();
}
