#pragma once
// Connects the platform layer to the frame loop.
namespace engine {

class Engine;

// Advances web requests and pending bundle asset loads. Runs once per frame.
void PollPlatform();

// Runs PollPlatform in engine.hooks.platformEvents and sends the engine core's log lines to
// the platform log. Returns the hook id.
int InstallPlatform(Engine& engine);

}  // namespace engine
