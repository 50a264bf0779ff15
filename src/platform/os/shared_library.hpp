#pragma once

#include <optional>

namespace zelvo::os {

// A library opened while the program runs instead of linked to it, for code that only some runs
// need: its loading and set-up, and those of the libraries it brings, then stay out of every
// start. It stays open until the process ends.
class SharedLibrary {
public:
    // Empty when the library cannot be opened.
    static std::optional<SharedLibrary> open(const char* name);

    // Sets `function` to the library's function `name`; false when it has none.
    template <typename Function> bool find(const char* name, Function& function) const {
        function = reinterpret_cast<Function>(find_symbol(name));
        return function != nullptr;
    }

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* find_symbol(const char* name) const;

    void* handle_;
};

} // namespace zelvo::os
