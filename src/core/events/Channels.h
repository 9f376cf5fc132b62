/*
 * Gives each payload type its own channel, response list and listener class on top of the
 * GameEvent templates. A raised value goes from the channel to its listeners and from each
 * listener into its response list; dispatchers, where declared, start that path. Most classes are
 * empty because their purpose is to be distinct types, which the registry can then hold under
 * separate names. A new payload needs its classes here and a matching entry in
 * RegisterEventChannels.
 */
#pragma once
// The channel family, one class per payload type.
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "engine/core/Math.h"
#include "core/MenuType.h"

namespace engine {
// Declarations are enough here because the payloads are pointers; a callback that uses the object
// needs the full header.
class Texture;
class AudioClip;
}  // namespace engine

namespace Marrowick {

class BoolEvent : public GameEvent<bool> {};
class BoolResponse : public engine::CallbackList<bool> {};
class BoolEventListener : public GameEventListener<bool, BoolResponse> {};
class BoolEventDispatcher : public GameEventDispatcher<bool> {};

class IntEvent : public GameEvent<int> {};
class IntResponse : public engine::CallbackList<int> {};
class IntEventListener : public GameEventListener<int, IntResponse> {};

class FloatEvent : public GameEvent<float> {};
class FloatResponse : public engine::CallbackList<float> {};
class FloatEventListener : public GameEventListener<float, FloatResponse> {};
class FloatEventDispatcher : public GameEventDispatcher<float> {};

class StringEvent : public GameEvent<std::string> {};
class StringResponse : public engine::CallbackList<std::string> {};
class StringEventListener : public GameEventListener<std::string, StringResponse> {};

// The vector is passed by value, so every listener gets its own copy and cannot change what the
// next one receives.
class StringArrayEvent : public GameEvent<std::vector<std::string>> {};
class StringArrayResponse : public engine::CallbackList<std::vector<std::string>> {};
class StringArrayEventListener : public GameEventListener<std::vector<std::string>, StringArrayResponse> {};

class RectEvent : public GameEvent<engine::Rect> {};
class RectResponse : public engine::CallbackList<engine::Rect> {};
class RectEventListener : public GameEventListener<engine::Rect, RectResponse> {};

// Payloads by reference: the raiser keeps them; the channel neither copies nor keeps them.
class TextureEvent : public GameEvent<engine::Texture*> {};
class TextureResponse : public engine::CallbackList<engine::Texture*> {};
class TextureEventListener : public GameEventListener<engine::Texture*, TextureResponse> {};

// Stays incomplete in this header, since the channel passes just the pointer along.
class PointsInfo;
class PointsInfoEvent : public GameEvent<PointsInfo*> {};
class PointsInfoResponse : public engine::CallbackList<PointsInfo*> {};
class PointsInfoListener : public GameEventListener<PointsInfo*, PointsInfoResponse> {};

class MenuTypeEvent : public GameEvent<MenuType> {};
class MenuTypeResponse : public engine::CallbackList<MenuType> {};
class MenuTypeEventListener : public GameEventListener<MenuType, MenuTypeResponse> {};

// Neither dispatcher nor channel looks at the pointer, so callbacks must expect null wherever a
// raiser can pass it.
class AudioClipEvent : public GameEvent<engine::AudioClip*> {};
class AudioClipResponse : public engine::CallbackList<engine::AudioClip*> {};
class AudioClipEventListener : public GameEventListener<engine::AudioClip*, AudioClipResponse> {};
class AudioClipEventDispatcher : public GameEventDispatcher<engine::AudioClip*> {
public:
    // Hides the inherited method and forwards to it, so a dispatcher without a channel still does
    // nothing.
    void OnTriggerEvent(engine::AudioClip* clip) { GameEventDispatcher<engine::AudioClip*>::OnTriggerEvent(clip); }
};

// Registers channels, listeners and dispatchers with the component registry.
void RegisterEventChannels();

}  // namespace Marrowick
