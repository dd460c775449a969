/*
 * Decides once per scene start which daily reward is on offer, from two stored values: the cycle's
 * start and the count of rewards claimed. Start reads both, rebuilds the cycle's dates or begins a
 * new cycle, and then compares the dates with the current moment. ClaimReward pays the prize at
 * index claimedAmount and stores the raised count, which the next start works from. The parsing
 * helpers turn the stored text back into a moment and refuse anything malformed, in which case a
 * new cycle begins.
 */
#include "ui/daily_rewards.h"

#include <fmt/format.h>

#include <date/date.h>

#include <cstddef>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/profile_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_api.h"
#include "ui/skins_panel_horizontal.h"

using namespace platform;

Ref<DailyRewards> DailyRewards::instance;

namespace {

using namespace std::chrono;

// Reads the text left to right; every step fails once one has failed.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Between `least` and `most` decimal digits.
  std::optional<int> Number(std::size_t least, std::size_t most) {
    // Callers ask for at most four digits, so value cannot overflow. Digits consumed by a failed
    // call are not given back, which is why the parsers give up at the first failure.
    std::size_t digits = 0;
    int value = 0;
    while (digits < most && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      value = value * 10 + (text_[at_] - '0');
      ++at_;
      ++digits;
    }
    if (digits < least) return std::nullopt;
    return value;
  }
  bool Take(std::string_view literal) {
    // at_ never passes the end of the text, so substr cannot throw; a literal cut short by the end
    // simply does not match. A mismatch leaves the position alone, so another literal may be tried
    // there.
    if (text_.substr(at_, literal.size()) != literal) return false;
    at_ += literal.size();
    return true;
  }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::optional<DailyRewards::Moment> ToMoment(const Fields& f) {
  const date::year_month_day ymd{date::year{f.year}, date::month{static_cast<unsigned>(f.month)},
                                 date::day{static_cast<unsigned>(f.day)}};
  // The ok() test knows month lengths and leap years: 2026-02-29 is refused, 2028-02-29 accepted.
  if (f.month < 1 || f.month > 12 || f.day < 1 || !ymd.ok()) return std::nullopt;
  // Upper bounds are enough here, because Reader takes digits only and so never yields a negative
  // number.
  if (f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  return DailyRewards::Moment{date::sys_days{ymd} + hours{f.hour} + minutes{f.minute} + seconds{f.second}};
}

// "2026-12-24 15:04:05"
std::optional<DailyRewards::Moment> ParseStored(std::string_view text) {
  Reader in(text);
  Fields f;
  auto y = in.Number(4, 4);
  if (!y || !in.Take("-")) return std::nullopt;
  auto mo = in.Number(2, 2);
  if (!mo || !in.Take("-")) return std::nullopt;
  auto d = in.Number(2, 2);
  if (!d || !in.Take(" ")) return std::nullopt;
  auto h = in.Number(2, 2);
  if (!h || !in.Take(":")) return std::nullopt;
  auto mi = in.Number(2, 2);
  if (!mi || !in.Take(":")) return std::nullopt;
  auto s = in.Number(2, 2);
  if (!s || !in.AtEnd()) return std::nullopt;
  f = {*y, *mo, *d, *h, *mi, *s};
  return ToMoment(f);
}

// "12/24/2026 3:04:05 PM": month and day without leading zeros, a twelve-hour clock.
std::optional<DailyRewards::Moment> ParseUsGeneral(std::string_view text) {
  Reader in(text);
  auto mo = in.Number(1, 2);
  if (!mo || !in.Take("/")) return std::nullopt;
  auto d = in.Number(1, 2);
  if (!d || !in.Take("/")) return std::nullopt;
  auto y = in.Number(4, 4);
  if (!y || !in.Take(" ")) return std::nullopt;
  auto h = in.Number(1, 2);
  if (!h || !in.Take(":")) return std::nullopt;
  auto mi = in.Number(2, 2);
  if (!mi || !in.Take(":")) return std::nullopt;
  auto s = in.Number(2, 2);
  if (!s || !in.Take(" ")) return std::nullopt;
  const bool pm = in.Take("PM");
  if (!pm && !in.Take("AM")) return std::nullopt;
  // Checked before the conversion below, which would otherwise accept a wrong hour: 13 PM would
  // become 13 % 12 + 12 = 13.
  if (!in.AtEnd() || *h < 1 || *h > 12) return std::nullopt;
  // 12 AM is the first hour of the day, 12 PM the thirteenth.
  const int hour = (*h % 12) + (pm ? 12 : 0);
  return ToMoment({*y, *mo, *d, hour, *mi, *s});
}

}  // namespace

std::string DailyRewards::FormatMoment(Moment moment) {
  // Dropping the fraction keeps %T to two-digit seconds; ParseStored refuses anything after them.
  return date::format("%F %T", floor<seconds>(moment));
}

std::optional<DailyRewards::Moment> DailyRewards::ParseMoment(std::string_view text) {
  // No text fits both forms, since one needs four digits before "-" and the other at most two
  // before "/". The second attempt reads from the beginning with its own Reader.
  if (auto moment = ParseStored(text)) return moment;
  return ParseUsGeneral(text);
}

void DailyRewards::Awake() {
  instance = this;
}

void DailyRewards::Start() {
  EventManager::Listen(EventKind::OPEN_DAILY_REWARD, Listener::Of(this, &DailyRewards::OpenPanel));
  // The order matters: the login moment and count come first, the dates are built from them, and
  // the offer is decided from the dates. The marks come last because a new cycle may have reset
  // the count.
  PlayerLoginInfo();
  CheckSevenDayLogin();
  CheckDailyReward();
  ShowClaimedDays();
}

void DailyRewards::OnDisable() {
  EventManager::Unlisten(EventKind::OPEN_DAILY_REWARD, Listener::Of(this, &DailyRewards::OpenPanel));
}

void DailyRewards::PlayerLoginInfo() {
  loginDateTime = engine().clock().UtcNow();
  claimedAmount = Prefs::GetInt(kClaimedKey, 0);
}

void DailyRewards::CheckSevenDayLogin() {
  const std::string stored = Prefs::GetString(kLoginKey);
  if (stored.empty()) {
    BeginCycle();
    return;
  }
  const std::optional<Moment> began = ParseMoment(stored);
  if (!began) {
    Debug::LogWarning(fmt::format(
        "Daily rewards: the stored cycle start \"{}\" cannot be read; a new cycle begins", stored));
    BeginCycle();
    return;
  }
  // Keeps claimedAmount within 0 to 6, so that it is a valid index into both kPrizes and rewards.
  if (claimedAmount < 0 || claimedAmount >= kDays) {
    Debug::LogWarning(fmt::format(
        "Daily rewards: {} rewards claimed is no day of a cycle; a new cycle begins", claimedAmount));
    BeginCycle();
    return;
  }
  // A cycle begun on 24 December at 15:04:05 gets 25 to 30 December, each at 15:04:05. Day 0 needs
  // no date, as it is on offer at once.
  for (int day = 1; day < kDays; ++day) sevenDates.push_back(*began + days{day});
}

// From now, with day 0 on offer. A count left over from a cycle that cannot be read is no longer
// the index of the next reward, so it starts again from the first.
void DailyRewards::BeginCycle() {
  Prefs::SetString(kLoginKey, FormatMoment(loginDateTime));
  if (claimedAmount != 0) {
    claimedAmount = 0;
    Prefs::SetInt(kClaimedKey, 0);
  }
  // sevenDates stays empty on this path, so CheckDailyReward counts 0 days and selects day 0; the
  // reward's picture and texts are filled in there.
  if (claimButton) claimButton->interactable = true;
  rewardAvailable = true;
}

void DailyRewards::CheckDailyReward() {
  rewardDayCounter = 0;
  for (const Moment& date : sevenDates) {
    if (date < loginDateTime) ++rewardDayCounter;
  }
  // Two days and an hour into the cycle the counter is 2: with two rewards claimed, index 2 is on
  // offer; with three claimed, nothing is until the next date has passed.
  if (claimedAmount > rewardDayCounter) return;
  SelectedDay(claimedAmount);
  if (claimButton) claimButton->interactable = true;
  rewardAvailable = true;
}

void DailyRewards::SelectedDay(int day) {
  if (day < 0 || day >= kDays || !rewards[static_cast<std::size_t>(day)]) return;
  Reward& cell = *rewards[static_cast<std::size_t>(day)];
  if (auto* image = cell.GetComponent<Image>()) image->sprite = cell.selectedSprite;
  if (rewardsImg) rewardsImg->sprite = cell.daySprite;
  if (amountText) amountText->text = cell.amount;
  if (skinOrCashText) skinOrCashText->text = cell.skinOrCash;
}

void DailyRewards::OpenPanel() {
  if (panel) panel->SetActive(true);
  PlaySfx(buttonSfx);
}

void DailyRewards::ClosePanel() {
  if (panel) panel->SetActive(false);
  PlaySfx(buttonSfx);
  EventManager::Trigger(EventKind::CLOSE_DAILY_REWARD);
}

void DailyRewards::ClaimReward() {
  if (claimedAmount >= 0 && claimedAmount < kDays) {
    const DailyPrize& prize = kPrizes[static_cast<std::size_t>(claimedAmount)];
    if (prize.skin) {
      GiveRandomSkin(engine(), *prize.skin, kUnlockType);
    } else if (ProfileManager::instance) {
      ProfileManager::instance->AddCash(prize.coins);
    }
  }
  // Raised only after the prize was looked up with the old value, then stored so that the next
  // start does not offer the same reward again.
  ++claimedAmount;
  Prefs::SetInt(kClaimedKey, claimedAmount);

  if (claimButton) claimButton->interactable = false;
  if (amountText) amountText->text = "REWARD";
  if (skinOrCashText) skinOrCashText->text = "CLAIMED";

  // Uses the raised count: going from 2 to 3 marks days 0, 1 and 2.
  ShowClaimedDays();

  // Must come after the raised count is stored, because it writes 0 under the same key.
  // claimedAmount itself keeps its value, so the marks just drawn still agree with it.
  if (rewardDayCounter > 5) ResetVariables();
  rewardAvailable = false;
}

// The days before the next one are the cycle's claimed days.
void DailyRewards::ShowClaimedDays() {
  for (int day = 0; day < kDays; ++day) {
    const Ref<Reward>& cell = rewards[static_cast<std::size_t>(day)];
    if (cell && cell->claimedMark) cell->claimedMark->SetActive(day < claimedAmount);
  }
}

void DailyRewards::ResetVariables() {
  Prefs::SetInt(kClaimedKey, 0);
  Prefs::SetString(kLoginKey, "");
  sevenDates.clear();
}
