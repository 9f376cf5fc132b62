#pragma once
// The guess hub: drawing images go out to the classifier, answers come back to the
// drawing controller and the prediction dialog.
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singletons.h"

namespace engine {
class Texture2D;
}

namespace AIGuessing {

// Logs a callback that failed during a dispatch (the others still run).
void LogDispatchFailure(const std::string& name, const char* what);

// An ordered list of (object, operation) callbacks. Adding appends (duplicates allowed);
// removing takes out the most recent equal entry. The list is replaced as a whole on each
// change, so a dispatch in progress keeps calling the list it started with.
template <class... Args>
class CallbackSet {
public:
    using Fn = std::function<void(Args...)>;

    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Add(object, Key(method), [object, method](Args... a) { (object->*method)(a...); });
    }
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        Remove(object, Key(method));
    }
    // A callback identified by an owner and a name of the caller's choice.
    void Add(const void* owner, std::string name, Fn fn) {
        auto next = std::make_shared<std::vector<Entry>>(list_ ? *list_ : std::vector<Entry>{});
        next->push_back({owner, std::move(name), std::move(fn)});
        list_ = std::move(next);
    }
    void Remove(const void* owner, const std::string& name) {
        if (!list_) return;
        for (size_t i = list_->size(); i-- > 0;) {
            const Entry& e = (*list_)[i];
            if (e.owner == owner && e.name == name) {
                auto next = std::make_shared<std::vector<Entry>>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = std::move(next);
                return;
            }
        }
    }
    void Invoke(Args... args) const {
        auto current = list_;  // a change during the dispatch replaces list_, not this
        if (!current) return;
        for (const Entry& e : *current) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                LogDispatchFailure(e.name, ex.what());
            }
        }
    }
    size_t Count() const { return list_ ? list_->size() : 0; }

private:
    struct Entry {
        const void* owner;
        std::string name;
        Fn fn;
    };
    template <class M>
    static std::string Key(M method) {
        std::string k(sizeof(M), '\0');
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    std::shared_ptr<const std::vector<Entry>> list_;
};

class EventListener : public Quillfen::Utilities::SingletonComponent<EventListener> {
public:
    CallbackSet<engine::Texture2D*> StartGuessingEvent;
    CallbackSet<std::string, bool> OnPredictionReturn;

    void DispatchGuessingItem(engine::Texture2D* texture) { StartGuessingEvent.Invoke(texture); }
    void DispatchPredictionReturn(const std::string& returnItem, bool isCorrect) {
        OnPredictionReturn.Invoke(returnItem, isCorrect);
    }
};

}  // namespace AIGuessing
