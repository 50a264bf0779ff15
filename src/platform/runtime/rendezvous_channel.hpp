#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace zelvo::runtime {

namespace detail {

template <typename T> struct RendezvousState {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<T> offered; // the value of a send in progress, until the receiver takes it
    std::uint64_t offers = 0; // values offered so far; the receiver takes them in this order
    std::uint64_t takes = 0;  // values taken so far
    std::size_t senders = 1;
    bool receiver_alive = true;
};

} // namespace detail

// The sending end of a channel with capacity zero. Copies are further senders of the same
// channel; the channel closes when the last one is released.
template <typename T> class RendezvousSender {
public:
    explicit RendezvousSender(std::shared_ptr<detail::RendezvousState<T>> state)
        : state_(std::move(state)) {}
    RendezvousSender(const RendezvousSender& other) : state_(other.state_) {
        const std::lock_guard lock(state_->mutex);
        ++state_->senders;
    }
    RendezvousSender(RendezvousSender&& other) noexcept = default;
    RendezvousSender& operator=(const RendezvousSender&) = delete;
    RendezvousSender& operator=(RendezvousSender&&) = delete;
    ~RendezvousSender() {
        if (!state_) {
            return;
        }
        {
            const std::lock_guard lock(state_->mutex);
            --state_->senders;
        }
        state_->changed.notify_all();
    }

    // Completes only when the receiver has taken the value; false, with the value dropped, when
    // there is no receiver any more.
    bool send(T value) const {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, [this] { return !state_->receiver_alive || !state_->offered; });
        if (!state_->receiver_alive) {
            return false;
        }
        state_->offered = std::move(value);
        const std::uint64_t ticket = ++state_->offers;
        state_->changed.notify_all();
        state_->changed.wait(lock,
                             [&] { return !state_->receiver_alive || state_->takes >= ticket; });
        if (state_->takes >= ticket) {
            return true;
        }
        state_->offered.reset();
        return false;
    }

private:
    std::shared_ptr<detail::RendezvousState<T>> state_;
};

// The receiving end. Releasing it makes every pending and later send fail.
template <typename T> class RendezvousReceiver {
public:
    explicit RendezvousReceiver(std::shared_ptr<detail::RendezvousState<T>> state)
        : state_(std::move(state)) {}
    RendezvousReceiver(const RendezvousReceiver&) = delete;
    RendezvousReceiver(RendezvousReceiver&& other) noexcept = default;
    RendezvousReceiver& operator=(const RendezvousReceiver&) = delete;
    RendezvousReceiver& operator=(RendezvousReceiver&&) = delete;
    ~RendezvousReceiver() {
        if (!state_) {
            return;
        }
        {
            const std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
        }
        state_->changed.notify_all();
    }

    // Blocks until a sender hands over a value, or nothing when every sender is gone first.
    std::optional<T> receive() const {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait(lock, [this] { return state_->offered || state_->senders == 0; });
        if (!state_->offered) {
            return std::nullopt;
        }
        std::optional<T> value = std::exchange(state_->offered, std::nullopt);
        ++state_->takes;
        state_->changed.notify_all();
        return value;
    }

private:
    std::shared_ptr<detail::RendezvousState<T>> state_;
};

template <typename T> struct RendezvousChannel {
    RendezvousSender<T> sender;
    RendezvousReceiver<T> receiver;
};

// A channel with capacity zero: a send completes only when the receiver takes the value.
template <typename T> RendezvousChannel<T> make_rendezvous_channel() {
    auto state = std::make_shared<detail::RendezvousState<T>>();
    return {RendezvousSender<T>(state), RendezvousReceiver<T>(state)};
}

} // namespace zelvo::runtime
