/*
 * Plays an ad network inside the engine: load requests only set flags and due times, and Tick,
 * driven by the system that Attach installs, turns them into finished loads, banner refreshes and
 * countdown steps. A full-screen ad goes through Load, FinishLoad, Show, CountdownEnded and Close,
 * with Raise reporting to the game along the way. Show uses up the loaded slot, so a further ad
 * needs a new Load. Interstitial and rewarded ads have a slot each but share one overlay and the
 * fields describing it, so one shows at a time. Overlays and banners draw from the same rotating
 * list of promotions.
 */
#include "platform/services/house_ad_platform.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

// Alpha 1 keeps the scene from showing through behind the promotion.
constexpr Color kBackdrop{0.06f, 0.06f, 0.11f, 1.0f};
constexpr Color kInk{0.102f, 0.102f, 0.180f, 1.0f};
constexpr Color kGreen{0.224f, 0.827f, 0.325f, 1.0f};
constexpr Color kBubble{0.0f, 0.0f, 0.0f, 0.55f};

// Runs the platform's clock on real time, whatever the game's time scale.
class HouseAdClock final : public EngineSystem {
 public:
  explicit HouseAdClock(HouseAdPlatform& platform) : platform_(platform) {}
  int order() const override { return static_cast<int>(SystemOrder::Ui) + 10; }
  void Animate(double, double unscaledDeltaTime) override { platform_.Tick(unscaledDeltaTime); }

 private:
  // The engine owns this system and the system calls back through this reference, so the platform
  // must live for as long as the engine runs it.
  HouseAdPlatform& platform_;
};

// Makes a child of `parent` whose two anchors are the same point and whose pivot is its middle, so
// `pos` places the centre relative to that anchor. Box and Label build on it.
RectTransform& Rect(Engine& engine, Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
                    Vector2 size) {
  GameObject& object = engine.CreateGameObject(name);
  object.transform().SetParent(&parent, false);
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(pos);
  rect.SetSizeDelta(size);
  return rect;
}

Image& Box(Engine& engine, Transform& parent, const std::string& name, Vector2 anchor, Vector2 pos,
           Vector2 size, Color color) {
  Image& image = Rect(engine, parent, name, anchor, pos, size).gameObject().AddComponent<Image>();
  image.color = color;
  return image;
}

Text& Label(Engine& engine, Transform& parent, const std::string& name, const std::string& text,
            Vector2 anchor, Vector2 pos, Vector2 size, float fontSize, Color color = Color::white(),
            float outline = 0) {
  Text& label = Rect(engine, parent, name, anchor, pos, size).gameObject().AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.outlineWidth = outline;
  return label;
}

// Makes the separate root that the overlay and the banner each get, at sort orders 30000 and
// 29000, so that a full-screen ad lies above the banner.
GameObject& TopCanvas(Engine& engine, const std::string& name, int sortOrder) {
  GameObject& root = engine.CreateGameObject(name);
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortOrder = sortOrder;
  // Matching the height keeps the portrait card whole in a wide desktop window.
  canvas.matchWidthOrHeight = 1;
  // Kept across scene loads: an ad outlives the screen that asked for it.
  engine.DontDestroyOnLoad(root);
  return root;
}

}  // namespace

HouseAdPlatform::~HouseAdPlatform() = default;

// Keeps a plain pointer to the engine, which is not owned. Before this call Show can only report a
// failed display and BuildBanner does nothing.
void HouseAdPlatform::Attach(Engine& engine) {
  engine_ = &engine;
  engine.AddSystem(std::make_unique<HouseAdClock>(*this));
}

// A missing key is only logged and does not stop initialisation. Both flags are checked, so
// repeated calls still raise SdkInitialized once.
void HouseAdPlatform::Initialize() {
  if (initialized_ || initializing_) return;
  if (engine_ && !sdkKeySet_) engine_->log().Warning("house ads: initialised without an SDK key");
  // Completes on the next frame, as a network's SDK answers later.
  initializing_ = true;
}

// True only for the id the slot holds now: loading another id replaces the earlier one, and Show
// clears the flag.
bool HouseAdPlatform::IsInterstitialReady(std::string_view adUnitId) const {
  return interstitial_.ready && interstitial_.adUnitId == adUnitId;
}

bool HouseAdPlatform::IsRewardedAdReady(std::string_view adUnitId) const {
  return rewarded_.ready && rewarded_.adUnitId == adUnitId;
}

void HouseAdPlatform::Load(Unit unit, std::string_view adUnitId) {
  Slot& slot = SlotOf(unit);
  // One ad per unit: a load while one is loaded or on its way changes nothing.
  if (slot.adUnitId == adUnitId && (slot.loading || slot.ready)) return;
  // Another id takes over the slot and drops whatever it held. The due time is on the platform's
  // own clock: a load at 2.0 with a delay of 1.0 is finished by the first Tick that reaches 3.0.
  slot.adUnitId = std::string(adUnitId);
  slot.ready = false;
  slot.loading = true;
  slot.loadsAt = now_ + settings_.loadSeconds;
}

void HouseAdPlatform::FinishLoad(Unit unit) {
  Slot& slot = SlotOf(unit);
  // Cleared on both outcomes, so that after a failure the slot is neither loading nor ready and
  // Load accepts the same id again.
  slot.loading = false;
  const bool interstitial = unit == Unit::Interstitial;
  if (settings_.failLoads) {
    Raise(
        interstitial ? AdCallback::InterstitialLoadFailed : AdCallback::RewardedLoadFailed,
        {.adUnitId = slot.adUnitId, .errorCode = 204, .errorMessage = "no fill: house ads are set to fail"});
    return;
  }
  // Set before the callback is raised, so a handler that asks whether the ad is ready, or shows it
  // at once, finds it loaded.
  slot.ready = true;
  Raise(interstitial ? AdCallback::InterstitialLoaded : AdCallback::RewardedLoaded,
        {.adUnitId = slot.adUnitId});
}

void HouseAdPlatform::Show(Unit unit, std::string_view adUnitId) {
  const bool interstitial = unit == Unit::Interstitial;
  const char* kind = interstitial ? "interstitial" : "rewarded ad";
  Slot& slot = SlotOf(unit);
  // The slot is not touched here, so an ad already loaded stays available once the current one has
  // closed.
  if (overlay_) {
    if (engine_) engine_->log().Warning(fmt::format("house ads: a {} was asked for over another ad", kind));
    Raise(interstitial ? AdCallback::InterstitialDisplayFailed : AdCallback::RewardedDisplayFailed,
          {.adUnitId = std::string(adUnitId), .errorCode = -23, .errorMessage = "another ad is showing"});
    return;
  }
  if (!slot.ready || slot.adUnitId != adUnitId) {
    // This path raises no callback, so a caller that waits for one should ask for readiness first.
    if (engine_) engine_->log().Info(fmt::format("house ads: no {} is loaded; nothing is shown", kind));
    return;
  }
  // Used up before the display can fail, so a failed display also needs a new Load.
  slot.ready = false;
  if (settings_.failDisplays || !engine_) {
    Raise(interstitial ? AdCallback::InterstitialDisplayFailed : AdCallback::RewardedDisplayFailed,
          {.adUnitId = slot.adUnitId,
           .errorCode = -5,
           .errorMessage = "display failed: house ads are set to fail"});
    return;
  }
  // These fields must be set before BuildOverlay, which writes the first countdown text from
  // secondsLeft_.
  showing_ = unit;
  showingUnitId_ = slot.adUnitId;
  secondsLeft_ = interstitial ? settings_.interstitialSeconds : settings_.rewardedSeconds;
  countdownDone_ = false;
  BuildOverlay(unit, NextPromotion());

  // The round stands still and goes quiet under the ad.
  TimeState& time = engine_->timeState();
  // Saved before being overwritten, because Close puts both the time scale and the duck level back
  // from these fields.
  foundTimeScale_ = time.timeScale;
  time.timeScale = 0;
  AudioSystem& audio = engine_->GetOrAddSystem<AudioSystem>();
  foundDuck_ = audio.duck();
  audio.SetDuck(settings_.duckedVolume);

  Raise(interstitial ? AdCallback::InterstitialDisplayed : AdCallback::RewardedDisplayed,
        {.adUnitId = showingUnitId_});
  // A duration of zero ends at once, but after the displayed callback, so a reward still follows
  // it.
  if (secondsLeft_ <= 0) CountdownEnded();
}

const HousePromotion& HouseAdPlatform::NextPromotion() {
  static const HousePromotion kNone{.title = "HOUSE AD", .line = "", .background = kInk, .picture = {}};
  if (promotions_.empty()) return kNone;
  // The counter grows without being wrapped and the remainder picks the entry: with three
  // promotions, a count of 4 gives index 1. The reference points into promotions_ and is good only
  // until the list is replaced.
  const HousePromotion& promotion = promotions_[nextPromotion_ % promotions_.size()];
  ++nextPromotion_;
  return promotion;
}

void HouseAdPlatform::BuildOverlay(Unit unit, const HousePromotion& promotion) {
  Engine& engine = *engine_;
  const bool rewarded = unit == Unit::Rewarded;
  GameObject& root = TopCanvas(engine, "House Ad", kOverlaySortOrder);
  auto& overlay = root.AddComponent<HouseAdOverlay>();
  overlay.rewarded = rewarded;
  auto& panel = root.AddComponent<Panel>();

  // Full screen and a raycast target: nothing under the ad can be tapped.
  GameObject& backdrop = engine.CreateGameObject("Backdrop");
  backdrop.transform().SetParent(&root.transform(), false);
  backdrop.AddComponent<RectTransform>().Stretch();
  backdrop.AddComponent<Image>().color = kBackdrop;
  Transform& screen = backdrop.transform();

  // Between the top row of buttons and the promotion.
  Label(engine, screen, "Kind", rewarded ? "REWARDED VIDEO" : "AD", {0.5f, 1}, {0, -220}, {500, 60}, 36,
        Color{1, 1, 1, 0.7f});

  // The promotion: all of it is the ad's clickable area.
  Image& card = Box(engine, screen, "Promotion", {0.5f, 0.5f}, {0, -20}, {960, 1440}, promotion.background);
  auto& click = card.gameObject().AddComponent<Button>();
  // The listeners capture the platform itself, so it must outlive the overlay's buttons.
  click.onClick.AddListener([this] { Clicked(); });
  Transform& face = card.transform();
  Text& title =
      Label(engine, face, "Title", promotion.title, {0.5f, 1}, {0, -150}, {900, 200}, 110, Color::white(), 8);
  if (promotion.picture) {
    // The callback may return no sprite; the card then simply has no picture.
    if (std::shared_ptr<Sprite> sprite = promotion.picture(engine)) {
      Image& picture = Box(engine, face, "Picture", {0.5f, 0.5f}, {0, 80}, {640, 640}, Color::white());
      picture.sprite = sprite.get();
      picture.preserveAspect = true;
      // Lets a tap on the picture reach the card's button beneath it; the "Play now" box does the
      // same.
      picture.raycastTarget = false;
      // The image was given a bare pointer, so this list keeps the sprite alive until Close clears
      // it.
      pictures_.push_back(std::move(sprite));
    }
  }
  Label(engine, face, "Line", promotion.line, {0.5f, 0}, {0, 380}, {900, 160}, 56, Color::white(), 5);
  Image& cta = Box(engine, face, "Play now", {0.5f, 0}, {0, 170}, {560, 160}, kGreen);
  cta.raycastTarget = false;
  Label(engine, cta.transform(), "Label", "PLAY NOW", {0.5f, 0.5f}, {0, 0}, {540, 140}, 64, Color::white(),
        5);

  // An interstitial's seconds sit where its close button comes; a rewarded ad's wider line sits
  // beside it.
  Image& bubble = Box(engine, screen, "Countdown", {1, 1}, {rewarded ? -420.0f : -110.0f, -110},
                      {rewarded ? 440.0f : 140.0f, 140}, kBubble);
  bubble.raycastTarget = false;
  Text& count = Label(engine, bubble.transform(), "Seconds", "", {0.5f, 0.5f}, {0, 0}, {420, 120}, 56);

  Image& closeFace = Box(engine, screen, "Close", {1, 1}, {-110, -110}, {140, 140}, Color::white());
  auto& close = closeFace.gameObject().AddComponent<Button>();
  close.isDefault = true;
  close.onClick.AddListener([this] { Close(); });
  Label(engine, closeFace.transform(), "X", "X", {0.5f, 0.5f}, {0, 0}, {120, 120}, 80, kInk);
  // CountdownEnded turns it on, which keeps an interstitial from being closed before its time is
  // up.
  closeFace.gameObject().SetActive(false);
  panel.closeButton = close;

  overlay.clickArea = click;
  overlay.closeButton = close;
  overlay.countdownText = count;
  overlay.titleText = title;
  if (rewarded) {
    Image& skipFace = Box(engine, screen, "Skip", {0, 1}, {150, -110}, {240, 110}, kBubble);
    auto& skip = skipFace.gameObject().AddComponent<Button>();
    // Skipping is a plain Close: the reward is raised in CountdownEnded alone, so leaving early
    // pays nothing.
    skip.onClick.AddListener([this] { Close(); });
    Label(engine, skipFace.transform(), "Label", "SKIP", {0.5f, 0.5f}, {0, 0}, {220, 100}, 48);
    overlay.skipButton = skip;
  }
  // Must come before ShowSecondsLeft, which returns early without an overlay. From here on Show
  // refuses a second ad and Tick counts down.
  overlay_ = overlay;
  ShowSecondsLeft();
}

void HouseAdPlatform::ShowSecondsLeft() {
  HouseAdOverlay* overlay = overlay_.get();
  if (!overlay || !overlay->countdownText) return;
  // Rounds up so that a started second still counts: 2.5 shows 3 and 2.0 shows 2. The small
  // subtraction keeps a rounding error just above 2 from showing as 3.
  const int shown = static_cast<int>(std::ceil(secondsLeft_ - 1e-9));
  overlay->countdownText->text =
      overlay->rewarded ? fmt::format("Reward in {}", shown) : std::to_string(shown);
}

void HouseAdPlatform::CountdownEnded() {
  // Stops Tick from counting further, so this runs once per ad and the reward cannot be raised
  // twice.
  countdownDone_ = true;
  HouseAdOverlay* overlay = overlay_.get();
  if (!overlay) return;
  if (Text* count = overlay->countdownText.get()) {
    // Seen on rewarded ads only, since an interstitial's bubble is hidden just below together with
    // its text.
    count->text = "Reward earned!";
    count->fontSize = 44;
    // An interstitial's bubble makes way for the close button.
    if (!overlay->rewarded) count->transform().parent()->gameObject().SetActive(false);
  }
  if (overlay->skipButton) overlay->skipButton->gameObject().SetActive(false);
  if (overlay->closeButton) overlay->closeButton->gameObject().SetActive(true);
  if (overlay->rewarded) {
    Raise(AdCallback::RewardedReceivedReward,
          {.adUnitId = showingUnitId_, .rewardLabel = "reward", .rewardAmount = 1});
  }
}

// Serves both the close and the skip button. With no overlay it does nothing, so a repeated call
// neither restores the sound twice nor raises a second hidden callback.
void HouseAdPlatform::Close() {
  HouseAdOverlay* overlay = overlay_.get();
  if (!overlay) return;
  overlay->gameObject().SetActive(false);
  engine_->Destroy(overlay->gameObject());
  // Cleared before the hidden callback, so a handler may show the next ad straight away without
  // being refused.
  overlay_ = {};
  pictures_.clear();
  // The scale found at the show comes back, unless something else has set one meanwhile.
  TimeState& time = engine_->timeState();
  // Found at 1 and still 0 gives 1 again; a scale set to 0.5 meanwhile stays 0.5. This happens
  // before the callback so that an ad shown from there saves the game's scale and not this ad's 0.
  if (time.timeScale == 0) time.timeScale = foundTimeScale_;
  engine_->GetOrAddSystem<AudioSystem>().SetDuck(foundDuck_);
  Raise(showing_ == Unit::Interstitial ? AdCallback::InterstitialHidden : AdCallback::RewardedHidden,
        {.adUnitId = showingUnitId_});
}

void HouseAdPlatform::Clicked() {
  // Nothing outside the game opens: the click is only reported.
  Raise(showing_ == Unit::Interstitial ? AdCallback::InterstitialClicked : AdCallback::RewardedClicked,
        {.adUnitId = showingUnitId_});
}

// Only schedules the first load; Tick starts it. The strip appears once a load has succeeded and
// ShowBanner was called, in whichever order.
void HouseAdPlatform::CreateBannerAtBottomCenter(std::string_view adUnitId) {
  bannerUnitId_ = std::string(adUnitId);
  bannerCreated_ = true;
  bannerLoadsAt_ = now_ + settings_.loadSeconds;
}

void HouseAdPlatform::SetBannerBackgroundColor(std::string_view adUnitId, Color color) {
  if (adUnitId != bannerUnitId_) return;
  // Remembered even without a strip, since BuildBanner reads it later.
  bannerColor_ = color;
  if (banner_) {
    // The search goes through the children because banner_ is the canvas root, while the coloured
    // image sits on the strip below it.
    if (Image* strip = banner_->GetComponentInChildren<Image>()) strip->color = color;
  }
}

void HouseAdPlatform::ShowBanner(std::string_view adUnitId) {
  if (!bannerCreated_ || adUnitId != bannerUnitId_) {
    if (engine_) engine_->log().Warning("house ads: ShowBanner for a banner that was never created");
    return;
  }
  // If nothing is loaded yet, LoadBanner sees this flag and builds the strip when the load
  // succeeds.
  bannerWanted_ = true;
  if (bannerLoaded_) BuildBanner();
}

void HouseAdPlatform::LoadBanner() {
  // Banners refresh by themselves, failed or not.
  bannerLoadsAt_ = now_ + settings_.bannerRefreshSeconds;
  if (settings_.failLoads) {
    Raise(
        AdCallback::BannerLoadFailed,
        {.adUnitId = bannerUnitId_, .errorCode = 204, .errorMessage = "no fill: house ads are set to fail"});
    return;
  }
  const HousePromotion& promotion = NextPromotion();
  // A title and a line are joined as "Title  -  Line"; without a line the title stands alone.
  bannerLine_ = promotion.line.empty() ? promotion.title : promotion.title + "  -  " + promotion.line;
  bannerLoaded_ = true;
  // On a refresh the strip already exists and BuildBanner returns at once, so the new line is put
  // in here.
  if (bannerText_) bannerText_->text = bannerLine_;
  if (bannerWanted_) BuildBanner();
  Raise(AdCallback::BannerLoaded, {.adUnitId = bannerUnitId_});
}

void HouseAdPlatform::BuildBanner() {
  if (banner_ || !engine_) return;
  Engine& engine = *engine_;
  GameObject& root = TopCanvas(engine, "House Banner", kBannerSortOrder);
  GameObject& strip = engine.CreateGameObject("Banner");
  strip.transform().SetParent(&root.transform(), false);
  auto& rect = strip.AddComponent<RectTransform>();
  // Anchored from the bottom left to the bottom right corner with no extra width, so the strip
  // spans the screen at any size and its height alone is fixed.
  rect.SetAnchors({0, 0}, {1, 0});
  rect.SetPivot({0.5f, 0});
  rect.SetAnchoredPosition({0, 0});
  rect.SetSizeDelta({0, kBannerHeight});
  strip.AddComponent<Image>().color = bannerColor_;
  auto& click = strip.AddComponent<Button>();
  click.onClick.AddListener([this] { Raise(AdCallback::BannerClicked, {.adUnitId = bannerUnitId_}); });
  Label(engine, strip.transform(), "Tag", "AD", {0, 0.5f}, {70, 0}, {90, 60}, 34, kInk);
  bannerText_ =
      Label(engine, strip.transform(), "Line", bannerLine_, {0.5f, 0.5f}, {30, 0}, {900, 120}, 40, kInk);
  banner_ = root;
}

void HouseAdPlatform::SetHousePromotions(std::vector<HousePromotion> promotions) {
  promotions_ = std::move(promotions);
  // Starts the rotation over. A loaded banner keeps its line, which is a copy, until the next
  // refresh.
  nextPromotion_ = 0;
}

// Advances the clock first, so everything below is judged at this frame's time.
void HouseAdPlatform::Tick(double unscaledDeltaTime) {
  now_ += unscaledDeltaTime;
  if (initializing_) {
    initializing_ = false;
    initialized_ = true;
    Raise(AdCallback::SdkInitialized, {});
  }
  for (Unit unit : {Unit::Interstitial, Unit::Rewarded}) {
    const Slot& slot = SlotOf(unit);
    // The tolerance absorbs rounding in the summed frames: ten steps of 0.1 add up to slightly
    // less than 1.0, yet a load due at 1.0 still finishes on the tenth.
    if (slot.loading && now_ >= slot.loadsAt - 1e-9) FinishLoad(unit);
  }
  // A negative due time means that no banner load is scheduled. LoadBanner moves the time forward
  // itself, so this comes true once per refresh.
  if (bannerCreated_ && bannerLoadsAt_ >= 0 && now_ >= bannerLoadsAt_ - 1e-9) LoadBanner();

  HouseAdOverlay* overlay = overlay_.get();
  // Once the countdown has ended the ad stays up, untouched by time, until Close.
  if (!overlay || countdownDone_) return;
  secondsLeft_ -= unscaledDeltaTime;
  // With 3 seconds and frames of 0.5, the sixth frame after the show reaches 0 and ends the
  // countdown.
  if (secondsLeft_ <= 1e-9) {
    CountdownEnded();
    return;
  }
  ShowSecondsLeft();
}

}  // namespace platform
