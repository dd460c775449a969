/*
 * Draws each frame with OpenGL: opaque meshes, the sky, see-through meshes, blob shadows,
 * particles and, when asked, physics lines. Render picks the target and hands over to DrawScene,
 * which works out the camera matrices, uploads meshes and sorts the draw items. GPU copies sit in
 * maps by instance id, are refreshed when the source's version changes and are dropped by Evict
 * once stale. The frame counter dates the last use of each copy and tells a mesh program whether
 * its per-frame uniforms are already set. The passes share GL state, so their order matters.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/math/glm_convert.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mip_chain.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"
#include "platform/ui/input.h"

namespace platform {

namespace {

// Enough for every rig the generators make (six bones) with room for richer ones.
constexpr int kMaxBones = 32;
// Meshes and textures unused this many frames lose their buffers.
constexpr std::uint64_t kEvictAfterFrames = 120;
// Characters higher than this above the ground cast no blob (the blob has faded out by 8).
constexpr float kShadowReach = 10.0f;

// The mesh shaders come in variants, one per combination of the defines below, so that each draw
// runs only what its material needs: a software renderer evaluates both sides of every branch.
//   SKINNED   posed by bones (per vertex, the bone's matrix and its normal matrix)
//   WAVES     water: the surface bobs, its facets come from screen derivatives, the sun glints
//   UNLIT     the material's colour as it is, no light
//   TEXTURED  the main texture is sampled (otherwise it is plain white)
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aBone;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
#ifdef SKINNED
uniform mat4 uBones[32];
uniform mat3 uBoneNormals[32];
#endif
#ifdef WAVES
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveSpeed;
#endif
#ifdef TEXTURED
uniform vec4 uUvScaleOffset;
out vec2 vUv;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
#ifdef SKINNED
  int bone = clamp(int(aBone + 0.5), 0, 31);
  vec4 world = uModel * (uBones[bone] * vec4(aPosition, 1.0));
  vNormal = uBoneNormals[bone] * aNormal;
#else
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
#endif
#ifdef WAVES
  float phase = uTime * uWaveSpeed;
  world.y += uWaveHeight * (sin(world.x * 0.7 + phase) * 0.6 + sin(world.z * 0.9 + phase * 1.3) * 0.4);
#endif
  vWorld = world.xyz;
  vColor = aColor;
#ifdef TEXTURED
  vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Lighting runs on fixed weights. With d the cosine between the normal and the way to the sun,
// `wrapped` is 1.0 at d = 1, 0.1 at d = 0 and 0 at d = -1, so faces edge-on to the sun still get a
// tenth of its light. The ambient factor goes from 0.8 for normals pointing down to 1.1 for those
// pointing up. Fog starts 45 units from the eye, rises by 1/120 a unit and stops at 0.6, reached
// at 117 units, so distant things never vanish into it.
constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform bool uVertexColors;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
out vec4 fragColor;
void main() {
  vec4 albedo = uColor;
#ifdef TEXTURED
  // Texture rows are stored top first, while v runs up from the bottom of the picture.
  albedo *= texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y));
#endif
  if (uVertexColors) albedo *= vColor;
  vec3 rgb = albedo.rgb;
#ifndef UNLIT
#ifdef WAVES
  // Waved water has no stored normal of its own; the screen derivatives give its facets.
  vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
#else
  vec3 n = normalize(vNormal);
#endif
  if (!gl_FrontFacing) n = -n;
  float sun = max(dot(n, -uLightDirection), 0.0);
  // A touch of wrap keeps faces turned from the sun soft rather than flat.
  float wrapped = sun * 0.8 + 0.2 * (dot(n, -uLightDirection) * 0.5 + 0.5);
  vec3 sky = mix(uAmbient * 0.8, uAmbient * 1.1, n.y * 0.5 + 0.5);
  rgb = albedo.rgb * (sky * 0.7 + uLightColor * wrapped * 0.62);
#ifdef WAVES
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float glint = pow(max(dot(reflect(uLightDirection, n), toEye), 0.0), 24.0);
  rgb += uLightColor * glint * 0.35;
#endif
#endif
  float distance = length(uCameraPosition - vWorld);
  rgb = mix(rgb, uFogColor, clamp((distance - 45.0) / 120.0, 0.0, 0.6));
  fragColor = vec4(rgb, albedo.a);
}
)";

// Drawn after the opaque meshes at the far plane, so only what they leave open is shaded. The
// far plane's points are an affine function of the screen position, so their direction from the
// eye is worked out at the corners and interpolated.
constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vec2 ndc = corner * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// `up` is the sine of the angle above the horizon. The top colour is reached at 0.65, about 40
// degrees up, and the darkened one at 0.7, about 44 degrees down. Both branches give `uHorizon` at
// 0, so no seam shows between them.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  float up = normalize(vDirection).y;
  // Pale at the horizon, deep blue both above and far below the floating islands.
  vec3 rgb = up >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.65, up))
                       : mix(uHorizon, uTop * 0.9, smoothstep(0.0, 0.7, -up));
  fragColor = vec4(rgb, 1.0);
}
)";

constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// `r` is 0 at the centre, 1 where the inscribed circle touches the sides and about 1.41 in the
// corners, where both branches reach zero alpha, so the square quad shows as a disc. A blob starts
// fading at a quarter of its radius, a particle only at 0.8.
constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
uniform bool uBlob;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (uBlob) {
    // Dark in the middle, fading to nothing at the rim: a shadow, not a hole.
    float a = vColor.a * (1.0 - smoothstep(0.25, 1.0, r));
    fragColor = vec4(vColor.rgb, a);
  } else {
    // Chunky round particles with a soft edge and a lighter centre.
    float a = vColor.a * (1.0 - smoothstep(0.8, 1.0, r));
    if (a <= 0.004) discard;
    fragColor = vec4(mix(vColor.rgb * 1.15, vColor.rgb, r), a);
  }
}
)";

constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  // Outlines lie on the very faces they trace; a nudge towards the eye keeps them from flickering
  // in and out of those faces while anything truly in front still hides them.
  gl_Position.z -= 0.0001 * gl_Position.w;
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

unsigned Compile(GLenum kind, const char* source, Log& log) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    log.Error(fmt::format("a shader did not compile: {}", text));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Compiles both stages before checking either, so that one run logs the errors of both. The result
// is a program the caller must delete, or 0 after a failure, with the pieces made so far released.
unsigned Link(const char* vertex, const char* fragment, Log& log) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, log);
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    log.Error(fmt::format("a shader program did not link: {}", text));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

glm::vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }
glm::vec3 Glm(Vector3 v) { return {v.x, v.y, v.z}; }

// Looks a program's uniforms up, once, when the program is linked; a name the program needs but
// lacks is logged (its location is -1, which GL ignores).
class Locator {
 public:
  Locator(unsigned program, std::string programName, Log& log)
      : program_(program), programName_(std::move(programName)), log_(log) {}
  // A program id of 0 means linking failed and has been logged already; returning -1 at once
  // spares a further error for each uniform. With `needed` false a missing uniform is accepted in
  // silence, for names that a variant leaves out.
  int operator()(const char* uniform, bool needed = true) const {
    if (!program_) return -1;
    const int location = glGetUniformLocation(program_, uniform);
    if (location < 0 && needed) log_.Error(fmt::format("the {} shader has no uniform \"{}\"", programName_, uniform));
    return location;
  }

 private:
  unsigned program_;
  std::string programName_;
  Log& log_;
};

// The mesh shader variants, by the bits of their defines.
constexpr int kSkinnedVariant = 1;
constexpr int kWavesVariant = 2;
constexpr int kUnlitVariant = 4;
constexpr int kTexturedVariant = 8;
constexpr int kMeshVariants = 16;

// Waves and unlit exclude each other, as a material has one shader kind. That rules out 4 of the
// 16 numbers (6, 7, 14 and 15) and leaves 12 programs to build.
bool ValidVariant(int variant) { return !((variant & kWavesVariant) && (variant & kUnlitVariant)); }

// GLSL wants `#version` ahead of any other statement, so the mesh sources carry none and this text
// is put in front of them. Variant 9 gives the version line, then SKINNED and TEXTURED.
std::string VariantHeader(int variant) {
  std::string header = "#version 330 core\n";
  if (variant & kSkinnedVariant) header += "#define SKINNED\n";
  if (variant & kWavesVariant) header += "#define WAVES\n";
  if (variant & kUnlitVariant) header += "#define UNLIT\n";
  if (variant & kTexturedVariant) header += "#define TEXTURED\n";
  return header;
}

std::string VariantName(int variant) {
  std::string name = "mesh";
  if (variant & kSkinnedVariant) name += " skinned";
  if (variant & kWavesVariant) name += " water";
  if (variant & kUnlitVariant) name += " unlit";
  if (variant & kTexturedVariant) name += " textured";
  return name;
}

// Every uniform of each program, by location (raylib's `locs`): the draw path sets uniforms
// through these and never by name.
struct MeshLocations {
  int model = -1;
  int normalMatrix = -1;
  int viewProjection = -1;
  int bones = -1;
  int boneNormals = -1;
  int time = -1;
  int waveHeight = -1;
  int waveSpeed = -1;
  int uvScaleOffset = -1;
  int color = -1;
  int mainTex = -1;
  int vertexColors = -1;
  int lightDirection = -1;
  int lightColor = -1;
  int ambient = -1;
  int cameraPosition = -1;
  int fogColor = -1;
};

// Looks up every name for every variant; the second argument only decides whether its absence is
// an error. A lit, unposed variant without waves must have `uNormalMatrix`, its skinned
// counterpart `uBoneNormals[0]` instead, and an unlit one may lack both.
MeshLocations LocateMesh(const Locator& at, int variant) {
  const bool skinned = variant & kSkinnedVariant;
  const bool waves = variant & kWavesVariant;
  const bool lit = !(variant & kUnlitVariant);
  const bool textured = variant & kTexturedVariant;
  // Water and unlit variants read no stored normal, so the linker may drop its matrices.
  const bool normals = lit && !waves;
  return {
      .model = at("uModel"),
      .normalMatrix = at("uNormalMatrix", !skinned && normals),
      .viewProjection = at("uViewProjection"),
      .bones = at("uBones[0]", skinned),
      .boneNormals = at("uBoneNormals[0]", skinned && normals),
      .time = at("uTime", waves),
      .waveHeight = at("uWaveHeight", waves),
      .waveSpeed = at("uWaveSpeed", waves),
      .uvScaleOffset = at("uUvScaleOffset", textured),
      .color = at("uColor"),
      .mainTex = at("uMainTex", textured),
      .vertexColors = at("uVertexColors"),
      .lightDirection = at("uLightDirection", lit),
      .lightColor = at("uLightColor", lit),
      .ambient = at("uAmbient", lit),
      .cameraPosition = at("uCameraPosition"),
      .fogColor = at("uFogColor"),
  };
}

// One linked mesh variant; `frame` says which frame its per-frame uniforms were last set for.
struct MeshProgram {
  unsigned id = 0;
  MeshLocations at;
  std::uint64_t frame = 0;
};

struct SkyLocations {
  int inverseViewProjection = -1;
  int cameraPosition = -1;
  int top = -1;
  int horizon = -1;
};

SkyLocations LocateSky(const Locator& at) {
  return {
      .inverseViewProjection = at("uInverseViewProjection"),
      .cameraPosition = at("uCameraPosition"),
      .top = at("uTop"),
      .horizon = at("uHorizon"),
  };
}

struct QuadLocations {
  int viewProjection = -1;
  int blob = -1;
};

QuadLocations LocateQuad(const Locator& at) {
  return {.viewProjection = at("uViewProjection"), .blob = at("uBlob")};
}

struct LineLocations {
  int viewProjection = -1;
};

LineLocations LocateLine(const Locator& at) {
  return {.viewProjection = at("uViewProjection")};
}

// The material floats the water shader reads, by property id.
struct WaterProperties {
  int waveHeight = Material::PropertyToID("_WaveHeight");
  int waveSpeed = Material::PropertyToID("_WaveSpeed");
};

}  // namespace

struct GlRenderer::Programs {
  std::array<MeshProgram, kMeshVariants> mesh;
  unsigned sky = 0;
  unsigned quad = 0;
  unsigned line = 0;
  SkyLocations skyLocations;
  QuadLocations quadLocations;
  LineLocations lineLocations;
  WaterProperties water;
  ~Programs() {
    for (const MeshProgram& variant : mesh) {
      if (variant.id) glDeleteProgram(variant.id);
    }
    for (unsigned p : {sky, quad, line}) {
      if (p) glDeleteProgram(p);
    }
  }
};

// The GPU copy of one mesh. `life` observes the source without keeping it alive, `version` is the
// source version last uploaded and `lastUsed` the frame that last asked for it. Upload sets them,
// and Evict judges by `life` and `lastUsed`. The destructor frees the GL objects, so it needs
// their context.
struct GlRenderer::GpuMesh {
  std::weak_ptr<detail::Life> life;
  std::uint64_t version = 0;
  std::uint64_t lastUsed = 0;
  unsigned vao = 0;
  unsigned vbo = 0;
  unsigned ebo = 0;
  struct Range {
    int first = 0;
    int count = 0;
  };
  std::vector<Range> subMeshes;
  ~GpuMesh() {
    if (ebo) glDeleteBuffers(1, &ebo);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
  }
};

struct GlRenderer::GpuTexture {
  std::weak_ptr<detail::Life> life;
  std::uint64_t version = 0;
  std::uint64_t lastUsed = 0;
  unsigned id = 0;
  ~GpuTexture() {
    if (id) glDeleteTextures(1, &id);
  }
};

// One sub-mesh to draw, valid within a single DrawScene call. The pointers own nothing; `mesh`
// stays good while later uploads add entries to the map, as each GpuMesh sits in its own heap
// block. A null `material` means white, lit and opaque.
struct GlRenderer::DrawItem {
  const Renderer* renderer;
  const GpuMesh* mesh;
  const Material* material;
  int subMesh;
  float distance;
};

// Needs a current GL context, since it compiles shaders and creates buffers straight away. A
// shader failure does not throw: `ready_` becomes false, and DrawScene then stops after clearing.
GlRenderer::GlRenderer(Engine& engine, Window& window)
    : engine_(engine), window_(window), programs_(std::make_unique<Programs>()), samples_(window.samples()) {
  bool meshReady = true;
  for (int variant = 0; variant < kMeshVariants; ++variant) {
    if (!ValidVariant(variant)) continue;
    const std::string header = VariantHeader(variant);
    MeshProgram& program = programs_->mesh[static_cast<std::size_t>(variant)];
    program.id = Link((header + kMeshVertex).c_str(), (header + kMeshFragment).c_str(), engine.log());
    program.at = LocateMesh(Locator(program.id, VariantName(variant), engine.log()), variant);
    meshReady = meshReady && program.id;
  }
  programs_->sky = Link(kSkyVertex, kSkyFragment, engine.log());
  programs_->quad = Link(kQuadVertex, kQuadFragment, engine.log());
  programs_->line = Link(kLineVertex, kLineFragment, engine.log());
  ready_ = meshReady && programs_->sky && programs_->quad && programs_->line;
  if (!ready_) {
    engine.log().Error("the renderer's shaders are missing; frames show only the sky colour");
  }
  programs_->skyLocations = LocateSky(Locator(programs_->sky, "sky", engine.log()));
  programs_->quadLocations = LocateQuad(Locator(programs_->quad, "quad", engine.log()));
  programs_->lineLocations = LocateLine(Locator(programs_->line, "line", engine.log()));

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  // Nine floats a vertex, 36 bytes: position at byte 0, corner at 12, colour at 20. PushQuad
  // writes this order and the draw calls divide by the same 9, so the three have to change
  // together.
  constexpr GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  constexpr GLsizei lineStride = kDebugLineVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, lineStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

// Must run while the GL context still exists. Clearing the maps runs the destructors of the GPU
// copies; the shader programs follow when `programs_` is destroyed after this body.
GlRenderer::~GlRenderer() {
  ReleaseMultisampleTarget();
  meshes_.clear();
  textures_.clear();
  if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
  if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
  if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
  if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
  if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool GlRenderer::PhysicsDebugAfterKeys(bool shown, const Input& input) {
  return input.GetKeyDown(KeyCode::F3) ? !shown : shown;
}

// Flattens the lines to two vertices of seven floats each: three lines give 42 floats, or 28 if
// one of them is dropped for a non-finite end. The reserved size is thus an upper bound.
std::vector<float> GlRenderer::DebugLineVertices(const std::vector<PhysicsDebugLine>& lines) {
  std::vector<float> out;
  out.reserve(lines.size() * 2 * kDebugLineVertexFloats);
  const auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  for (const PhysicsDebugLine& line : lines) {
    // One bad end would stretch a line across the whole screen, or drop it on some drivers only.
    if (!finite(line.from) || !finite(line.to)) continue;
    for (const Vector3& p : {line.from, line.to}) {
      out.insert(out.end(), {p.x, p.y, p.z, line.color.r, line.color.g, line.color.b, line.color.a});
    }
  }
  return out;
}

// Inverts the camera's pose and turns the depth axis round. The engine looks along +z and OpenGL
// along -z: a point 5 units ahead of the camera has z = 5 after the inverse and -5 after the
// mirror.
Matrix4x4 GlRenderer::ViewMatrix(const Matrix4x4& cameraToWorld) {
  glm::mat4 pose = ToGlm(cameraToWorld);
  // Scale on the camera or its parents would otherwise shrink or stretch the whole view; only
  // rotation and position may pass.
  for (int axis = 0; axis < 3; ++axis) pose[axis] = glm::vec4(glm::normalize(glm::vec3(pose[axis])), 0.0f);
  const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return FromGlm(mirror * glm::inverse(pose));
}

// Keeps normals at right angles to surfaces under uneven scale. A model scaled by (2, 1, 1) has
// cofactors (1, 2, 2) on the diagonal and determinant 2, which gives (0.5, 1, 1). The nine floats
// are in column order, as glUniformMatrix3fv reads them with GL_FALSE.
std::array<float, 9> GlRenderer::NormalMatrix(const Matrix4x4& model) {
  const glm::mat4 m = ToGlm(model);
  const glm::vec3 a(m[0]);
  const glm::vec3 b(m[1]);
  const glm::vec3 c(m[2]);
  // The inverse transpose of the upper 3x3 is its cofactor matrix over the determinant; a matrix
  // that flattens the object (determinant 0) keeps the cofactors, which stay finite.
  glm::mat3 cofactors(glm::cross(b, c), glm::cross(c, a), glm::cross(a, b));
  const float determinant = glm::dot(a, cofactors[0]);
  if (std::abs(determinant) > 1e-30f) cofactors /= determinant;
  std::array<float, 9> out{};
  const float* p = glm::value_ptr(cofactors);
  std::copy(p, p + 9, out.begin());
  return out;
}

// Brings its inputs into a range where the projection exists: a field of view of 1 to 179 degrees,
// a near plane above zero and a far plane beyond it. Near 0.3 with far 0.1 becomes 0.3 and 0.3003;
// an aspect that is not positive counts as 1.
Matrix4x4 GlRenderer::ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  const float fov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f);
  const float n = std::max(nearPlane, 1e-4f);
  const float f = std::max(farPlane, n * 1.001f);
  return FromGlm(glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, n, f));
}

// Returns the GPU copy of the mesh, uploading it only when it is new or its version has changed.
// The pointer belongs to `meshes_` and holds until Evict drops the entry. Each call also dates the
// copy, which keeps a mesh in use from being evicted for age.
const GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh) {
  auto& slot = meshes_[mesh.GetInstanceID()];
  if (slot && slot->version == mesh.version()) {
    slot->lastUsed = frame_;
    return slot.get();
  }
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ebo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ebo);
    // 13 floats a vertex: position 3, normal 3, colour 4, uv 2, bone 1, in the order of the
    // shader's locations 0 to 4. They start at floats 0, 3, 6, 10 and 12; the insert below has to
    // keep that order.
    constexpr GLsizei stride = 13 * sizeof(float);
    const int sizes[] = {3, 3, 4, 2, 1};
    std::size_t offset = 0;
    for (int i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(static_cast<GLuint>(i));
      glVertexAttribPointer(static_cast<GLuint>(i), sizes[i], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offset * sizeof(float)));
      offset += static_cast<std::size_t>(sizes[i]);
    }
  } else {
    // Binding the vertex array brings its index buffer back, but GL_ARRAY_BUFFER is not part of
    // that state and has to be bound by hand before the new data goes in.
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
  }
  slot->life = mesh.life();
  slot->version = mesh.version();
  slot->lastUsed = frame_;

  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& colors = mesh.colors();
  const auto& uv = mesh.uv();
  const auto& bones = mesh.boneIndices();
  std::vector<float> data;
  data.reserve(positions.size() * 13);
  // Positions set the vertex count. Shorter or absent arrays are filled up with an upward normal,
  // white, uv (0, 0) and bone 0, so the layout stays the same for every mesh.
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vector3 n = i < normals.size() ? normals[i] : Vector3::up();
    const Color c = i < colors.size() ? colors[i] : Color::white();
    const Vector2 t = i < uv.size() ? uv[i] : Vector2::zero();
    const float bone = i < bones.size() ? static_cast<float>(bones[i]) : 0.0f;
    data.insert(data.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, c.r, c.g, c.b, c.a, t.x,
                             t.y, bone});
  }
  std::vector<unsigned> indices;
  slot->subMeshes.clear();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& triangles = mesh.GetTriangles(s);
    // The start is taken before the indices are added: sub-meshes of 6 and 3 indices become {0, 6}
    // and {6, 3}. Empty ones keep their entry, so that positions in the list go on matching
    // sub-mesh numbers.
    slot->subMeshes.push_back({static_cast<int>(indices.size()), static_cast<int>(triangles.size())});
    for (int index : triangles) indices.push_back(static_cast<unsigned>(index));
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return slot.get();
}

// Gives the GL texture for an engine texture, or the white one for null. As in Upload, an
// unchanged version is answered from the map. The filter and wrap modes are read only during an
// upload, so they take effect together with the pixels of a version. An upload leaves its texture
// bound on the active unit.
unsigned GlRenderer::TextureFor(const Texture* texture) {
  if (!texture) return whiteTexture_;
  auto& slot = textures_[texture->GetInstanceID()];
  if (slot && slot->version == texture->version()) {
    slot->lastUsed = frame_;
    return slot->id;
  }
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    glGenTextures(1, &slot->id);
  }
  slot->life = texture->life();
  slot->version = texture->version();
  slot->lastUsed = frame_;
  glBindTexture(GL_TEXTURE_2D, slot->id);
  const bool smooth = texture->filterMode == FilterMode::Bilinear;
  if (smooth) {
    UploadWithMips(texture->pixels(), texture->width(), texture->height());
  } else {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return slot->id;
}

// Render calls this on every 60th frame, after drawing. With steady drawing, an idle copy goes 121
// to 180 frames after its last use: last used in frame 59 it goes in 180, last used in 60 it stays
// until 240. Erasing the entry runs the destructor that frees the GL objects.
void GlRenderer::Evict() {
  auto stale = [&](const auto& entry) {
    return entry.second->life.expired() || !entry.second->life.lock()->alive ||
           frame_ - entry.second->lastUsed > kEvictAfterFrames;
  };
  std::erase_if(meshes_, stale);
  std::erase_if(textures_, stale);
}

// Makes the multisampled framebuffer fit the size and says whether to draw into it. It is rebuilt
// only when the size changes, so the usual frame ends at the second test. False means drawing
// straight to the window's framebuffer.
bool GlRenderer::MultisampleTarget(int width, int height) {
  if (samples_ <= 0) return false;
  if (msaaFramebuffer_ && width == msaaWidth_ && height == msaaHeight_) return true;
  ReleaseMultisampleTarget();
  glGenFramebuffers(1, &msaaFramebuffer_);
  glGenRenderbuffers(1, &msaaColor_);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    engine_.log().Warning(fmt::format("no {}x multisampled framebuffer on this driver; edges stay hard", samples_));
    ReleaseMultisampleTarget();
    // Zero samples ends the matter: later frames return at the top, without a new attempt or
    // another warning.
    samples_ = 0;
    return false;
  }
  msaaWidth_ = width;
  msaaHeight_ = height;
  return true;
}

void GlRenderer::ReleaseMultisampleTarget() {
  if (msaaFramebuffer_) glDeleteFramebuffers(1, &msaaFramebuffer_);
  if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
  if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
  msaaFramebuffer_ = msaaColor_ = msaaDepth_ = 0;
  msaaWidth_ = msaaHeight_ = 0;
}

void GlRenderer::Render() {
  ++frame_;
  const Vector2 size = window_.drawableSize();
  const int width = static_cast<int>(size.x);
  const int height = static_cast<int>(size.y);
  if (width <= 0 || height <= 0) return;
  const bool multisampled = MultisampleTarget(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? msaaFramebuffer_ : 0);
  DrawScene(width, height);
  if (multisampled) {
    // The blit resolves the samples of each pixel to one colour. A multisampled source needs
    // source and target rectangles of equal size. Depth is not copied, as the passes that test
    // against it are done.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (frame_ % 60 == 0) Evict();
}

void GlRenderer::DrawScene(int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  Camera* camera = Camera::main();
  const Color horizon = camera ? camera->horizonColor : Camera::kDefaultHorizonColor;
  glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!ready_ || !camera) return;

  const Matrix4x4& cameraToWorld = camera->transform().localToWorldMatrix();
  const Vector3 cameraPosition = camera->transform().position();
  const Matrix4x4 view = ViewMatrix(cameraToWorld);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Matrix4x4 projection =
      ProjectionMatrix(camera->VerticalFieldOfView(aspect), aspect, camera->nearClipPlane, camera->farClipPlane);
  const Matrix4x4 viewProjection = projection * view;

  std::vector<DrawItem> items;
  if (auto* registry = engine_.GetSystem<RendererRegistry>()) {
    for (const Renderer* renderer : registry->renderers()) {
      const Mesh* mesh = renderer->renderMesh();
      if (!mesh || mesh->vertexCount() == 0) continue;
      const GpuMesh* gpu = Upload(*mesh);
      // Measured to the centre of the renderer's bounds, so the sub-meshes of one renderer share a
      // distance and the stable sort below keeps them in their own order.
      const float distance = (renderer->bounds().center - cameraPosition).magnitude();
      for (int s = 0; s < static_cast<int>(gpu->subMeshes.size()); ++s) {
        const Material* material = renderer->MaterialFor(s);
        if (gpu->subMeshes[static_cast<std::size_t>(s)].count == 0) continue;
        items.push_back({renderer, gpu, material, s, distance});
      }
    }
  }
  // Opaque first in any order, then see-through ones from far to near so that they blend right.
  std::stable_partition(items.begin(), items.end(),
                        [](const DrawItem& d) { return !d.material || !d.material->transparent(); });
  auto firstTransparent = std::find_if(items.begin(), items.end(),
                                       [](const DrawItem& d) { return d.material && d.material->transparent(); });
  std::stable_sort(firstTransparent, items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  const auto opaque = static_cast<std::size_t>(firstTransparent - items.begin());
  const std::span<const DrawItem> all(items);
  DrawItems(all.first(opaque), viewProjection, cameraPosition, camera->horizonColor);
  // The sky comes between the two runs: after the opaque meshes, whose depth saves shading what
  // they cover, and before the see-through ones, which write no depth and need it there to blend
  // with.
  DrawSky(viewProjection.inverse(), cameraPosition, camera->backgroundColor, camera->horizonColor);
  DrawItems(all.subspan(opaque), viewProjection, cameraPosition, camera->horizonColor);
  DrawBlobShadows(viewProjection);
  DrawParticles(viewProjection, cameraToWorld);
  if (physicsDebug_) DrawPhysicsDebug(viewProjection);
  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawSky(const Matrix4x4& inverseViewProjection, Vector3 cameraPosition, Color top,
                         Color horizon) {
  const SkyLocations& at = programs_->skyLocations;
  glUseProgram(programs_->sky);
  glUniformMatrix4fv(at.inverseViewProjection, 1, GL_FALSE, inverseViewProjection.data());
  glUniform3fv(at.cameraPosition, 1, glm::value_ptr(Glm(cameraPosition)));
  glUniform3fv(at.top, 1, glm::value_ptr(Rgb(top)));
  glUniform3fv(at.horizon, 1, glm::value_ptr(Rgb(horizon)));
  // Only where no opaque mesh has drawn (the depth buffer still holds the far plane).
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1, the value the clear left, so the test has to accept equality; a
  // strict less-than would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  // Ids 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3): one triangle that covers the
  // whole screen, with the parts outside clipped off.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Draws one run of items in the order given; DrawScene calls it once for the opaque run and once
// for the see-through one. For each item it picks the shader variant, then mostly sets only what
// differs from the item before. The remembered state lives for this call alone, so other passes
// may change GL state between calls.
void GlRenderer::DrawItems(std::span<const DrawItem> items, const Matrix4x4& viewProjection,
                           Vector3 cameraPosition, Color fog) {
  const WaterProperties& waterIds = programs_->water;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Triangles are clockwise seen from the front in the engine's world; the mirror into OpenGL's
  // space keeps what the screen shows, so they stay clockwise there.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glActiveTexture(GL_TEXTURE0);

  Vector3 lightDirection = Vector3(0.3f, -1.0f, 0.6f).normalized();
  Color lightColor{1.0f, 0.96f, 0.88f, 1.0f};
  Color ambient{0.55f, 0.62f, 0.78f, 1.0f};
  if (const Light* light = Light::main()) {
    lightDirection = light->direction().normalized();
    lightColor = light->color * light->intensity;
    ambient = light->ambientColor;
  }
  const float time = static_cast<float>(engine_.timeState().time);

  // State is set only when it changes: on a software renderer every change costs a revalidation.
  MeshProgram* program = nullptr;
  const Renderer* lastRenderer = nullptr;
  const GpuMesh* boundMesh = nullptr;
  // An empty optional differs from both true and false, so the first item sets its state whatever
  // GL held before.
  std::optional<bool> blending;
  std::optional<bool> culling;
  std::optional<unsigned> boundTexture;
  for (const DrawItem& item : items) {
    const Material* material = item.material;
    const ShaderKind kind = material ? material->shader() : ShaderKind::Lit;
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(item.renderer);
    const bool posed = skinned && !skinned->boneMatrices().empty();
    const Texture* texture = material ? material->mainTexture().get() : nullptr;
    // A lit, textured, posed item gives 1 + 8 = 9. The kind is a single value, so the waves and
    // unlit bits never come together, and the index stays on a variant that the constructor built.
    const int variant = (posed ? kSkinnedVariant : 0) | (kind == ShaderKind::Water ? kWavesVariant : 0) |
                        (kind == ShaderKind::Unlit ? kUnlitVariant : 0) | (texture ? kTexturedVariant : 0);
    MeshProgram& wanted = programs_->mesh[static_cast<std::size_t>(variant)];
    if (&wanted != program) {
      program = &wanted;
      glUseProgram(program->id);
      // Uniforms belong to a program, so the new one may hold another renderer's matrices;
      // forgetting the renderer has them sent again.
      lastRenderer = nullptr;
      // A program keeps its uniform values while others are in use. Stamping it with the frame
      // sends these once per frame, even if both the opaque and the see-through run use it, which
      // holds because both runs get the same camera, fog and light.
      if (program->frame != frame_) {
        program->frame = frame_;
        const MeshLocations& at = program->at;
        glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, viewProjection.data());
        glUniform3fv(at.cameraPosition, 1, glm::value_ptr(Glm(cameraPosition)));
        glUniform3fv(at.fogColor, 1, glm::value_ptr(Rgb(fog)));
        glUniform1f(at.time, time);
        glUniform1i(at.mainTex, 0);
        glUniform3fv(at.lightDirection, 1, glm::value_ptr(Glm(lightDirection)));
        glUniform3fv(at.lightColor, 1, glm::value_ptr(Rgb(lightColor)));
        glUniform3fv(at.ambient, 1, glm::value_ptr(Rgb(ambient)));
      }
    }
    const MeshLocations& at = program->at;
    if (item.renderer != lastRenderer) {
      lastRenderer = item.renderer;
      const Matrix4x4& model = item.renderer->localToWorldMatrix();
      glUniformMatrix4fv(at.model, 1, GL_FALSE, model.data());
      if (posed) {
        const auto& bones = skinned->boneMatrices();
        // The shader arrays hold 32 matrices, so bones past that are not sent, and the vertex
        // shader clamps its index to 31.
        const int count = std::min<int>(static_cast<int>(bones.size()), kMaxBones);
        bonePacked_.resize(static_cast<std::size_t>(count) * 16);
        boneNormalsPacked_.resize(static_cast<std::size_t>(count) * 9);
        for (int b = 0; b < count; ++b) {
          const Matrix4x4& bone = bones[static_cast<std::size_t>(b)];
          const float* m = bone.data();
          std::copy(m, m + 16, bonePacked_.begin() + b * 16);
          // The shader places a vertex with the bone matrix and then the model matrix, but turns
          // the normal with this one matrix, so it has to contain both.
          const std::array<float, 9> normal = NormalMatrix(model * bone);
          std::copy(normal.begin(), normal.end(), boneNormalsPacked_.begin() + b * 9);
        }
        glUniformMatrix4fv(at.bones, count, GL_FALSE, bonePacked_.data());
        glUniformMatrix3fv(at.boneNormals, count, GL_FALSE, boneNormalsPacked_.data());
      } else {
        glUniformMatrix3fv(at.normalMatrix, 1, GL_FALSE, NormalMatrix(model).data());
      }
    }
    if (item.mesh != boundMesh) {
      boundMesh = item.mesh;
      glBindVertexArray(item.mesh->vao);
    }
    const bool transparent = material && material->transparent();
    if (transparent != blending) {
      blending = transparent;
      if (transparent) {
        glEnable(GL_BLEND);
        // Colour blends by source alpha, while alpha itself adds up as coverage: 0.5 over an
        // opaque 1 gives 0.5 + 1 * 0.5 = 1. With the colour factors it would come to 0.75, and the
        // target would no longer be opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces are tested against depth but do not write it, so one drawn early
        // cannot cut out another drawn later.
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    const bool cull = !(material && material->doubleSided());
    if (cull != culling) {
      culling = cull;
      if (cull) {
        glEnable(GL_CULL_FACE);
      } else {
        glDisable(GL_CULL_FACE);
      }
    }
    const Color color = material ? material->color() : Color::white();
    glUniform4f(at.color, color.r, color.g, color.b, color.a);
    glUniform1i(at.vertexColors, !material || material->vertexColors() ? 1 : 0);
    if (kind == ShaderKind::Water) {
      const int height = waterIds.waveHeight;
      const int speed = waterIds.waveSpeed;
      glUniform1f(at.waveHeight, material->HasProperty(height) ? material->GetFloat(height) : 0.0f);
      glUniform1f(at.waveSpeed, material->HasProperty(speed) ? material->GetFloat(speed) : 0.0f);
    }
    if (texture) {
      const Vector2 scale = material->mainTextureScale();
      const Vector2 offset = material->mainTextureOffset();
      glUniform4f(at.uvScaleOffset, scale.x, scale.y, offset.x, offset.y);
      const unsigned id = TextureFor(texture);
      if (id != boundTexture) {
        boundTexture = id;
        glBindTexture(GL_TEXTURE_2D, id);
      }
    }
    const auto& range = item.mesh->subMeshes[static_cast<std::size_t>(item.subMesh)];
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(range.first) * sizeof(unsigned)));
  }
  // Culling has to be off for the sky that follows the opaque run: its triangle runs
  // anticlockwise, which counts as the back under GL_CW, and would be dropped.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

namespace {

// Appends two triangles, six vertices of nine floats. `right` and `up` reach from the centre to
// the sides, so they are half the width and height. The corner values -1 and 1 double as the
// shader's coordinates within the disc.
void PushQuad(std::vector<float>& out, Vector3 center, Vector3 right, Vector3 up, Color color) {
  const float corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
  for (const auto& c : corners) {
    const Vector3 p = center + right * c[0] + up * c[1];
    out.insert(out.end(), {p.x, p.y, p.z, c[0], c[1], color.r, color.g, color.b, color.a});
  }
}

}  // namespace

// Puts a soft dark disc on the ground under each skinned renderer that casts shadows. The quads
// are gathered in `quadScratch_`, which the particle pass reuses, and go out in one draw call.
void GlRenderer::DrawBlobShadows(const Matrix4x4& viewProjection) {
  auto* registry = engine_.GetSystem<RendererRegistry>();
  if (!registry) return;
  quadScratch_.clear();
  const auto& renderers = registry->renderers();
  PhysicsWorld* physics = engine_.GetSystem<PhysicsWorld>();
  for (const Renderer* renderer : renderers) {
    const auto* character = dynamic_cast<const SkinnedMeshRenderer*>(renderer);
    if (!character || !character->castShadows || !character->renderMesh()) continue;
    const Bounds box = character->bounds();
    const Vector3 feet = character->transform().position();
    // The ground is what a ray down from just above the feet meets; in a scene without colliders
    // (one that is only looked at) it is the highest top of the other renderers' boxes under the
    // feet, close enough for a blob.
    std::optional<float> ground;
    RaycastHit hit;
    // The ray starts 0.3 above the feet, so feet slightly sunk into the ground still find it, and
    // reaches 10 units, that is 9.7 below them. Triggers are passed over.
    if (physics && physics->RaycastAsSynced(feet + Vector3{0, 0.3f, 0}, Vector3::down(), hit, kShadowReach,
                                    LayerMask::Everything(), QueryTriggerInteraction::Ignore)) {
      ground = hit.point.y;
    }
    for (const Renderer* other : ground ? std::vector<Renderer*>{} : renderers) {
      if (other == renderer || dynamic_cast<const SkinnedMeshRenderer*>(other) || !other->receiveShadows) continue;
      const Bounds b = other->bounds();
      const Vector3 lo = b.min();
      const Vector3 hi = b.max();
      // The box has to lie under the feet in x and z, with its top at most 0.25 above them, so
      // that a roof overhead is not taken for the ground.
      if (feet.x < lo.x || feet.x > hi.x || feet.z < lo.z || feet.z > hi.z || hi.y > feet.y + 0.25f) continue;
      if (!ground || hi.y > *ground) ground = hi.y;
    }
    if (!ground) continue;
    const float height = std::max(feet.y - *ground, 0.0f);
    // The higher the character, the wider and fainter the blob. At extents of 0.5 and height 4 the
    // radius is 0.5 * 1.1 * 1.32 = 0.726 and the darkness 0.38 * 0.5 = 0.19; from height 8 on the
    // darkness is 0 and the quad is skipped.
    const float radius = std::max(box.extents.x, box.extents.z) * 1.1f * (1.0f + height * 0.08f);
    const float darkness = 0.38f * std::clamp(1.0f - height / 8.0f, 0.0f, 1.0f);
    if (darkness <= 0) continue;
    // Raised by 0.02 and, through the polygon offset below, drawn a little nearer to the eye, so
    // the quad does not flicker against the ground it lies on.
    PushQuad(quadScratch_, {feet.x, *ground + 0.02f, feet.z}, {radius, 0, 0}, {0, 0, radius},
             {0.10f, 0.12f, 0.25f, darkness});
  }
  if (quadScratch_.empty()) return;
  const QuadLocations& at = programs_->quadLocations;
  glUseProgram(programs_->quad);
  glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, viewProjection.data());
  glUniform1i(at.blob, 1);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadScratch_.size() * sizeof(float)), quadScratch_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadScratch_.size() / 9));
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Builds quads that face the camera from its right and up axes. The particles of the active
// systems go into one sorted batch, so that systems which overlap blend in order of distance.
void GlRenderer::DrawParticles(const Matrix4x4& viewProjection, const Matrix4x4& cameraToWorld) {
  quadScratch_.clear();
  const Vector3 right = cameraToWorld.MultiplyVector(Vector3::right()).normalized();
  const Vector3 up = cameraToWorld.MultiplyVector(Vector3::up()).normalized();
  const Vector3 eye = cameraToWorld.GetPosition();
  // Only looked up, never made: the simulation is made by the first particle system enabled, and
  // making it here (before any is) would change when newly enabled systems first emit, so a rendered
  // run would play differently from a headless one.
  const ParticleSimulation* simulation = engine_.GetSystem<ParticleSimulation>();
  if (!simulation) return;
  std::vector<std::pair<float, const Particle*>> ordered;
  for (const ParticleSystem* system : simulation->systems()) {
    if (!system || !system->gameObject().activeInHierarchy()) continue;
    for (const Particle& particle : system->particles()) {
      // Squared distances sort in the same order as distances and save the root. The stored
      // pointers stay good because nothing changes the particle lists before the quads are built.
      ordered.emplace_back((particle.position - eye).sqrMagnitude(), &particle);
    }
  }
  // Far to near, so that soft edges blend over what lies behind them.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, particle] : ordered) {
    const float half = particle->size * 0.5f;
    PushQuad(quadScratch_, particle->position, right * half, up * half, particle->color);
  }
  if (quadScratch_.empty()) return;
  const QuadLocations& at = programs_->quadLocations;
  glUseProgram(programs_->quad);
  glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, viewProjection.data());
  // Blob shadows use the same program and leave this flag at 1, so each pass sets it for itself.
  glUniform1i(at.blob, 0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadScratch_.size() * sizeof(float)), quadScratch_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quadScratch_.size() / 9));
}

// Does nothing when the engine has no physics system or there are no usable lines. The depth test
// stays on, so solid things in front still hide the lines.
void GlRenderer::DrawPhysicsDebug(const Matrix4x4& viewProjection) {
  PhysicsWorld* physics = engine_.GetSystem<PhysicsWorld>();
  if (!physics) return;
  const std::vector<float> vertices = DebugLineVertices(physics->DebugLines());
  if (vertices.empty()) return;
  const LineLocations& at = programs_->lineLocations;
  glUseProgram(programs_->line);
  glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, viewProjection.data());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The lines are an overlay: they must not hide one another or anything drawn after them.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STREAM_DRAW);
  // GL_LINES takes vertices in pairs; DebugLineVertices adds both ends of a line or neither, so
  // the pairs cannot slip.
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size() / kDebugLineVertexFloats));
}

}  // namespace platform
