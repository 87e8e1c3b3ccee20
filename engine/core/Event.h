// Multicast events whose listeners cannot dangle: each listener is bound to an owner object and dropped
// once that owner is destroyed, or held by a scoped connection that ends it when it goes out of scope.
// Only the class named as an event's owner can raise it; everyone else sees the connect face.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace qe {

namespace detail {
// What an event and the connections to one of its listeners share: whether the listener still runs.
struct ListenerState {
    bool connected = true;
    bool bound = false;  // true: it also ends with the object `owner` names
    Handle owner;
    bool live() {
        if (connected && bound && ObjectTable::Global().Get(owner) == nullptr) connected = false;
        return connected;
    }
};
}  // namespace detail

// A plain handle to one listener: copyable, never ends it by itself, safe to use after the listener or
// its event is gone (it then does nothing).
class Connection {
  public:
    Connection() = default;
    void disconnect() {
        if (auto s = state_.lock()) s->connected = false;
    }
    bool connected() const {
        auto s = state_.lock();
        return s && s->live();
    }

  private:
    template <class...>
    friend class EventSink;
    explicit Connection(std::weak_ptr<detail::ListenerState> state) : state_(std::move(state)) {}
    std::weak_ptr<detail::ListenerState> state_;
};

// Ends its listener when it is destroyed or assigned over; movable, not copyable.
class [[nodiscard]] ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.disconnect(); }

    void disconnect() { connection_.disconnect(); }
    bool connected() const { return connection_.connected(); }
    // Lets the listener run on without this scope (it then lives as long as the event).
    Connection release() { return std::exchange(connection_, {}); }

  private:
    Connection connection_;
};

// The face of an event that anyone may use: connect and count (a Connection ends its listener).
// Listeners run in the order they were connected. Connecting during a raise takes effect from the next
// raise; a listener that is disconnected, or whose owner is destroyed, is not called again, not even
// later in the same raise.
template <class... Args>
class EventSink {
  public:
    using Fn = std::function<void(Args...)>;

    EventSink() = default;
    // An event belongs to the object it is a member of; a copy would share nothing sensible.
    EventSink(const EventSink&) = delete;
    EventSink& operator=(const EventSink&) = delete;

    // Runs `fn` on every raise while `owner` lives; dropped once it is destroyed, so `fn` may use the
    // owner freely. A null owner connects nothing.
    Connection connect(const Object* owner, Fn fn) {
        if (owner == nullptr || !owner->handle()) return {};
        return Add(std::move(fn), true, owner->handle());
    }
    template <class T>
    Connection connect(const Ref<T>& owner, Fn fn) {
        return connect(static_cast<const Object*>(owner.get()), std::move(fn));
    }
    // An owner's member function: `button->onClick.connect(this, &Menu::OnPlay)`.
    template <class T, class R, class... P>
    requires std::is_base_of_v<Object, T> Connection connect(T* owner, R (T::*method)(P...)) {
        return connect(static_cast<const Object*>(owner),
                       Fn([owner, method](Args... args) { (owner->*method)(args...); }));
    }
    // Runs `fn` until the returned connection is destroyed or disconnected.
    ScopedConnection connect(Fn fn) { return ScopedConnection(Add(std::move(fn), false, {})); }

    // Live listeners: connected and with their owner alive.
    size_t count() const {
        size_t n = 0;
        for (const auto& l : *listeners_)
            if (l->live()) ++n;
        return n;
    }
    bool empty() const { return count() == 0; }

  protected:
    ~EventSink() = default;

    void Raise(Args... args) {
        Purge();
        // The snapshot keeps the list and each listener alive while they run, even if a listener
        // destroys this event's owner; nothing of `this` is touched after the first call.
        std::shared_ptr<const List> snapshot = listeners_;
        for (const auto& l : *snapshot)
            if (l->live()) l->fn(args...);
    }
    void Clear() {
        for (const auto& l : *listeners_) l->connected = false;
        listeners_ = std::make_shared<List>();
    }

  private:
    struct Listener : detail::ListenerState {
        Fn fn;
    };
    using List = std::vector<std::shared_ptr<Listener>>;

    Connection Add(Fn fn, bool bound, Handle owner) {
        Purge();
        auto l = std::make_shared<Listener>();
        l->bound = bound;
        l->owner = owner;
        l->fn = std::move(fn);
        auto list = std::make_shared<List>(*listeners_);  // a raise under way keeps its own list
        list->push_back(l);
        listeners_ = std::move(list);
        return Connection(std::weak_ptr<detail::ListenerState>(l));
    }
    // Drops ended listeners; copies rather than edits, as a raise under way may hold the list.
    void Purge() {
        bool any = false;
        for (const auto& l : *listeners_) any = any || !l->live();
        if (!any) return;
        auto list = std::make_shared<List>();
        for (const auto& l : *listeners_)
            if (l->live()) list->push_back(l);
        listeners_ = std::move(list);
    }

    std::shared_ptr<List> listeners_ = std::make_shared<List>();
};

// An event raised by `Owner` alone: the owner calls raise() and clear(); to every other class the
// event is its EventSink.
template <class Owner, class... Args>
class Event : public EventSink<Args...> {
    friend Owner;
    void raise(Args... args) { this->Raise(std::forward<Args>(args)...); }
    // Ends every listener (their connections then read as disconnected).
    void clear() { this->Clear(); }
};

}  // namespace qe
