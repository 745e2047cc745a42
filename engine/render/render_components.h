#pragma once
// Registers the rendering component types under their data-file names:
// "MeshFilter", "MeshRenderer", "SkinnedMeshRenderer", "Camera", "Light",
// "TextMesh", "LineRenderer", "TrailRenderer", "ParticleSystem", "DecalSet",
// "RenderSettings".
namespace eng {
class ComponentRegistry;
void registerRenderComponents(ComponentRegistry& registry);
}  // namespace eng
