#include "services/facebook_analytics.h"

#include <optional>

#include "platform/core/scene_api.h"

using namespace platform;

Ref<FacebookAnalytics> FacebookAnalytics::Instance;

namespace {
constexpr std::string_view kLocale = "en_US";
}  // namespace

void FacebookAnalytics::Awake() {
  if (Instance && Instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void FacebookAnalytics::Start() {
  // A copy on its way out (it is destroyed at the end of the frame) starts nothing.
  if (Instance.get() != this) return;
  InitOrActivate();
}

void FacebookAnalytics::OnApplicationPause(bool paused) {
  if (!paused && Instance.get() == this) InitOrActivate();
}

void FacebookAnalytics::InitOrActivate() {
  SocialAnalytics& social = engine().analytics().Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    // The service outlives every object of the game, so the callback may hold it.
    social.Initialize(kLocale, [&social] { social.ActivateApp(); });
  }
}

void FacebookAnalytics::SendEvent(std::string_view eventName) {
  SocialAnalytics& social = engine().analytics().Social();
  if (social.IsInitialized()) social.LogAppEvent(eventName, std::nullopt, {});
}

void FacebookAnalytics::SendEvent(std::string_view eventName, const AnalyticsParams& dictionary) {
  SocialAnalytics& social = engine().analytics().Social();
  if (social.IsInitialized()) social.LogAppEvent(eventName, std::nullopt, dictionary);
}

void FacebookAnalytics::SendEvent(std::string_view eventName, int val) {
  SocialAnalytics& social = engine().analytics().Social();
  if (social.IsInitialized()) social.LogAppEvent(eventName, static_cast<float>(val), {});
}
