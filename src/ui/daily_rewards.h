#pragma once
// DailyRewards: the seven-step login calendar. The first start begins a cycle with its first
// reward on offer at once; reward k comes on offer once more than k days have passed since the
// cycle began, and only after reward k - 1 was claimed. The decision is made at every scene start,
// so missed days are collected one per start. A claim made more than six days into the cycle ends
// it, and the next start begins a new one.

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/reward.h"
#include "ui/skin_type.h"

// What one day of the cycle gives: coins, or a random skin of a rarity.
struct DailyPrize {
  int coins = 0;
  std::optional<SkinType> skin{};
};

class DailyRewards : public platform::Behaviour {
 public:
  using Moment = std::chrono::system_clock::time_point;

  static constexpr int kDays = 7;
  static constexpr std::string_view kLoginKey = "PlayerLoginDateTime";
  static constexpr std::string_view kClaimedKey = "DailyReward";
  static constexpr std::string_view kUnlockType = "random_daily_reward";

  static constexpr std::array<DailyPrize, kDays> kPrizes{{
      {.coins = 100},
      {.skin = SkinType::Uncommon},
      {.coins = 300},
      {.skin = SkinType::Rare},
      {.coins = 500},
      {.coins = 750},
      {.skin = SkinType::Epic},
  }};

  static platform::Ref<DailyRewards> instance;

  // The current moment in UTC, taken at start.
  Moment loginDateTime{};
  // Rewards claimed in the current cycle; also the index of the next one.
  int claimedAmount = 0;
  // The cycle's start plus 1 to 6 days, in order.
  std::vector<Moment> sevenDates;
  // Wired by the scene to ClaimReward and ClosePanel.
  platform::Ref<platform::Button> claimButton;
  platform::Ref<platform::Button> closeButton;
  platform::Ref<platform::GameObject> panel;
  std::array<platform::Ref<Reward>, kDays> rewards{};
  platform::Ref<platform::Image> rewardsImg;
  platform::Ref<platform::Text> amountText;
  platform::Ref<platform::Text> skinOrCashText;
  platform::Ref<platform::AudioClip> buttonSfx;
  // Whole days since the cycle began, 0 to 6.
  int rewardDayCounter = 0;
  bool rewardAvailable = false;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void OpenPanel();
  // Hides the panel and announces CLOSE_DAILY_REWARD, on which the menu refreshes its badge.
  void ClosePanel();
  // Gives the reward of day `claimedAmount`. It does not ask whether one is on offer: the claim
  // button is interactable only while one is.
  void ClaimReward();
  bool IsRewardAvailable() const { return rewardAvailable; }

  // The stored form of a moment: "2026-12-24 15:04:05", UTC, to the second.
  static std::string FormatMoment(Moment moment);
  // Reads the stored form, and the US general date-and-time form ("12/24/2026 3:04:05 PM") that an
  // earlier store may hold; anything else, trailing text included, gives nothing.
  static std::optional<Moment> ParseMoment(std::string_view text);

 private:
  void PlayerLoginInfo();
  void CheckSevenDayLogin();
  void CheckDailyReward();
  void BeginCycle();
  void SelectedDay(int day);
  void ShowClaimedDays();
  void ResetVariables();
};
