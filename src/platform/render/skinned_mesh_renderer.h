#pragma once
// SkinnedMeshRenderer: draws a mesh whose vertices each follow one bone of a simple rig, posed
// every frame from the Animator on its object or a parent. Poses are procedural, one per kind of
// state (idle wobble, run, jump, fall, land, kick, dance, steal), chosen from the state's name and
// blended across the animator's cross-fades. Hats, hair and masks follow a bone as child objects.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

class Animator;
class Transform;

// A bone's bind pose is a pivot in object space with no rotation; its parent comes before it.
struct Bone {
  std::string name;
  int parent = -1;
  Vector3 bindPosition;
};

// A named skeleton shared by every renderer that uses it.
class Rig {
 public:
  // A bone whose parent is not an earlier bone is made a root (with a log line).
  Rig(std::string name, std::vector<Bone> bones);
  const std::string& name() const { return name_; }
  const std::vector<Bone>& bones() const { return bones_; }
  int boneCount() const { return static_cast<int>(bones_.size()); }
  // Index by name, or -1.
  int FindBone(std::string_view name) const;

 private:
  std::string name_;
  std::vector<Bone> bones_;
};

// One bone's change from its bind pose: a move of its pivot, a turn and a scale about it, all in
// its parent's frame.
struct BonePose {
  Vector3 offset = Vector3::zero();
  Quaternion rotation = Quaternion::identity();
  Vector3 scale = Vector3::one();
};
using Pose = std::vector<BonePose>;

enum class PoseKind { Idle, Run, Jump, Fall, Land, Kick, Dance, Steal };

// The pose kind for an animator state by its name ("Run", "kick_01", "Victory"...); Idle when no
// word matches.
PoseKind PoseKindForState(std::string_view stateName);
// The pose of a rig `fraction` (0 to 1) into a clip of that kind. Bones are found by the names
// body, head, armL, armR, legL and legR; a rig without some of them poses the others.
Pose EvaluatePose(const Rig& rig, PoseKind kind, float fraction);
// Offsets and scales interpolated, rotations slerped; t is clamped to [0, 1].
Pose BlendPoses(const Pose& from, const Pose& to, float t);

class SkinnedMeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh_ = std::move(mesh); }
  const std::shared_ptr<const Rig>& rig() const { return rig_; }
  // Resets the pose to the rig's bind pose.
  void SetRig(std::shared_ptr<const Rig> rig);

  // Overrides the by-name rule for one state.
  void SetStatePose(std::string stateName, PoseKind kind);
  PoseKind PoseKindFor(std::string_view stateName) const;

  // Keeps `part` (a child of this object) on the bone, at `localPosition` and `localRotation` in the
  // bone's frame. An unknown bone, or a part that is not a child, is logged and ignored.
  void AttachToBone(Transform& part, std::string_view bone, Vector3 localPosition = Vector3::zero(),
                    Quaternion localRotation = Quaternion::identity());

  // Poses the rig from the animator now; runs by itself in LateUpdate, after animators advance.
  // Without an animator the rig idles on game time.
  void UpdatePose();
  const Pose& pose() const { return pose_; }
  // Per bone, object space: posed frame times inverse bind pose, what skins a vertex of that bone.
  const std::vector<Matrix4x4>& boneMatrices() const { return skinning_; }
  // Per bone, object space: where the posed bone's frame is (its pivot and axes).
  const std::vector<Matrix4x4>& boneFrames() const { return frames_; }
  // The bind-pose point carried by bone `bone`'s current skinning into object space.
  Vector3 PosedPoint(int bone, Vector3 bindPoint) const;

  const Mesh* renderMesh() const override { return sharedMesh_.get(); }

  void OnEnable() override;
  void LateUpdate() override { UpdatePose(); }

 private:
  struct Attachment {
    Ref<Transform> part;
    int bone;
    Vector3 position;
    Quaternion rotation;
  };
  struct StatePose {
    std::string state;
    PoseKind kind;
  };
  struct Frame {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  void ApplyPose(const Pose& pose);

  std::shared_ptr<Mesh> sharedMesh_;
  std::shared_ptr<const Rig> rig_;
  std::vector<StatePose> statePoses_;
  std::vector<Attachment> attachments_;
  Pose pose_;
  std::vector<Frame> frameParts_;
  std::vector<Matrix4x4> frames_;
  std::vector<Matrix4x4> skinning_;
};

}  // namespace platform
