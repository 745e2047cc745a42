/*
 * Holds the GLSL sources of the renderer's seven programs and builds them. Mesh vertex shaders are
 * a shared instance reader plus a body, and fogged fragment shaders are a shared fog function plus
 * a body; the pieces are joined as text, then compiled and linked. A failure is logged under the
 * program's label and comes back as 0. The build functions need a current OpenGL context, and the
 * caller owns the programs they return.
 */
#include "engine/window/gl_programs.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <string>

#include "engine/core/log.h"

namespace eng::glsl {
namespace {

// Fog thickens exponentially with distance from the camera: density 0.02 at 50 units gives 1 -
// exp(-1), about 0.63 of the fog colour. The lit shader also reads uCameraPos from this piece to
// turn its normals, so the uniform is needed even without fog.
constexpr const char* kFogGlsl = R"(
uniform vec3 uCameraPos;
uniform float uFogDensity;  // 0: no fog
uniform vec3 uFogColor;
vec3 applyFog(vec3 color, vec3 world) {
  if (uFogDensity <= 0.0) return color;
  float f = 1.0 - exp(-uFogDensity * length(world - uCameraPos));
  return mix(color, uFogColor, f);
}
)";

// The instance of this vertex's copy (gl_programs.h).
constexpr const char* kInstanceGlsl = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform samplerBuffer uInstances;
uniform int uFirstInstance;
uniform int uCopies;
uniform int uCopyVertices;
int instanceTexel() { return 9 * (uFirstInstance + gl_InstanceID * uCopies + gl_VertexID / uCopyVertices); }
mat4 instanceModel(int at) {
  return mat4(texelFetch(uInstances, at), texelFetch(uInstances, at + 1), texelFetch(uInstances, at + 2),
              texelFetch(uInstances, at + 3));
}
mat3 instanceNormal(int at) {
  return mat3(texelFetch(uInstances, at + 4).xyz, texelFetch(uInstances, at + 5).xyz,
              texelFetch(uInstances, at + 6).xyz);
}
)";

// An instance is nine texels: 0 to 3 the model matrix, 4 to 6 the normal matrix in xyz, 7 the
// colour, 8 the uv scale and offset. The spare w of texel 4 carries the snow share and that of
// texel 5 the shadow flag. Whatever fills the buffer must keep this layout. With uFirstInstance
// 10, uCopies 4 and uCopyVertices 24, vertex 50 of gl_InstanceID 2 reads instance 10 + 8 + 2 = 20,
// from texel 180.
constexpr const char* kLitVertex = R"(
layout(location = 2) in vec2 aUv;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;  // one per instance: nothing to interpolate
flat out float vSnow;
void main() {
  int at = instanceTexel();
  vec4 world = instanceModel(at) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = instanceNormal(at) * aNormal;
  vColor = texelFetch(uInstances, at + 7);
  vSnow = texelFetch(uInstances, at + 4).w;
  vec4 uvTransform = texelFetch(uInstances, at + 8);
  vUv = aUv * uvTransform.xy + uvTransform.zw;
  gl_Position = uViewProjection * world;
}
)";

// The counts must stay within the array sizes, 4 directional and 8 point lights. Directions point
// from the light into the scene, hence the minus. A point light fades with the square of the range
// left: at distance 2 of range 4 it gives 0.25. sunlit does not divide by w, so uWorldToShadow has
// to be an orthographic matrix. The picture, shadow map and instance samplers differ in type, so
// each needs its own texture unit, or the draw is an error.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in float vSnow;
out vec4 fragColor;
uniform sampler2D uMainTexture;
uniform int uHasTexture;
uniform vec3 uAmbient;
uniform int uDirectionalCount;
uniform vec3 uDirectionalDirection[4];
uniform vec3 uDirectionalColor[4];
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
uniform int uShadowLight;
uniform mat4 uWorldToShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowBias;
const vec3 kSnowColor = vec3(0.93, 0.95, 1.0);
// 1 where the shadow light reaches this point, 0 in its shadow; points off
// the map are lit.
float sunlit() {
  vec3 s = (uWorldToShadow * vec4(vWorld, 1.0)).xyz * 0.5 + 0.5;
  if (any(lessThan(s, vec3(0.0))) || any(greaterThan(s, vec3(1.0)))) return 1.0;
  return texture(uShadowMap, vec3(s.xy, s.z - uShadowBias));
}
void main() {
  vec3 n = normalize(vNormal);
  vec4 picture = uHasTexture == 1 ? texture(uMainTexture, vUv) : vec4(1.0);
  vec3 base = vColor.rgb * picture.rgb;
  // Snow settles on what faces up, whichever side the camera sees.
  if (vSnow > 0.0) base = mix(base, kSnowColor, vSnow * smoothstep(0.25, 0.75, n.y));
  // Both faces are lit alike: turn the normal towards the viewer.
  if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
  vec3 light = uAmbient;
  for (int i = 0; i < uDirectionalCount; ++i) {
    float reach = max(dot(n, -uDirectionalDirection[i]), 0.0);
    if (i == uShadowLight && reach > 0.0) reach *= sunlit();
    light += uDirectionalColor[i] * reach;
  }
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPositionRange[i].xyz - vWorld;
    float d = length(toLight);
    float fade = clamp(1.0 - d / max(uPointPositionRange[i].w, 0.001), 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, toLight / max(d, 0.0001)), 0.0) * fade * fade;
  }
  fragColor = vec4(applyFog(base * light, vWorld), vColor.a * picture.a);
}
)";

// Pushes vertices outwards by a fixed number of pixels. The clip range is 2 wide, so 3 pixels of a
// 1200 pixel viewport are 2 * 3 / 1200 = 0.005; multiplying by clip.w cancels the later
// perspective divide, so the width does not shrink with distance.
constexpr const char* kOutlineVertex = R"(
uniform vec2 uViewportSize;
uniform float uOutlinePixels;
out vec3 vWorld;
void main() {
  int at = instanceTexel();
  vec4 world = instanceModel(at) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vec4 clip = uViewProjection * world;
  vec2 across = (uViewProjection * vec4(instanceNormal(at) * aNormal, 0.0)).xy;
  // A normal along the view ray has no way out on screen: that vertex stays.
  if (dot(across, across) > 1e-12) clip.xy += normalize(across) * (2.0 * uOutlinePixels / uViewportSize) * clip.w;
  gl_Position = clip;
}
)";

constexpr const char* kOutlineFragment = R"(
in vec3 vWorld;
out vec4 fragColor;
uniform vec3 uOutlineColor;
void main() { fragColor = vec4(applyFog(uOutlineColor, vWorld), 1.0); }
)";

// Here uViewProjection is the light's matrix, and it must equal the lit program's uWorldToShadow
// or shadows land in the wrong place. An instance with the flag off puts all its vertices on one
// point outside the clip volume, so its triangles vanish without splitting the batch.
constexpr const char* kShadowVertex = R"(
void main() {
  int at = instanceTexel();
  // Beyond the clip volume: the instance is left out of the map.
  if (texelFetch(uInstances, at + 5).w < 0.5) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    return;
  }
  gl_Position = uViewProjection * (instanceModel(at) * vec4(aPosition, 1.0));
}
)";

// Empty because only the depth, which is written without shader code, is wanted.
constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Takes positions already in world space, so there is no model matrix and the fog can use them
// directly.
constexpr const char* kColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kColorFragment = R"(
in vec3 vWorld;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(applyFog(vColor.rgb, vWorld), vColor.a); }
)";

constexpr const char* kTextVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Only the font texture's alpha counts; the colour comes from the vertices. Nearly clear pixels
// are discarded, so the empty part of a glyph's quad writes no depth either.
constexpr const char* kTextFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uFont;
void main() {
  float a = texture(uFont, vUv).a * vColor.a;
  if (a < 0.02) discard;
  fragColor = vec4(applyFog(vColor.rgb, vWorld), a);
}
)";

// Three vertices without a buffer, at (-1,-1), (3,-1) and (-1,3), make one triangle that covers
// the whole view. Its depth is the middle of the range, not the far end, so how it lies against
// the scene rests on the caller's depth state.
constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Takes the pixel's point on the far plane back to the world and looks at it from the eye. Only
// the height of that direction counts: uBottom up to -0.02, an even mix at 0.34, uTop from 0.7.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uClipToWorld;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uBottom;
void main() {
  vec4 far = uClipToWorld * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  fragColor = vec4(mix(uBottom, uTop, smoothstep(-0.02, 0.7, dir.y)), 1.0);
}
)";

// The same covering triangle as the sky's; its corners map to uv 0 and 2, so the visible part
// spans exactly 0 to 1.
constexpr const char* kPictureVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kPictureFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uPicture;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

GLuint compile(GLenum type, const std::string& source, const char* label) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    logError(std::string("renderer: shader ") + label + " does not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Both stages are compiled before either is checked, so one run logs the errors of both. Deleting
// shader 0 is ignored by OpenGL, so the failure path needs no tests. After linking, the shaders
// are only marked for deletion and go away with the program they are attached to.
GLuint link(const std::string& vertex, const std::string& fragment, const char* label) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex, label);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, label);
  if (!vs || !fs) {
    glDeleteShader(vs);
    glDeleteShader(fs);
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
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    logError(std::string("renderer: shader ") + label + " does not link: " + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// GLSL wants #version ahead of all other code, so it is added here and the bodies passed in must
// not carry their own.
std::string withFog(const char* fragment) {
  std::string source = "#version 330 core\n";
  source += kFogGlsl;
  source += fragment;
  return source;
}

// The instance piece opens with #version, so it has to come first, and a body can then call its
// functions.
std::string instanceVertex(const char* body) {
  std::string source = kInstanceGlsl;
  source += body;
  return source;
}

}  // namespace

// Each call builds a new program, so keep the result instead of calling per frame.
unsigned buildLit() { return link(instanceVertex(kLitVertex), withFog(kLitFragment), "lit"); }
unsigned buildOutline() { return link(instanceVertex(kOutlineVertex), withFog(kOutlineFragment), "outline"); }
unsigned buildShadowDepth() { return link(instanceVertex(kShadowVertex), kShadowFragment, "shadow"); }
unsigned buildColor() { return link(kColorVertex, withFog(kColorFragment), "colour"); }
unsigned buildText() { return link(kTextVertex, withFog(kTextFragment), "text"); }
unsigned buildSky() { return link(kSkyVertex, kSkyFragment, "sky"); }
unsigned buildPicture() { return link(kPictureVertex, kPictureFragment, "picture"); }

}  // namespace eng::glsl
