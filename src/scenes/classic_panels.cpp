#include "scenes/classic_panels.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "platform/audio/game_sounds.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/generated/content_cache.h"
#include "platform/render/generated/palette.h"
#include "platform/render/generated/sprite_art.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/scene_kit.h"
#include "ui/loose.h"
#include "ui/menu.h"
#include "ui/win.h"

using namespace platform;
using namespace platform::generated;

namespace scenes {

namespace {

constexpr float kReferenceHeight = 1920;

// Scales its object from a little under full size up to it, overshooting slightly, whenever it
// is shown.
class PopIn : public Behaviour {
 public:
  float fromScale = 0.9f;
  float seconds = 0.35f;
  void OnEnable() override {
    Tween::KillTweensOf(transform());
    transform().SetLocalScale(Vector3::one() * fromScale);
    Tween::Scale(transform(), 1, seconds).SetEase(Ease::OutBack);
  }
};

// Breathes its object's scale a little, so that a badge draws the eye without shouting.
class Pulse : public Behaviour {
 public:
  float amount = 0.08f;
  float perSecond = 1.2f;
  void Update() override {
    const float wave = std::sin(2 * std::numbers::pi_v<float> * perSecond * Time::time());
    transform().SetLocalScale(Vector3::one() * (1 + amount * wave));
  }
};

// The secondary button face with its colour drained, for a toggle that is off.
struct ToggleLook {
  std::shared_ptr<Sprite> on;
  std::shared_ptr<Sprite> off;
  std::string label;  // drawn over the picture; empty once the picture says it all
};
struct ButtonLook {
  std::shared_ptr<Sprite> sprite;
  std::string label;
};
struct IconLooks {
  ToggleLook sound;
  ToggleLook names;
  ButtonLook skins;
  ButtonLook dailyReward;
  std::shared_ptr<Sprite> video;  // beside "x3 COINS" on the result panels
};

// A round button's face with a pictogram drawn on it, made once per engine. The icon is scaled
// into the middle of the face (above its darker bottom edge) and blended over it.
std::shared_ptr<Sprite> IconOnFace(Engine& engine, const std::string& key,
                                   const std::shared_ptr<Sprite>& face, const std::shared_ptr<Sprite>& icon) {
  return ContentCache::Of(engine).GetSprite(key, [&] {
    const int w = face->width();
    const int h = face->height();
    std::vector<std::uint8_t> pixels = face->pixels();
    const int size = std::min(w, h) * 2 / 3;
    const int left = (w - size) / 2;
    const int top = (h - size) / 2 - kButtonEdgeHeight / 2;
    const auto& from = icon->pixels();
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const int sx = std::min(icon->width() - 1, x * icon->width() / size);
        const int sy = std::min(icon->height() - 1, y * icon->height() / size);
        const std::size_t src = 4 * static_cast<std::size_t>(sy * icon->width() + sx);
        const std::size_t dst = 4 * static_cast<std::size_t>((top + y) * w + left + x);
        if (dst + 3 >= pixels.size() || src + 3 >= from.size()) continue;
        const float a = static_cast<float>(from[src + 3]) / 255.0f;
        for (int c = 0; c < 3; ++c) {
          pixels[dst + c] =
              static_cast<std::uint8_t>(std::lround(from[src + c] * a + pixels[dst + c] * (1 - a)));
        }
      }
    }
    auto sprite = std::make_shared<Sprite>(key, w, h, std::move(pixels));
    sprite->SetBorder(face->border());
    return sprite;
  });
}

// Every picture the round buttons show, in one place.
IconLooks Icons(Engine& engine) {
  const auto face = ContentCache::Of(engine).GetSprite(
      "Round Button", [] { return BuildButtonSprite(ButtonStyle::Secondary, 180, 180); });
  const auto off = ContentCache::Of(engine).GetSprite("Round Button Off", [&] {
    auto sprite = BuildButtonSprite(ButtonStyle::Secondary, 180, 180);
    std::vector<std::uint8_t> pixels = sprite->pixels();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
      const float grey = 0.3f * pixels[i] + 0.59f * pixels[i + 1] + 0.11f * pixels[i + 2];
      const auto value = static_cast<std::uint8_t>(std::lround(std::min(255.0f, grey * 0.6f + 80)));
      pixels[i] = pixels[i + 1] = pixels[i + 2] = value;
    }
    sprite->SetPixels(std::move(pixels));
    return sprite;
  });
  return {
      .sound = {IconOnFace(engine, "Sound On Button", face, SoundOnIconSprite(engine)),
                IconOnFace(engine, "Sound Off Button", off, SoundOffIconSprite(engine)), ""},
      .names = {IconOnFace(engine, "Names On Button", face, NamesOnIconSprite(engine)),
                IconOnFace(engine, "Names Off Button", off, NamesOffIconSprite(engine)), ""},
      .skins = {IconOnFace(engine, "Skins Button", face, SkinsIconSprite(engine)), ""},
      .dailyReward = {IconOnFace(engine, "Daily Reward Button", face, DailyRewardIconSprite(engine)), ""},
      .video = VideoIconSprite(engine),
  };
}

struct TextStyle {
  float size = 56;
  Color color = palette::White;
  float outline = 4;
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

Text& UiText(Engine& engine, Transform& parent, const std::string& name, const std::string& text,
             Vector2 anchor, Vector2 position, Vector2 box, const TextStyle& style) {
  Text& label = UiRect(engine, parent, name, anchor, position, box).gameObject().AddComponent<Text>();
  label.text = text;
  label.fontSize = style.size;
  label.color = style.color;
  label.outlineWidth = style.outline;
  label.alignment = style.alignment;
  return label;
}

const TextStyle kButtonLabel{.size = 64};
const TextStyle kSmallButtonLabel{.size = 38, .outline = 3};
const TextStyle kOnCard{.size = 64, .color = palette::Ink, .outline = 0};

// A button with a sliced face and, unless empty, a label across it.
Button& UiButton(Engine& engine, Transform& parent, const std::string& name,
                 const std::shared_ptr<Sprite>& face, Vector2 anchor, Vector2 position, Vector2 size,
                 const std::string& label, const TextStyle& style) {
  Image& image = UiImage(engine, parent, name, face, anchor, position, size, ImageType::Sliced);
  Button& button = image.gameObject().AddComponent<Button>();
  if (!label.empty()) {
    // Lifted a little off the darker bottom edge of the face.
    UiText(engine, image.transform(), name + " label", label, {0.5f, 0.5f}, {0, kButtonEdgeHeight * 0.5f},
           {size.x - 20, size.y - kButtonEdgeHeight - 10}, style);
  }
  return button;
}

GameObject& Badge(Engine& engine, Transform& button, const std::string& name) {
  Image& badge = UiImage(engine, button, name, BadgeSprite(engine), {1, 1}, {-14, -14}, {64, 64});
  badge.raycastTarget = false;  // a tap on the badge is a tap on its button
  badge.gameObject().AddComponent<Pulse>();
  badge.gameObject().SetActive(false);
  return badge.gameObject();
}

// Coin icon and balance at the top-left corner, where every screen keeps them.
Text& CoinCounter(Engine& engine, Transform& parent) {
  UiImage(engine, parent, "Coin icon", CoinIconSprite(engine), {0, 1}, {110, -120}, {110, 110})
      .raycastTarget = false;
  return UiText(engine, parent, "Coins", "0", {0, 1}, {355, -120}, {360, 120},
                {.size = 80, .outline = 5, .alignment = TextAnchor::MiddleLeft});
}

// The menu's panel slides away downwards once the round starts; the start button takes no
// second press meanwhile.
void HideOnStart(Button& startButton, GameObject& panel) {
  startButton.onClick.AddPersistentListener([start = Ref<Button>(startButton), panel = Ref<GameObject>(panel)] {
    if (!panel) return;
    auto* rect = panel->GetComponent<RectTransform>();
    if (start) start->interactable = false;
    Tween::Float(
        *rect, [rect] { return rect->anchoredPosition().y; },
        [rect](float y) {
          rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
        },
        -kReferenceHeight, 0.35f)
        .SetEase(Ease::InBack)
        .OnComplete([start, panel, rect] {
          panel->SetActive(false);
          rect->SetAnchoredPosition({0, 0});
          if (start) start->interactable = true;
        });
  });
}

// A full-screen dimmed backdrop that takes every tap (nothing of the round under it reacts),
// hidden, with a white card popping in at its centre.
struct ResultPanel {
  GameObject* panel;
  Transform* card;
  Text* coins;
};

ResultPanel BuildResultPanel(Engine& engine, Transform& screen, const std::string& name,
                             const std::string& title, int reward) {
  GameObject& panel = UiFill(engine, screen, name).gameObject();
  panel.AddComponent<Image>().color = palette::Hex(0x1A1A2E, 0.45f);
  Text& coins = CoinCounter(engine, panel.transform());

  Image& card = UiImage(engine, panel.transform(), name + " card", PanelSprite(engine), {0.5f, 0.5f},
                        {0, -40}, {860, 1240}, ImageType::Sliced);
  card.gameObject().AddComponent<PopIn>();
  Transform& face = card.transform();
  UiText(engine, face, "Title", title, {0.5f, 1}, {0, -130}, {820, 140},
         {.size = 110, .color = palette::Ink, .outline = 0});

  UiImage(engine, face, "Reward coin", CoinIconSprite(engine), {0.5f, 1}, {-130, -600}, {120, 120})
      .raycastTarget = false;
  UiText(engine, face, "Reward", fmt::format("+{}", reward), {0.5f, 1}, {80, -600}, {280, 130},
         {.size = 96, .color = palette::CoinRim, .outline = 0, .alignment = TextAnchor::MiddleLeft});
  panel.SetActive(false);
  return {&panel, &face, &coins};
}

// The rewarded-video offer: a secondary button with the video icon's place left of its label.
Button& TripleButton(Engine& engine, Transform& card) {
  Button& button = UiButton(engine, card, "x3 coins", ButtonSprite(engine, ButtonStyle::Secondary), {0.5f, 0},
                            {0, 400}, {620, 160}, "", kButtonLabel);
  Image& icon = UiImage(engine, button.transform(), "Video icon", Icons(engine).video, {0.5f, 0.5f},
                        {-200, 6}, {96, 96});
  icon.raycastTarget = false;
  UiText(engine, button.transform(), "x3 coins label", "x3 COINS", {0.5f, 0.5f}, {60, 6}, {420, 130},
         kButtonLabel);
  return button;
}

Button& ContinueButton(Engine& engine, Transform& card) {
  Button& button = UiButton(engine, card, "Continue", ButtonSprite(engine, ButtonStyle::Primary), {0.5f, 0},
                            {0, 180}, {620, 160}, "CONTINUE", kButtonLabel);
  button.isDefault = true;
  return button;
}

}  // namespace

Canvas& BuildScreenCanvas(Engine& engine) {
  GameObject& root = engine.CreateGameObject("Screen Canvas");
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  // Matching the height keeps the whole portrait layout on screen in a wide desktop window.
  canvas.matchWidthOrHeight = 1;
  canvas.sortOrder = 10;
  return canvas;
}

Menu& BuildMenu(Engine& engine, Transform& canvas, bool withDebugMoney) {
  const IconLooks icons = Icons(engine);
  GameObject& holder = UiFill(engine, canvas, "Menu").gameObject();
  Menu& menu = holder.AddComponent<Menu>();
  menu.buttonSfx = GameSounds::Get().click.get();

  // The menu's own component stays outside the panel, so that hiding the panel keeps it listening.
  GameObject& panel = UiFill(engine, holder.transform(), "Menu panel").gameObject();
  menu.panel = panel;
  Transform& screen = panel.transform();

  menu.moneyText = CoinCounter(engine, screen);
  UiText(engine, screen, "Title", "ZUMBLY", {0.5f, 1}, {0, -340}, {1000, 170},
         {.size = 120, .color = palette::Yellow, .outline = 8});

  Image& field = UiImage(engine, screen, "Name input", PanelSprite(engine), {0.5f, 1}, {0, -540}, {720, 130},
                         ImageType::Sliced);
  auto& input = field.gameObject().AddComponent<InputField>();
  input.SetCharacterLimit(16);
  Text& typed = UiText(engine, field.transform(), "Name", "", {0.5f, 0.5f}, {0, 0}, {680, 120},
                       {.size = 56, .color = palette::Ink, .outline = 0});
  Text& placeholder = UiText(engine, field.transform(), "Name placeholder", "", {0.5f, 0.5f}, {0, 0},
                             {680, 120}, {.size = 56, .color = palette::Hex(0x1A1A2E, 0.45f), .outline = 0});
  input.textComponent = typed;
  input.placeholder = placeholder;
  menu.playerNameText = typed;
  menu.playerPlaceholderText = placeholder;
  input.onEndEdit.AddPersistentListener([m = Ref<Menu>(menu)](const std::string&) {
    if (m) m->OnEndEditName();
  });

  Button& start = UiButton(engine, screen, "Start", ButtonSprite(engine, ButtonStyle::Primary), {0.5f, 0},
                           {0, 540}, {560, 170}, "START", {.size = 80, .outline = 5});
  start.isDefault = true;
  menu.startButton = start;
  HideOnStart(start, panel);

  // Four round buttons 180 wide, 40 apart, centred under the start button.
  constexpr float kRowY = 270;
  constexpr Vector2 kRound{180, 180};
  auto column = [](int i) { return -330.0f + 220.0f * static_cast<float>(i); };
  menu.toggleSoundButton = UiButton(engine, screen, "Sound", icons.sound.on, {0.5f, 0}, {column(0), kRowY},
                                    kRound, icons.sound.label, kSmallButtonLabel);
  menu.soundOnSpr = icons.sound.on.get();
  menu.soundOffSpr = icons.sound.off.get();
  menu.namesButton = UiButton(engine, screen, "Names", icons.names.on, {0.5f, 0}, {column(1), kRowY}, kRound,
                              icons.names.label, kSmallButtonLabel);
  menu.showNamesSpr = icons.names.on.get();
  menu.hideNamesSpr = icons.names.off.get();
  Button& skins = UiButton(engine, screen, "Skins", icons.skins.sprite, {0.5f, 0}, {column(2), kRowY}, kRound,
                           icons.skins.label, kSmallButtonLabel);
  menu.skinsButton = skins;
  menu.newSkinBadge = Badge(engine, skins.transform(), "New skin badge");
  Button& daily = UiButton(engine, screen, "Daily reward", icons.dailyReward.sprite, {0.5f, 0},
                           {column(3), kRowY}, kRound, icons.dailyReward.label, kSmallButtonLabel);
  menu.dailyRewardButton = daily;
  menu.dailyRewardWarningBadge = Badge(engine, daily.transform(), "Daily reward badge");

  if (withDebugMoney) {
    menu.hackMoneyButton =
        UiButton(engine, screen, "Debug money", ButtonSprite(engine, ButtonStyle::Secondary), {1, 1},
                 {-140, -120}, {200, 140}, "+500", {.size = 52});
  }
  return menu;
}

Win& BuildWinPanel(Engine& engine, Transform& canvas) {
  GameObject& holder = UiFill(engine, canvas, "Win").gameObject();
  Win& win = holder.AddComponent<Win>();
  win.buttonSfx = GameSounds::Get().click.get();
  const ResultPanel result =
      BuildResultPanel(engine, holder.transform(), "Win panel", "YOU WIN!", Win::kReward);
  win.panel = *result.panel;
  win.moneyText = *result.coins;
  UiImage(engine, *result.card, "Trophy", TrophySprite(engine, RankTier::Gold), {0.5f, 1}, {0, -370},
          {300, 300})
      .raycastTarget = false;
  win.x3RewardButton = TripleButton(engine, *result.card);
  win.continueBtn = ContinueButton(engine, *result.card);
  return win;
}

Loose& BuildLosePanel(Engine& engine, Transform& canvas) {
  GameObject& holder = UiFill(engine, canvas, "Lose").gameObject();
  Loose& loose = holder.AddComponent<Loose>();
  loose.buttonSfx = GameSounds::Get().click.get();
  const ResultPanel result =
      BuildResultPanel(engine, holder.transform(), "Lose panel", "YOU'RE OUT!", Loose::kReward);
  loose.panel = *result.panel;
  loose.moneyTxt = *result.coins;
  UiText(engine, *result.card, "Cheer", "So close! Next round!", {0.5f, 1}, {0, -380}, {820, 100}, kOnCard);
  loose.x3RewardBtn = TripleButton(engine, *result.card);
  loose.continueBtn = ContinueButton(engine, *result.card);
  return loose;
}

}  // namespace scenes
