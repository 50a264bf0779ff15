#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace zelvo::minisign {

// The BLAKE2b-512 digest of a message: what a pre-hashed ("ED") signature signs.
using MessageDigest = std::array<std::uint8_t, 64>;

// Hashes a message piece by piece in arrival order, so that a message can be hashed while it
// arrives instead of once it is complete.
class MessageHasher {
public:
    MessageHasher();
    ~MessageHasher();
    MessageHasher(MessageHasher&& other) noexcept;
    MessageHasher& operator=(MessageHasher&& other) noexcept;

    void update(std::span<const std::uint8_t> piece);

    // The digest of the pieces so far; more pieces may follow.
    MessageDigest digest() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace zelvo::minisign
