#include "scenes/reward_button_wiggle.h"

#include "content/sprite_art.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "scenes/scene_kit.h"
#include "ui/button_wiggle_animation.h"

using namespace platform;

namespace scenes {

ButtonWiggleAnimation& AddRewardWiggle(Button& button) {
  GameObject& object = button.gameObject();
  Engine& engine = object.engine();
  const Vector2 size = object.GetComponent<RectTransform>()->sizeDelta();
  // The stripe is taller than the button, so its slant crosses the whole face, and a mask over the
  // face trims it. The mask is a child of its own: on the button it would also clip the button's
  // focus ring, which is drawn around the face.
  RectTransform& mask = UiFill(object.transform(), "Shine mask");
  mask.gameObject().AddComponent<RectMask>();
  const Vector2 stripe{size.y * 0.75f, size.y * 1.25f};
  // From just off the left edge to just off the right one, so a sweep enters and leaves unseen.
  const float travel = (size.x + stripe.x) * 0.5f;
  Image& shine = UiImage(mask.transform(), "Shine",
                         {.sprite = content::ShineSprite(engine),
                          .pos = {travel, 0},
                          .size = stripe,
                          .raycastTarget = false});  // a tap on the shine is a tap on the button
  shine.gameObject().SetActive(false);

  auto& wiggle = object.AddComponent<ButtonWiggleAnimation>();
  wiggle.shining = shine.rectTransform();
  wiggle.shiningMinPosX = -travel;
  wiggle.shiningMaxPosX = travel;
  // Reward buttons sit in panels that are hidden when built: the wiggle starts the first time the
  // button is shown and again whenever it is shown after being hidden.
  wiggle.playOnStart = true;
  return wiggle;
}

}  // namespace scenes
