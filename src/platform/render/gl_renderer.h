#pragma once
// GlRenderer: draws the scene through OpenGL 3.3 core in phase 9: the sky gradient, every active
// renderer's mesh with its materials (skinned ones posed by their bones), soft blob shadows under
// characters and particles as camera-facing quads; multisampled in a framebuffer of its own and
// resolved into the window's when the window asks for samples. The engine's world is left-handed; turning it
// into OpenGL's right-handed clip space happens here and nowhere else. On request it draws the
// physics world's debug lines over the scene. Needs a current context.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class Camera;
class Engine;
class Input;
class Material;
class Mesh;
class Renderer;
class Texture;
class Window;
struct PhysicsDebugLine;

class GlRenderer final : public EngineSystem {
 public:
  GlRenderer(Engine& engine, Window& window);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  int order() const override { return static_cast<int>(SystemOrder::Render); }
  void Render() override;

  // Whether the shaders compiled; without them each frame shows only the cleared sky colour.
  bool ready() const { return ready_; }
  // Buffers kept for meshes and textures, for checks that the cache does not grow without end.
  std::size_t cachedMeshCount() const { return meshes_.size(); }
  std::size_t cachedTextureCount() const { return textures_.size(); }

  // The physics debug view: every PhysicsDebugLine of the engine's PhysicsWorld (when it has one)
  // drawn over the scene, hidden behind what stands in front of it. Off at start.
  void SetPhysicsDebug(bool shown) { physicsDebug_ = shown; }
  bool physicsDebug() const { return physicsDebug_; }
  // The app loop's F3: whether the view is shown after this frame's keys (flipped when F3 went
  // down this frame).
  static bool PhysicsDebugAfterKeys(bool shown, const Input& input);
  // Floats per debug-line vertex: position x y z, then colour r g b a.
  static constexpr int kDebugLineVertexFloats = 7;
  // The GL buffer for the lines: two vertices per line, each with the line's colour. A line with
  // a coordinate that is not finite is left out.
  static std::vector<float> DebugLineVertices(const std::vector<PhysicsDebugLine>& lines);

  // OpenGL's view matrix for a camera at `cameraToWorld` (scale ignored), mirrored so that the
  // left-handed +Z forward becomes OpenGL's -Z.
  static Matrix4x4 ViewMatrix(const Matrix4x4& cameraToWorld);
  static Matrix4x4 ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
  // What the mesh shader turns object-space normals into world space with, column-major as
  // glUniformMatrix3fv takes it: the inverse transpose of `model`'s rotation and scale, worked out
  // once per draw rather than per vertex. Finite for any finite `model`.
  static std::array<float, 9> NormalMatrix(const Matrix4x4& model);

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct DrawItem;
  struct Programs;

  const GpuMesh* Upload(const Mesh& mesh);
  unsigned TextureFor(const Texture* texture);
  // The camera's background colour is the top of the sky; it fades to the camera's horizon colour.
  // Drawn between the opaque and the see-through meshes, behind everything.
  void DrawSky(const Matrix4x4& inverseViewProjection, Vector3 cameraPosition, Color top, Color horizon);
  // Far things fade towards `fog`, the sky's horizon colour.
  void DrawItems(std::span<const DrawItem> items, const Matrix4x4& viewProjection, Vector3 cameraPosition,
                 Color fog);
  void DrawBlobShadows(const Matrix4x4& viewProjection);
  void DrawParticles(const Matrix4x4& viewProjection, const Matrix4x4& cameraToWorld);
  void DrawPhysicsDebug(const Matrix4x4& viewProjection);
  void DrawScene(int width, int height);
  // The multisampled framebuffer the scene is drawn in when the window asks for samples, made or
  // resized for the drawable; false (and drawing goes straight to the window) when the driver
  // refuses it.
  bool MultisampleTarget(int width, int height);
  void ReleaseMultisampleTarget();
  void Evict();

  Engine& engine_;
  Window& window_;
  bool ready_ = false;
  std::unique_ptr<Programs> programs_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
  unsigned whiteTexture_ = 0;
  unsigned emptyVao_ = 0;
  unsigned quadVao_ = 0;
  unsigned quadVbo_ = 0;
  std::vector<float> quadScratch_;
  std::vector<float> bonePacked_;
  std::vector<float> boneNormalsPacked_;
  unsigned lineVao_ = 0;
  unsigned lineVbo_ = 0;
  bool physicsDebug_ = false;
  std::uint64_t frame_ = 0;
  int samples_ = 0;
  unsigned msaaFramebuffer_ = 0;
  unsigned msaaColor_ = 0;
  unsigned msaaDepth_ = 0;
  int msaaWidth_ = 0;
  int msaaHeight_ = 0;
};

}  // namespace platform
