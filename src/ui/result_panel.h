#pragma once
// ResultPanel: what the win and the lose panels do alike. Each panel keeps its own fields under the
// design's names and hands them to these: its two buttons' listeners, showing the panel with the
// round's coins credited, the tripled reward of a video, and continuing into the next round.

#include <functional>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class AdvertisementManager;

class ResultPanel {
 public:
  // The round's scene; reloading it starts the next round from the menu.
  static constexpr int kRoundScene = 1;
  // Time for the click to sound and an interstitial to cover the reload.
  static constexpr double kReloadDelay = 1;

  static void ListenToButtons(const platform::Ref<platform::Button>& continueButton,
                              const platform::Ref<platform::Button>& tripleButton,
                              std::function<void()> onContinue, std::function<void()> onTriple);
  static void StopListening(const platform::Ref<platform::Button>& continueButton,
                            const platform::Ref<platform::Button>& tripleButton);

  // Shows the panel, credits the round's coins and shows the new balance.
  static void Show(const platform::Ref<platform::GameObject>& panel, int reward,
                   const platform::Ref<platform::Text>& money);
  static void ShowMoney(const platform::Ref<platform::Text>& money);
  // The video was watched: the bonus is credited and the offer goes.
  static void GiveTripleBonus(int bonus, const platform::Ref<platform::Button>& tripleButton);

  // The click, and the rewarded video asked for with one of AdvertisementManager's requests.
  static void OfferVideo(const platform::Ref<platform::AudioClip>& click, void (AdvertisementManager::*request)());
  // The click and the interstitial of leaving the panel; the panel reloads the round after
  // kReloadDelay with Reload().
  static void Leave(const platform::Ref<platform::AudioClip>& click, std::string_view placement);
  static void Reload();
};
