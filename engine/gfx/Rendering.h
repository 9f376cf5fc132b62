#pragma once
// Wiring of the rendering components into the component registry and the frame loop.
#include "engine/core/Engine.h"

namespace engine {

class Engine;
class GraphicsDevice;

// Registers Camera, SpriteRenderer, MeshFilter, MeshRenderer and LineRenderer with their fields,
// and the animatable properties of SpriteRenderer ("color.r/g/b/a", "sprite").
void RegisterRenderingComponents();

// Adds the rendering pass to the engine's render hook: every enabled Camera renders (by depth)
// the enabled renderers and the frame's one-frame meshes; then, when `present`, the frame is shown.
// Returns the hook id (Engine::hooks.render.Remove) and adds the renderers as a draw source.
int InstallRendering(Engine& engine, GraphicsDevice& device, bool present = true);
void UninstallRendering(Engine& engine, GraphicsDevice& device, int hookId);

// Passes drawn over the cameras' frame before it is shown (the UI canvases).
HookList& RenderOverlays();

}  // namespace engine
