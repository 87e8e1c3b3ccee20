// Multicast event: listeners run in the order added. Adding or removing during a raise is safe and
// takes effect from the next raise, because a raise walks a snapshot of the list.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qe {

using ListenerId = uint64_t;

template <class... Args>
class Event {
  public:
    using Fn = std::function<void(Args...)>;

    ListenerId add(Fn fn) {
        auto list = std::make_shared<List>(*listeners_);
        ListenerId id = ++nextId_;
        list->push_back({id, std::make_shared<Fn>(std::move(fn))});
        listeners_ = std::move(list);
        return id;
    }
    bool remove(ListenerId id) {
        auto list = std::make_shared<List>(*listeners_);
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->id == id) {
                list->erase(it);
                listeners_ = std::move(list);
                return true;
            }
        }
        return false;
    }
    void clear() { listeners_ = std::make_shared<List>(); }
    size_t count() const { return listeners_->size(); }
    bool empty() const { return listeners_->empty(); }

    void raise(Args... args) const {
        std::shared_ptr<const List> snapshot = listeners_;
        for (const Entry& e : *snapshot) (*e.fn)(args...);
    }
    void operator()(Args... args) const { raise(args...); }

  private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Fn> fn;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<List> listeners_ = std::make_shared<List>();
    ListenerId nextId_ = 0;
};

}  // namespace qe
