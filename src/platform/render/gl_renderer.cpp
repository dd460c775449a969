#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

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

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aBone;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uBones[32];
uniform bool uSkinned;
uniform bool uWater;
uniform float uTime;
uniform float uWaveHeight;
uniform float uWaveSpeed;
uniform vec4 uUvScaleOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
  mat4 model = uModel;
  if (uSkinned) model = uModel * uBones[clamp(int(aBone + 0.5), 0, 31)];
  vec4 world = model * vec4(aPosition, 1.0);
  if (uWater) {
    float phase = uTime * uWaveSpeed;
    world.y += uWaveHeight * (sin(world.x * 0.7 + phase) * 0.6 + sin(world.z * 0.9 + phase * 1.3) * 0.4);
  }
  vWorld = world.xyz;
  vNormal = mat3(transpose(inverse(model))) * aNormal;
  vColor = aColor;
  vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform bool uVertexColors;
uniform int uShader;  // 0 lit, 1 unlit, 2 water
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  // Texture rows are stored top first, while v runs up from the bottom of the picture.
  vec4 albedo = uColor * texture(uMainTex, vec2(vUv.x, 1.0 - vUv.y));
  if (uVertexColors) albedo *= vColor;
  vec3 rgb = albedo.rgb;
  if (uShader != 1) {
    vec3 n = normalize(vNormal);
    // Waved water has no stored normal of its own; the screen derivatives give its facets.
    if (uShader == 2) n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    if (!gl_FrontFacing) n = -n;
    float sun = max(dot(n, -uLightDirection), 0.0);
    // A touch of wrap keeps faces turned from the sun soft rather than flat.
    float wrapped = sun * 0.8 + 0.2 * (dot(n, -uLightDirection) * 0.5 + 0.5);
    vec3 sky = mix(uAmbient * 0.8, uAmbient * 1.1, n.y * 0.5 + 0.5);
    rgb = albedo.rgb * (sky * 0.7 + uLightColor * wrapped * 0.62);
    if (uShader == 2) {
      vec3 toEye = normalize(uCameraPosition - vWorld);
      float glint = pow(max(dot(reflect(uLightDirection, n), toEye), 0.0), 24.0);
      rgb += uLightColor * glint * 0.35;
    }
  }
  float distance = length(uCameraPosition - vWorld);
  rgb = mix(rgb, uFogColor, clamp((distance - 45.0) / 120.0, 0.0, 0.6));
  fragColor = vec4(rgb, albedo.a);
}
)";

constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = corner * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
  float up = direction.y;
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

// Looks a program's uniforms up, once, when the program is linked; a name the program lacks is
// logged (its location is -1, which GL ignores).
class Locator {
 public:
  Locator(unsigned program, const char* programName, Log& log)
      : program_(program), programName_(programName), log_(log) {}
  int operator()(const char* uniform) const {
    if (!program_) return -1;
    const int location = glGetUniformLocation(program_, uniform);
    if (location < 0) log_.Error(fmt::format("the {} shader has no uniform \"{}\"", programName_, uniform));
    return location;
  }

 private:
  unsigned program_;
  const char* programName_;
  Log& log_;
};

// Every uniform of each program, by location (raylib's `locs`): the draw path sets uniforms
// through these and never by name.
struct MeshLocations {
  int model = -1;
  int viewProjection = -1;
  int bones = -1;
  int skinned = -1;
  int water = -1;
  int time = -1;
  int waveHeight = -1;
  int waveSpeed = -1;
  int uvScaleOffset = -1;
  int color = -1;
  int mainTex = -1;
  int vertexColors = -1;
  int shader = -1;
  int lightDirection = -1;
  int lightColor = -1;
  int ambient = -1;
  int cameraPosition = -1;
  int fogColor = -1;
};

MeshLocations LocateMesh(const Locator& at) {
  return {
      .model = at("uModel"),
      .viewProjection = at("uViewProjection"),
      .bones = at("uBones[0]"),
      .skinned = at("uSkinned"),
      .water = at("uWater"),
      .time = at("uTime"),
      .waveHeight = at("uWaveHeight"),
      .waveSpeed = at("uWaveSpeed"),
      .uvScaleOffset = at("uUvScaleOffset"),
      .color = at("uColor"),
      .mainTex = at("uMainTex"),
      .vertexColors = at("uVertexColors"),
      .shader = at("uShader"),
      .lightDirection = at("uLightDirection"),
      .lightColor = at("uLightColor"),
      .ambient = at("uAmbient"),
      .cameraPosition = at("uCameraPosition"),
      .fogColor = at("uFogColor"),
  };
}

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
  unsigned mesh = 0;
  unsigned sky = 0;
  unsigned quad = 0;
  unsigned line = 0;
  MeshLocations meshLocations;
  SkyLocations skyLocations;
  QuadLocations quadLocations;
  LineLocations lineLocations;
  WaterProperties water;
  ~Programs() {
    for (unsigned p : {mesh, sky, quad, line}) {
      if (p) glDeleteProgram(p);
    }
  }
};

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

struct GlRenderer::DrawItem {
  const Renderer* renderer;
  const GpuMesh* mesh;
  const Material* material;
  int subMesh;
  float distance;
};

GlRenderer::GlRenderer(Engine& engine, Window& window)
    : engine_(engine), window_(window), programs_(std::make_unique<Programs>()) {
  programs_->mesh = Link(kMeshVertex, kMeshFragment, engine.log());
  programs_->sky = Link(kSkyVertex, kSkyFragment, engine.log());
  programs_->quad = Link(kQuadVertex, kQuadFragment, engine.log());
  programs_->line = Link(kLineVertex, kLineFragment, engine.log());
  ready_ = programs_->mesh && programs_->sky && programs_->quad && programs_->line;
  if (!ready_) {
    engine.log().Error("the renderer's shaders are missing; frames show only the sky colour");
  }
  programs_->meshLocations = LocateMesh(Locator(programs_->mesh, "mesh", engine.log()));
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

GlRenderer::~GlRenderer() {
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

Matrix4x4 GlRenderer::ViewMatrix(const Matrix4x4& cameraToWorld) {
  glm::mat4 pose = ToGlm(cameraToWorld);
  for (int axis = 0; axis < 3; ++axis) pose[axis] = glm::vec4(glm::normalize(glm::vec3(pose[axis])), 0.0f);
  const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return FromGlm(mirror * glm::inverse(pose));
}

Matrix4x4 GlRenderer::ProjectionMatrix(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
  const float fov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f);
  const float n = std::max(nearPlane, 1e-4f);
  const float f = std::max(farPlane, n * 1.001f);
  return FromGlm(glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, n, f));
}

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
    slot->subMeshes.push_back({static_cast<int>(indices.size()), static_cast<int>(triangles.size())});
    for (int index : triangles) indices.push_back(static_cast<unsigned>(index));
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return slot.get();
}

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
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels().data());
  const bool smooth = texture->filterMode == FilterMode::Bilinear;
  if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return slot->id;
}

void GlRenderer::Evict() {
  auto stale = [&](const auto& entry) {
    return entry.second->life.expired() || !entry.second->life.lock()->alive ||
           frame_ - entry.second->lastUsed > kEvictAfterFrames;
  };
  std::erase_if(meshes_, stale);
  std::erase_if(textures_, stale);
}

void GlRenderer::Render() {
  ++frame_;
  const Vector2 size = window_.drawableSize();
  const int width = static_cast<int>(size.x);
  const int height = static_cast<int>(size.y);
  if (width <= 0 || height <= 0) return;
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

  DrawSky(viewProjection.inverse(), cameraPosition, camera->backgroundColor, camera->horizonColor);

  std::vector<DrawItem> items;
  if (auto* registry = engine_.GetSystem<RendererRegistry>()) {
    for (const Renderer* renderer : registry->renderers()) {
      const Mesh* mesh = renderer->renderMesh();
      if (!mesh || mesh->vertexCount() == 0) continue;
      const GpuMesh* gpu = Upload(*mesh);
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

  DrawItems(items, viewProjection, cameraPosition, camera->horizonColor);
  DrawBlobShadows(viewProjection);
  DrawParticles(viewProjection, cameraToWorld);
  if (physicsDebug_) DrawPhysicsDebug(viewProjection);
  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (frame_ % 60 == 0) Evict();
}

void GlRenderer::DrawSky(const Matrix4x4& inverseViewProjection, Vector3 cameraPosition, Color top,
                         Color horizon) {
  const SkyLocations& at = programs_->skyLocations;
  glUseProgram(programs_->sky);
  glUniformMatrix4fv(at.inverseViewProjection, 1, GL_FALSE, inverseViewProjection.data());
  glUniform3fv(at.cameraPosition, 1, glm::value_ptr(Glm(cameraPosition)));
  glUniform3fv(at.top, 1, glm::value_ptr(Rgb(top)));
  glUniform3fv(at.horizon, 1, glm::value_ptr(Rgb(horizon)));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection,
                           Vector3 cameraPosition, Color fog) {
  const MeshLocations& at = programs_->meshLocations;
  const WaterProperties& waterIds = programs_->water;
  glUseProgram(programs_->mesh);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Triangles are clockwise seen from the front in the engine's world; the mirror into OpenGL's
  // space keeps what the screen shows, so they stay clockwise there.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, viewProjection.data());
  glUniform3fv(at.cameraPosition, 1, glm::value_ptr(Glm(cameraPosition)));
  glUniform3fv(at.fogColor, 1, glm::value_ptr(Rgb(fog)));
  glUniform1f(at.time, static_cast<float>(engine_.timeState().time));
  glUniform1i(at.mainTex, 0);

  Vector3 lightDirection = Vector3(0.3f, -1.0f, 0.6f).normalized();
  Color lightColor{1.0f, 0.96f, 0.88f, 1.0f};
  Color ambient{0.55f, 0.62f, 0.78f, 1.0f};
  if (const Light* light = Light::main()) {
    lightDirection = light->direction().normalized();
    lightColor = light->color * light->intensity;
    ambient = light->ambientColor;
  }
  glUniform3fv(at.lightDirection, 1, glm::value_ptr(Glm(lightDirection)));
  glUniform3fv(at.lightColor, 1, glm::value_ptr(Rgb(lightColor)));
  glUniform3fv(at.ambient, 1, glm::value_ptr(Rgb(ambient)));

  const Renderer* lastRenderer = nullptr;
  bool blending = false;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const DrawItem& item : items) {
    if (item.renderer != lastRenderer) {
      lastRenderer = item.renderer;
      glUniformMatrix4fv(at.model, 1, GL_FALSE, item.renderer->localToWorldMatrix().data());
      const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(item.renderer);
      const bool posed = skinned && !skinned->boneMatrices().empty();
      glUniform1i(at.skinned, posed ? 1 : 0);
      if (posed) {
        const auto& bones = skinned->boneMatrices();
        const int count = std::min<int>(static_cast<int>(bones.size()), kMaxBones);
        std::vector<float> packed(static_cast<std::size_t>(count) * 16);
        for (int b = 0; b < count; ++b) {
          const float* m = bones[static_cast<std::size_t>(b)].data();
          std::copy(m, m + 16, packed.begin() + b * 16);
        }
        glUniformMatrix4fv(at.bones, count, GL_FALSE, packed.data());
      }
      glBindVertexArray(item.mesh->vao);
    }
    const Material* material = item.material;
    const Color color = material ? material->color() : Color::white();
    const ShaderKind kind = material ? material->shader() : ShaderKind::Lit;
    const bool transparent = material && material->transparent();
    if (transparent != blending) {
      blending = transparent;
      if (blending) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    if (material && material->doubleSided()) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    glUniform4f(at.color, color.r, color.g, color.b, color.a);
    glUniform1i(at.vertexColors, !material || material->vertexColors() ? 1 : 0);
    glUniform1i(at.shader, kind == ShaderKind::Unlit ? 1 : kind == ShaderKind::Water ? 2 : 0);
    const bool water = kind == ShaderKind::Water;
    glUniform1i(at.water, water ? 1 : 0);
    if (water) {
      const int height = waterIds.waveHeight;
      const int speed = waterIds.waveSpeed;
      glUniform1f(at.waveHeight, material->HasProperty(height) ? material->GetFloat(height) : 0.0f);
      glUniform1f(at.waveSpeed, material->HasProperty(speed) ? material->GetFloat(speed) : 0.0f);
    }
    const Vector2 scale = material ? material->mainTextureScale() : Vector2::one();
    const Vector2 offset = material ? material->mainTextureOffset() : Vector2::zero();
    glUniform4f(at.uvScaleOffset, scale.x, scale.y, offset.x, offset.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(material ? material->mainTexture().get() : nullptr));
    const auto& range = item.mesh->subMeshes[static_cast<std::size_t>(item.subMesh)];
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(range.first) * sizeof(unsigned)));
  }
  glDisable(GL_CULL_FACE);
}

namespace {

void PushQuad(std::vector<float>& out, Vector3 center, Vector3 right, Vector3 up, Color color) {
  const float corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
  for (const auto& c : corners) {
    const Vector3 p = center + right * c[0] + up * c[1];
    out.insert(out.end(), {p.x, p.y, p.z, c[0], c[1], color.r, color.g, color.b, color.a});
  }
}

}  // namespace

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
    if (physics && physics->Raycast(feet + Vector3{0, 0.3f, 0}, Vector3::down(), hit, kShadowReach,
                                    LayerMask::Everything(), QueryTriggerInteraction::Ignore)) {
      ground = hit.point.y;
    }
    for (const Renderer* other : ground ? std::vector<Renderer*>{} : renderers) {
      if (other == renderer || dynamic_cast<const SkinnedMeshRenderer*>(other) || !other->receiveShadows) continue;
      const Bounds b = other->bounds();
      const Vector3 lo = b.min();
      const Vector3 hi = b.max();
      if (feet.x < lo.x || feet.x > hi.x || feet.z < lo.z || feet.z > hi.z || hi.y > feet.y + 0.25f) continue;
      if (!ground || hi.y > *ground) ground = hi.y;
    }
    if (!ground) continue;
    const float height = std::max(feet.y - *ground, 0.0f);
    const float radius = std::max(box.extents.x, box.extents.z) * 1.1f * (1.0f + height * 0.08f);
    const float darkness = 0.38f * std::clamp(1.0f - height / 8.0f, 0.0f, 1.0f);
    if (darkness <= 0) continue;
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

void GlRenderer::DrawParticles(const Matrix4x4& viewProjection, const Matrix4x4& cameraToWorld) {
  quadScratch_.clear();
  const Vector3 right = cameraToWorld.MultiplyVector(Vector3::right()).normalized();
  const Vector3 up = cameraToWorld.MultiplyVector(Vector3::up()).normalized();
  const Vector3 eye = cameraToWorld.GetPosition();
  std::vector<std::pair<float, const Particle*>> ordered;
  for (const ParticleSystem* system : engine_.GetOrAddSystem<ParticleSimulation>().systems()) {
    if (!system || !system->gameObject().activeInHierarchy()) continue;
    for (const Particle& particle : system->particles()) {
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
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size() / kDebugLineVertexFloats));
}

}  // namespace platform
