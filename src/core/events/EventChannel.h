#pragma once
// A typed event channel: a shared asset that keeps its listeners in registration order and
// notifies them synchronously, the last registered first.
#include <algorithm>
#include <vector>

namespace Marrowick {

// What a channel calls; listener components implement it.
template <typename... Payload>
class EventChannelListener {
public:
    virtual ~EventChannelListener() = default;
    virtual void OnEventRaised(Payload... value) = 0;
};

template <typename... Payload>
class EventChannel {
public:
    using Listener = EventChannelListener<Payload...>;

    virtual ~EventChannel() = default;

    void Raise(Payload... value) {
        const size_t n = eventListeners.size();
        for (size_t i = n; i-- > 0;) {
            if (i >= eventListeners.size()) return;
            eventListeners[i]->OnEventRaised(value...);
        }
    }

    void RegisterListener(Listener* listener) {
        if (std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end())
            eventListeners.push_back(listener);
    }

    void UnregisterListener(Listener* listener) {
        auto it = std::find(eventListeners.begin(), eventListeners.end(), listener);
        if (it != eventListeners.end()) eventListeners.erase(it);
    }

    const std::vector<Listener*>& Listeners() const { return eventListeners; }

protected:
    std::vector<Listener*> eventListeners;
};

}  // namespace Marrowick
