#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace zelvo::window_shell {

// The application's managed services, one per type, shared by every thread that holds a shell
// handle. Each lookup takes the registry's lock for the lookup only.
class ManagedServices {
public:
    // Stores the service unless one of the same type is already managed; true when stored.
    template <typename T> bool manage(std::shared_ptr<T> service) {
        const std::lock_guard lock(mutex_);
        return services_.try_emplace(typeid(T), std::move(service)).second;
    }

    template <typename T> std::shared_ptr<T> find() const {
        return std::static_pointer_cast<T>(find(typeid(T)));
    }

    // The service stored under the type; nothing when none is.
    std::shared_ptr<void> find(std::type_index type) const {
        const std::lock_guard lock(mutex_);
        const auto found = services_.find(type);
        if (found == services_.end()) {
            return nullptr;
        }
        return found->second;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

} // namespace zelvo::window_shell
