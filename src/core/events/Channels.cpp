/*
 * Implements the channel that has no payload and registers the channel, listener and dispatcher
 * classes by name with the component registry. A dispatcher's OnTriggerEvent raises its channel,
 * the channel calls its registered listeners, and a listener invokes its Response list. Listeners
 * join the channel when enabled and leave it when disabled. RegisterEventChannels has to run
 * before a component or channel can be found in the registry by these names.
 */
#include "core/events/Channels.h"

#include "core/events/EventListener.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"
#include "engine/gfx/Texture.h"

namespace Marrowick {

void BasicEvent::Raise() {
    // RaiseOver walks a copy of the list, so a listener may register or unregister from inside its
    // own call. With A, B, C registered, the calls go C, B, A.
    detail::RaiseOver(eventListeners, [](BasicEventListener* l) { l->OnEventRaised(); });
}

void BasicEvent::RegisterListener(BasicEventListener* listener) {
    // A repeated registration is ignored, so a listener added by ListenAtRunTime and again by its
    // own OnEnable still gets one call per raise.
    if (std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end())
        eventListeners.push_back(listener);
}

void BasicEvent::UnregisterListener(BasicEventListener* listener) {
    auto it = std::find(eventListeners.begin(), eventListeners.end(), listener);
    // Erasing keeps the order of the remaining listeners, and with it the calling order. An
    // unknown listener is ignored.
    if (it != eventListeners.end()) eventListeners.erase(it);
}

void BasicEventListener::OnEnable() {
    // Event should stay the same until OnDisable, which unregisters from whatever channel the
    // field holds at that time.
    if (Event) Event->RegisterListener(this);
}
void BasicEventListener::OnDisable() {
    if (Event) Event->UnregisterListener(this);
}
void BasicEventListener::OnEventRaised() { Response.Invoke(); }

void BasicEventDispatcher::OnTriggerEvent() {
    if (RaiseEvent) RaiseEvent->Raise();
}

namespace {

template <class Channel, class Listener, class T>
void RegisterFamily(const std::string& channel, const std::string& listener) {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<Channel>(channel);
    // Event is inherited as a GameEvent<T>*, while the setter takes the concrete Channel* and lets
    // the assignment convert it to the base.
    reg.Register<Listener>(listener)
        .template Setter<Channel*>("Event", [](Listener& l, Channel* c) { l.Event = c; })
        .Field("Response", &Listener::Response)
        .template Base<engine::Behaviour>();
}

template <class Dispatcher, class Channel, class T>
void RegisterDispatcher(const std::string& name) {
    // OnTriggerEvent comes from the GameEventDispatcher base, so a pointer to it would have the
    // base's type; the lambda binds it to the concrete Dispatcher instead.
    engine::ComponentRegistry::Instance()
        .Register<Dispatcher>(name)
        .template Setter<Channel*>("RaiseEvent", [](Dispatcher& d, Channel* c) { d.RaiseEvent = c; })
        .template MethodFn<T>("OnTriggerEvent", [](Dispatcher& d, T v) { d.OnTriggerEvent(v); })
        .template Base<engine::Behaviour>();
}

}  // namespace

void RegisterEventChannels() {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<BasicEvent>("BasicEvent");
    reg.Register<BasicEventListener>("BasicEventListener")
        .Field("Event", &BasicEventListener::Event)
        .Field("Response", &BasicEventListener::Response)
        .Base<engine::Behaviour>();
    // This class declares its own members, so plain member pointers serve here without lambdas.
    reg.Register<BasicEventDispatcher>("BasicEventDispatcher")
        .Field("RaiseEvent", &BasicEventDispatcher::RaiseEvent)
        .Method("OnTriggerEvent", &BasicEventDispatcher::OnTriggerEvent)
        .Base<engine::Behaviour>();

    RegisterFamily<BoolEvent, BoolEventListener, bool>("BoolEvent", "BoolEventListener");
    RegisterDispatcher<BoolEventDispatcher, BoolEvent, bool>("BoolEventDispatcher");
    RegisterFamily<IntEvent, IntEventListener, int>("IntEvent", "IntEventListener");
    RegisterFamily<FloatEvent, FloatEventListener, float>("FloatEvent", "FloatEventListener");
    RegisterDispatcher<FloatEventDispatcher, FloatEvent, float>("FloatEventDispatcher");
    RegisterFamily<StringEvent, StringEventListener, std::string>("StringEvent", "StringEventListener");
    RegisterFamily<StringArrayEvent, StringArrayEventListener, std::vector<std::string>>("StringArrayEvent",
                                                                                         "StringArrayEventListener");
    RegisterFamily<RectEvent, RectEventListener, engine::Rect>("RectEvent", "RectEventListener");
    RegisterFamily<TextureEvent, TextureEventListener, engine::Texture*>("TextureEvent", "TextureEventListener");
    RegisterFamily<PointsInfoEvent, PointsInfoListener, PointsInfo*>("PointsInfoEvent", "PointsInfoListener");
    RegisterFamily<MenuTypeEvent, MenuTypeEventListener, MenuType>("MenuTypeEvent", "MenuTypeEventListener");
    RegisterFamily<AudioClipEvent, AudioClipEventListener, engine::AudioClip*>("AudioClipEvent",
                                                                               "AudioClipEventListener");
    // Makes the same registration as RegisterDispatcher, written out for the clip pointer payload.
    engine::ComponentRegistry::Instance()
        .Register<AudioClipEventDispatcher>("AudioClipEventDispatcher")
        .Setter<AudioClipEvent*>("RaiseEvent", [](AudioClipEventDispatcher& d, AudioClipEvent* c) { d.RaiseEvent = c; })
        .MethodFn<engine::AudioClip*>(
            "OnTriggerEvent", [](AudioClipEventDispatcher& d, engine::AudioClip* clip) { d.OnTriggerEvent(clip); })
        .Base<engine::Behaviour>();
    // The guess hub is no channel listener: it has no Event or Response to fill, and its callback
    // sets are filled from code.
    reg.Register<AIGuessing::EventListener>("EventListener").Base<engine::Behaviour>();
}

}  // namespace Marrowick
