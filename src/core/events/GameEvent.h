#pragma once
// Event channels: a shared asset of one payload type that keeps its listeners in
// registration order and notifies them synchronously, the last registered first.
// Listener components forward the payload to a callback list; dispatcher
// components let template callbacks raise a channel.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"

namespace Marrowick {

template <class T>
class GameEventListenerBase;

namespace detail {
// One raise over a listener list, the last registered first: the list is taken when the raise
// begins, so a listener added meanwhile is not called; one removed before its turn is skipped;
// each is called at most once.
template <class L, class Call>
void RaiseOver(const std::vector<L*>& listeners, Call call) {
    const std::vector<L*> taken = listeners;
    for (size_t i = taken.size(); i-- > 0;) {
        L* listener = taken[i];
        if (std::find(taken.begin() + static_cast<std::ptrdiff_t>(i) + 1, taken.end(), listener) != taken.end())
            continue;
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) continue;
        call(listener);
    }
}
}  // namespace detail

template <class T>
class GameEvent : public engine::DataAsset {
public:
    using Listener = GameEventListenerBase<T>;
    std::vector<Listener*> eventListeners;

    void Raise(T value) {
        detail::RaiseOver(eventListeners, [&value](Listener* l) { l->OnEventRaised(value); });
    }
    void RegisterListener(Listener* listener) {
        if (std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end())
            eventListeners.push_back(listener);
    }
    void UnregisterListener(Listener* listener) {
        auto it = std::find(eventListeners.begin(), eventListeners.end(), listener);
        if (it != eventListeners.end()) eventListeners.erase(it);
    }
};

template <class T>
class GameEventListenerBase : public engine::Behaviour {
public:
    GameEvent<T>* Event = nullptr;

    void OnEnable() override {
        if (Event) Event->RegisterListener(this);
    }
    void OnDisable() override {
        if (Event) Event->UnregisterListener(this);
    }
    virtual void OnEventRaised(T value) = 0;
};

template <class T, class ResponseT = engine::CallbackList<T>>
class GameEventListener : public GameEventListenerBase<T> {
public:
    ResponseT Response;
    void OnEventRaised(T value) override { Response.Invoke(value); }
};

template <class T>
class GameEventDispatcher : public engine::Behaviour {
public:
    GameEvent<T>* RaiseEvent = nullptr;
    void OnTriggerEvent(T value) {
        if (RaiseEvent) RaiseEvent->Raise(value);
    }
};

class BasicEventListener;

class BasicEvent : public engine::DataAsset {
public:
    std::vector<BasicEventListener*> eventListeners;
    void Raise();
    void RegisterListener(BasicEventListener* listener);
    void UnregisterListener(BasicEventListener* listener);
};

class BasicResponse : public engine::CallbackList<> {};

class BasicEventListener : public engine::Behaviour {
public:
    BasicEvent* Event = nullptr;
    BasicResponse Response;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnEventRaised();
};

class BasicEventDispatcher : public engine::Behaviour {
public:
    BasicEvent* RaiseEvent = nullptr;
    void OnTriggerEvent();
};

// Wires `owner` to hear `channel` without template data: adds a listener
// component to the owner's object, sets its channel, registers it and adds the
// callback to its response.
template <class ListenerT, class ChannelT, class Fn>
ListenerT* ListenAtRunTime(engine::Behaviour* owner, ChannelT* channel, Fn callback) {
    auto* listener = owner->gameObject()->template AddComponent<ListenerT>();
    listener->Event = channel;
    if (channel) channel->RegisterListener(listener);
    listener->Response.AddListener(std::move(callback), owner);
    return listener;
}

}  // namespace Marrowick
