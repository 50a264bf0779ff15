#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The pieces of minisign's key and signature lines, one constant each.
namespace zelvo::minisign {

inline constexpr std::size_t algorithm_tag_size = 2;
inline constexpr std::size_t key_id_size = 8;
inline constexpr std::size_t public_key_size = 32;
inline constexpr std::size_t signature_size = 64;

using AlgorithmTag = std::array<std::uint8_t, algorithm_tag_size>;
using KeyId = std::array<std::uint8_t, key_id_size>;
using Ed25519PublicKey = std::array<std::uint8_t, public_key_size>;
using Ed25519Signature = std::array<std::uint8_t, signature_size>;

// The algorithm tags: a legacy signature over the message itself, and a pre-hashed one over the
// message's BLAKE2b-512 digest. A key line carries one of them too.
inline constexpr AlgorithmTag legacy_sig_alg = {'E', 'd'};
inline constexpr AlgorithmTag prehashed_sig_alg = {'E', 'D'};

} // namespace zelvo::minisign
