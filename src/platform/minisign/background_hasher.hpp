#pragma once

#include "platform/minisign/message_hasher.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace zelvo::minisign {

// Hashes a message on a thread of its own while the message arrives, so that hashing overlaps
// with receiving. The pieces are copied into a few fixed blocks that the thread hashes in order;
// `update` waits only while every block is still waiting to be hashed. Where no thread can be
// started, the pieces are hashed on the caller's thread.
class BackgroundHasher {
public:
    BackgroundHasher();
    // Stops the thread once it has hashed the blocks handed to it.
    ~BackgroundHasher();
    BackgroundHasher(const BackgroundHasher&) = delete;
    BackgroundHasher& operator=(const BackgroundHasher&) = delete;

    void update(std::span<const std::uint8_t> piece);

    // Waits until every piece is hashed and gives the digest; nothing may be added afterwards.
    MessageDigest finish();

private:
    using Block = std::vector<std::uint8_t>;

    void hand_over(Block block);
    void stop();
    void hash_blocks();

    MessageHasher hasher_;
    Block filling_; // the block that takes the next bytes, empty and without capacity when none
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Block> free_blocks_; // hashed blocks, to be filled again
    std::deque<Block> full_blocks_;  // blocks waiting to be hashed, in arrival order
    bool closed_ = false;            // no more blocks will come
    std::thread thread_;
};

} // namespace zelvo::minisign
