/*
 * Poses a skeleton by formula instead of recorded clips. UpdatePose asks the Animator for its
 * current state, maps the state's name to a pose kind, evaluates that kind at the state's fraction
 * and blends in the next state during a transition. ApplyPose then turns the bone-local pose into
 * model-space frames and skinning matrices and moves the attached parts along. It runs in one pass
 * over the bones, which relies on the Rig constructor making sure that parents come before
 * children.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"

namespace platform {

namespace {

void Complain(const std::string& text) {
  // A Rig can be built without an engine; the message is then dropped.
  if (Engine* engine = Engine::Current()) engine->log().Error(text);
}

float Ease(float t) {
  // Flat at both ends, so movements start and stop gently: 0.25 gives 0.156 and 0.5 gives 0.5.
  t = Mathf::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}
// 0 to 1 across [from, to] of the clip, eased.
float Phase(float f, float from, float to) { return Ease((f - from) / (to - from)); }
// With a whole number of cycles the value is the same at 0 and 1, so a looping pose joins up
// without a jump.
float Wave(float f, float cycles = 1) { return std::sin(2.0f * Mathf::PI * cycles * f); }

Quaternion Turn(float x, float y, float z) { return Quaternion::Euler(x, y, z); }

// Writes into the bones the pose names; the rest keep their bind pose.
struct PoseWriter {
  const Rig& rig;
  // Must already hold one entry for each bone of the rig, as the operator indexes it by bone
  // number.
  Pose& pose;
  BonePose* operator[](std::string_view bone) {
    const int index = rig.FindBone(bone);
    // Null for a bone the rig lacks, which the setters skip, so one pose function serves rigs with
    // fewer bones.
    return index >= 0 ? &pose[static_cast<std::size_t>(index)] : nullptr;
  }
  void Rotate(std::string_view bone, float x, float y, float z) {
    // Replaces the rotation, so a second call for the same bone overrides the first.
    if (BonePose* b = (*this)[bone]) b->rotation = Turn(x, y, z);
  }
  void Offset(std::string_view bone, Vector3 offset) {
    if (BonePose* b = (*this)[bone]) b->offset = offset;
  }
  void Scale(std::string_view bone, Vector3 scale) {
    if (BonePose* b = (*this)[bone]) b->scale = scale;
  }
};

// Arms hang from the shoulders: turning about Z swings them out (left negative, right positive)
// and up; turning about X by a negative angle swings arms and legs forward (+Z).
void PoseIdle(PoseWriter& w, float f) {
  const float s = Wave(f);
  // Two breaths for each sway; the body widens as it gets shorter.
  const float breath = 0.025f * Wave(f, 2);
  w.Rotate("body", 0, 0, 3.0f * s);
  w.Scale("body", {1.0f + breath, 1.0f - breath, 1.0f + breath});
  w.Rotate("head", 2.0f * Wave(f, 2), 0, -2.5f * s);
  // Both arms get the same -5 * s, so they sway to one side together: at s = 1 they stand at -15
  // and 5.
  w.Rotate("armL", 0, 0, -10.0f - 5.0f * s);
  w.Rotate("armR", 0, 0, 10.0f - 5.0f * s);
}

void PoseRun(PoseWriter& w, float f) {
  const float s = Wave(f);
  w.Rotate("body", 10, 0, 2.0f * s);
  // The absolute value gives two bobs a cycle, one for each step, highest when the legs are
  // furthest apart.
  w.Offset("body", {0, 0.05f * std::fabs(s), 0});
  w.Rotate("head", -6, 0, 0);
  w.Rotate("legL", -40.0f * s, 0, 0);
  w.Rotate("legR", 40.0f * s, 0, 0);
  // Each arm swings against the leg on its side: at a quarter of the cycle the left leg is at -40,
  // forward, and the left arm at 45, back.
  w.Rotate("armL", 45.0f * s, 0, -15);
  w.Rotate("armR", -45.0f * s, 0, 15);
}

void PoseJump(PoseWriter& w, float f) {
  // The stretch is gone by the middle of the clip: the body starts 1.1 high and 0.94 wide and is
  // back to 1 at f = 0.5.
  const float stretch = 0.1f * (1.0f - Ease(f * 2.0f));
  w.Scale("body", {1.0f - stretch * 0.6f, 1.0f + stretch, 1.0f - stretch * 0.6f});
  w.Rotate("armL", 0, 0, -150);
  w.Rotate("armR", 0, 0, 150);
  w.Rotate("legL", -30, 0, 0);
  w.Rotate("legR", -10, 0, 0);
}

void PoseFall(PoseWriter& w, float f) {
  const float flail = Wave(f, 2);
  w.Rotate("body", -5, 0, 4.0f * flail);
  w.Rotate("head", -10, 0, 0);
  // The shared sign of the flail tips both arms to the same side, while the legs below swing in
  // opposition.
  w.Rotate("armL", 0, 0, -160.0f + 12.0f * flail);
  w.Rotate("armR", 0, 0, 160.0f + 12.0f * flail);
  w.Rotate("legL", 15.0f * flail, 0, -28);
  w.Rotate("legR", -15.0f * flail, 0, 28);
}

void PoseLand(PoseWriter& w, float f) {
  // A squared falloff recovers fast at first: the height is 0.75 on landing, about 0.94 halfway
  // and 1 at the end.
  const float k = (1.0f - Mathf::Clamp01(f)) * (1.0f - Mathf::Clamp01(f));
  w.Scale("body", {1.0f + 0.2f * k, 1.0f - 0.25f * k, 1.0f + 0.2f * k});
  w.Rotate("armL", 0, 0, -10.0f - 40.0f * k);
  w.Rotate("armR", 0, 0, 10.0f + 40.0f * k);
}

// A wind-up with the right leg drawn back, the strike forward, a hold, then back to standing.
void PoseKick(PoseWriter& w, float f) {
  const float windUp = Phase(f, 0.0f, 0.35f);
  const float strike = Phase(f, 0.35f, 0.5f);
  const float recover = Phase(f, 0.75f, 1.0f);
  // The leg goes to 35 at f = 0.35, through to -100 at 0.5, holds there until 0.75 and returns to
  // 0 at the end.
  const float leg = (35.0f * windUp - 135.0f * strike) * (1.0f - recover);
  w.Rotate("legR", leg, 0, 0);
  w.Rotate("legL", 8.0f * strike * (1.0f - recover), 0, 0);
  w.Rotate("body", (6.0f * windUp - 12.0f * strike) * (1.0f - recover), 0, 0);
  const float balance = 45.0f * std::max(windUp, strike) * (1.0f - recover);
  w.Rotate("armL", 0, 0, -10.0f - balance);
  w.Rotate("armR", 0, 0, 10.0f + balance);
}

void PoseDance(PoseWriter& w, float f) {
  const float s = Wave(f);
  // Two waves folded upwards make four bounces a clip. The squash below is greatest when the body
  // is lowest, 0.92 high and 1.06 wide.
  const float bounce = std::fabs(Wave(f, 2));
  w.Offset("body", {0, 0.12f * bounce, 0});
  w.Scale("body", {1.0f + 0.06f * (1.0f - bounce), 1.0f - 0.08f * (1.0f - bounce), 1.0f + 0.06f * (1.0f - bounce)});
  w.Rotate("body", 0, 15.0f * s, 0);
  w.Rotate("head", 0, 0, 10.0f * s);
  w.Rotate("armL", 0, 0, -130.0f + 25.0f * s);
  w.Rotate("armR", 0, 0, 130.0f + 25.0f * s);
  // Clipping the wave at 0 lifts the left leg in the first half of the clip and the right one in
  // the second.
  w.Rotate("legL", -20.0f * std::max(0.0f, s), 0, 0);
  w.Rotate("legR", -20.0f * std::max(0.0f, -s), 0, 0);
}

// Reach forward with both arms, hold, then pull the loot in.
void PoseSteal(PoseWriter& w, float f) {
  const float reach = Phase(f, 0.0f, 0.35f);
  const float pull = Phase(f, 0.65f, 1.0f);
  // The arms reach -85, hold from 0.35 to 0.65 and end at -40, so this clip does not finish in a
  // standing pose.
  const float arms = -85.0f * reach + 45.0f * pull;
  w.Rotate("body", 14.0f * reach - 10.0f * pull, 0, 0);
  w.Rotate("armL", arms, 0, -10);
  w.Rotate("armR", arms, 0, 10);
  w.Rotate("legL", 10.0f * reach, 0, 0);
  w.Rotate("legR", -15.0f * reach, 0, 0);
}

// Compares case as it stands, so both the text and the word must be lower case.
bool Contains(const std::string& lower, std::string_view word) { return lower.find(word) != std::string::npos; }

}  // namespace

Rig::Rig(std::string name, std::vector<Bone> bones) : name_(std::move(name)), bones_(std::move(bones)) {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& bone = bones_[i];
    // ApplyPose reads a parent's frame while computing the child's, so the parent's index must be
    // lower. A bone naming itself fails this test too; -1 marks a root.
    if (bone.parent >= static_cast<int>(i) || bone.parent < -1) {
      Complain(fmt::format("Rig \"{}\": bone \"{}\" names parent {}, which is not an earlier bone; made it a root",
                           name_, bone.name, bone.parent));
      bone.parent = -1;
    }
  }
}

int Rig::FindBone(std::string_view name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    // With duplicate names the first bone wins.
    if (bones_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

PoseKind PoseKindForState(std::string_view stateName) {
  std::string lower(stateName);
  // The unsigned char matters: std::tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Words match anywhere in the name and the first hit decides, so the order matters: "JumpKick"
  // is a kick and "JumpLand" a landing.
  if (Contains(lower, "kick")) return PoseKind::Kick;
  if (Contains(lower, "steal") || Contains(lower, "grab")) return PoseKind::Steal;
  if (Contains(lower, "dance") || Contains(lower, "win") || Contains(lower, "victory") || Contains(lower, "celebrat"))
    return PoseKind::Dance;
  if (Contains(lower, "fall")) return PoseKind::Fall;
  if (Contains(lower, "land")) return PoseKind::Land;
  if (Contains(lower, "jump")) return PoseKind::Jump;
  if (Contains(lower, "run") || Contains(lower, "walk") || Contains(lower, "move")) return PoseKind::Run;
  return PoseKind::Idle;
}

Pose EvaluatePose(const Rig& rig, PoseKind kind, float fraction) {
  // Bones the pose function does not touch keep these default values.
  Pose pose(static_cast<std::size_t>(rig.boneCount()));
  PoseWriter writer{rig, pose};
  // A fraction outside 0 to 1 holds the first or last frame instead of wrapping, so a looping
  // caller must wrap it beforehand.
  const float f = Mathf::Clamp01(fraction);
  switch (kind) {
    case PoseKind::Idle: PoseIdle(writer, f); break;
    case PoseKind::Run: PoseRun(writer, f); break;
    case PoseKind::Jump: PoseJump(writer, f); break;
    case PoseKind::Fall: PoseFall(writer, f); break;
    case PoseKind::Land: PoseLand(writer, f); break;
    case PoseKind::Kick: PoseKick(writer, f); break;
    case PoseKind::Dance: PoseDance(writer, f); break;
    case PoseKind::Steal: PoseSteal(writer, f); break;
  }
  return pose;
}

Pose BlendPoses(const Pose& from, const Pose& to, float t) {
  t = Mathf::Clamp01(t);
  Pose out(std::max(from.size(), to.size()));
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Poses of different lengths are allowed: a bone missing on one side blends with the default
    // pose.
    const BonePose a = i < from.size() ? from[i] : BonePose{};
    const BonePose b = i < to.size() ? to[i] : BonePose{};
    out[i] = {Vector3::Lerp(a.offset, b.offset, t), Quaternion::Slerp(a.rotation, b.rotation, t),
              Vector3::Lerp(a.scale, b.scale, t)};
  }
  return out;
}

void SkinnedMeshRenderer::SetRig(std::shared_ptr<const Rig> rig) {
  rig_ = std::move(rig);
  // Attachments store bone indices of the old rig, which mean nothing in the new one; parts have
  // to be attached again.
  attachments_.clear();
  // Applying a default pose at once sizes the matrices for the new rig, or empties them when there
  // is none.
  ApplyPose(rig_ ? Pose(static_cast<std::size_t>(rig_->boneCount())) : Pose{});
}

void SkinnedMeshRenderer::SetStatePose(std::string stateName, PoseKind kind) {
  for (StatePose& entry : statePoses_) {
    // Replacing in place keeps one entry for each state name. The match is exact, case included.
    if (entry.state == stateName) {
      entry.kind = kind;
      return;
    }
  }
  statePoses_.push_back({std::move(stateName), kind});
}

PoseKind SkinnedMeshRenderer::PoseKindFor(std::string_view stateName) const {
  for (const StatePose& entry : statePoses_) {
    if (entry.state == stateName) return entry.kind;
  }
  // Without an entry of its own, the state gets a kind from the words in its name.
  return PoseKindForState(stateName);
}

void SkinnedMeshRenderer::AttachToBone(Transform& part, std::string_view bone, Vector3 localPosition,
                                       Quaternion localRotation) {
  const int index = rig_ ? rig_->FindBone(bone) : -1;
  if (index < 0) {
    engine().log().Error(fmt::format("SkinnedMeshRenderer on \"{}\": no bone \"{}\" to attach \"{}\" to; ignored",
                                     gameObject().name(), bone, part.gameObject().name()));
    return;
  }
  // ApplyPose writes the part's local transform in this object's space, which is right only for a
  // direct child.
  if (part.parent() != &transform()) {
    engine().log().Error(fmt::format("SkinnedMeshRenderer on \"{}\": \"{}\" is not its child; not attached",
                                     gameObject().name(), part.gameObject().name()));
    return;
  }
  attachments_.push_back({Ref<Transform>(part), index, localPosition, localRotation});
  // Puts the part in place now instead of at the next UpdatePose. The argument is the member
  // itself, so ApplyPose must go on tolerating that alias.
  ApplyPose(pose_);
}

void SkinnedMeshRenderer::OnEnable() {
  Renderer::OnEnable();
  // Gives the renderer a current pose as soon as it is enabled.
  UpdatePose();
}

void SkinnedMeshRenderer::UpdatePose() {
  if (!rig_) return;
  const Animator* animator = gameObject().GetComponentInParent<Animator>();
  // With no state to follow, the figure idles on the engine's clock in a loop of 1.6 s: a time of
  // 2.0 gives a fraction of 0.25.
  if (!animator || !animator->controller() || !animator->GetCurrentAnimatorStateInfo().state) {
    const double idleSeconds = 1.6;
    const float f = static_cast<float>(std::fmod(engine().timeState().time / idleSeconds, 1.0));
    ApplyPose(EvaluatePose(*rig_, PoseKind::Idle, f));
    return;
  }
  const AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo();
  Pose pose = EvaluatePose(*rig_, PoseKindFor(current.name()), current.fraction());
  if (animator->IsInTransition()) {
    const AnimatorStateInfo next = animator->GetNextAnimatorStateInfo();
    if (next.state) {
      // Each state is evaluated at its own fraction, so both clips keep running while they are
      // mixed.
      pose = BlendPoses(pose, EvaluatePose(*rig_, PoseKindFor(next.name()), next.fraction()),
                        animator->transitionProgress());
    }
  }
  ApplyPose(pose);
}

void SkinnedMeshRenderer::ApplyPose(const Pose& pose) {
  pose_ = pose;
  const std::size_t count = rig_ ? static_cast<std::size_t>(rig_->boneCount()) : 0;
  // A pose shorter than the rig is filled up with defaults and a longer one is cut, so the loop
  // below can index freely.
  pose_.resize(count);
  frameParts_.assign(count, {});
  frames_.assign(count, Matrix4x4::identity());
  skinning_.assign(count, Matrix4x4::identity());
  for (std::size_t i = 0; i < count; ++i) {
    const Bone& bone = rig_->bones()[i];
    const BonePose& p = pose_[i];
    Frame frame;
    if (bone.parent < 0) {
      frame = {bone.bindPosition + p.offset, p.rotation, p.scale};
    } else {
      const Frame& parent = frameParts_[static_cast<std::size_t>(bone.parent)];
      // Bind positions are in model space, so the difference is the child's place relative to its
      // parent. With the parent at height 1, the child at 1.5 and a parent scale of 2, the child
      // ends up 1 above the parent.
      const Vector3 local = bone.bindPosition - rig_->bones()[static_cast<std::size_t>(bone.parent)].bindPosition + p.offset;
      // Position, rotation and scale stay separate because attached parts need them one by one,
      // which a combined matrix would not give directly.
      frame = {parent.position + parent.rotation * Vector3::Scale(parent.scale, local), parent.rotation * p.rotation,
               Vector3::Scale(parent.scale, p.scale)};
    }
    frameParts_[i] = frame;
    frames_[i] = Matrix4x4::TRS(frame.position, frame.rotation, frame.scale);
    // Moves a bind-space vertex to the bone's origin before applying the frame. In the bind pose
    // the two cancel out and the matrix is the identity.
    skinning_[i] = frames_[i] * Matrix4x4::Translate(-bone.bindPosition);
  }
  for (const Attachment& attachment : attachments_) {
    Transform* part = attachment.part.get();
    // An entry whose part is null is skipped but stays in the list.
    if (!part || static_cast<std::size_t>(attachment.bone) >= count) continue;
    const Frame& frame = frameParts_[static_cast<std::size_t>(attachment.bone)];
    part->SetLocalPosition(frame.position + frame.rotation * Vector3::Scale(frame.scale, attachment.position));
    part->SetLocalRotation(frame.rotation * attachment.rotation);
    // The bone's scale replaces the part's own, so a scale set on the part itself is lost here.
    part->SetLocalScale(frame.scale);
  }
}

Vector3 SkinnedMeshRenderer::PosedPoint(int bone, Vector3 bindPoint) const {
  // An index outside the rig, or no rig at all, gives the point back unmoved.
  if (bone < 0 || static_cast<std::size_t>(bone) >= skinning_.size()) return bindPoint;
  return skinning_[static_cast<std::size_t>(bone)].MultiplyPoint3x4(bindPoint);
}

}  // namespace platform
