/*
 * Turns an Animator's clip events into label text and, while the label is active, sets its scale
 * and alpha each late frame. Both come straight from the state's fraction, so no timer is kept
 * here.
 */
#include "ui/count_down_text.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

using namespace platform;

namespace {
constexpr std::string_view kShow = "Show ";
}  // namespace

void CountDownText::OnMessage(std::string_view method) {
  if (!label) return;
  if (method.starts_with(kShow)) {
    label->text = std::string(method.substr(kShow.size()));
    label->gameObject().SetActive(true);
  } else if (method == "Hide") {
    label->gameObject().SetActive(false);
  }
}

void CountDownText::LateUpdate() {
  if (!label || !animator || !label->gameObject().activeSelf()) return;
  const float t = animator->GetCurrentAnimatorStateInfo().fraction();
  // Ease out: fast at first, settling on the label's own size.
  const float pop = 1 - std::clamp(t / popShare, 0.0f, 1.0f);
  // With popScale 1.8 and popShare 0.3, t = 0.15 gives pop 0.5 and scale 1.2.
  label->transform().SetLocalScale(Vector3::one() * (1 + (popScale - 1) * pop * pop));
  Color c = label->color;
  c.a = 1 - std::clamp((t - fadeFrom) / (1 - fadeFrom), 0.0f, 1.0f);
  label->color = c;
  Color o = label->outlineColor;
  o.a = c.a;
  label->outlineColor = o;
}
