#pragma once
// The GLSL programs of the renderer (gl_renderer.h), for an OpenGL 3.3 core
// context that is current. Each builder returns the linked program, or 0 with
// the compiler's or linker's message logged.
//
// Meshes are drawn from an instance buffer read as a buffer texture (unit
// given by the caller through the sampler "uInstances"): nine RGBA32F texels
// per instance, in this order:
//   0-3  model matrix columns
//   4-6  normal matrix columns in xyz; texel 4's w is the snow share (0..1),
//        texel 5's w is 1 when the instance casts shadows, else 0
//   7    colour (linear RGBA)
//   8    main texture uv scale (xy) and offset (zw)
// The lit program samples "uMainTexture" at mesh uv (attribute 2) x scale +
// offset when "uHasTexture" is 1.
// A draw covers uCopies copies of the mesh per instance of the instanced
// draw, uCopyVertices vertices each, starting at instance uFirstInstance.
//
// Uniforms shared by the mesh programs: uViewProjection, uFirstInstance,
// uCopies, uCopyVertices; the lit, outline, colour and text programs add the
// fog uniforms uCameraPos, uFogDensity (0: none) and uFogColor.
namespace eng::glsl {

// Lambert lighting (ambient, directional, point), the snow share, and the
// shadow of one directional light: uShadowLight (its index, -1 none),
// uWorldToShadow (world to the shadow map's clip space), uShadowMap (a depth
// texture with comparison on), uShadowBias (in the map's depth units).
unsigned buildLit();
// The back faces of a mesh pushed outwards by uOutlinePixels (pixels of a
// uViewportSize viewport) in uOutlineColor: drawn with front faces culled
// after the mesh itself, they show as a rim around its silhouette.
unsigned buildOutline();
// Depth only, for the shadow map; instances that cast no shadow are dropped.
unsigned buildShadowDepth();
// Unlit vertices with their own colours (lines, ribbons, quads).
unsigned buildColor();
// Camera-facing text from the font atlas (uFont, alpha in the alpha channel).
unsigned buildText();
// The sky gradient over a full-screen triangle.
unsigned buildSky();
// A picture (uPicture, filtered linearly) stretched over the whole viewport
// by a full-screen triangle.
unsigned buildPicture();

}  // namespace eng::glsl
