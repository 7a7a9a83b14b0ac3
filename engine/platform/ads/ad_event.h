#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// An ad object's event: any number of handlers, called in the order added, on the game
/// thread. Handlers are never removed; the same handler may be added to many ad objects.
template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    /// Game thread.
    void add(Handler h) { handlers_.push_back(std::move(h)); }
    /// Game thread: calls every handler. A handler added while raising waits for the next time.
    void raise(const Args&... args) const {
        const auto snapshot = handlers_;
        for (const Handler& h : snapshot) h(args...);
    }
    std::size_t handlerCount() const { return handlers_.size(); }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
