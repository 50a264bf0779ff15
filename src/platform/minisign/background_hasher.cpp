/*
 * Copies pieces into up to four 64 KiB blocks that a worker thread hashes in order. A full block
 * goes through full_blocks_, is hashed outside the lock, then is cleared and returned through
 * free_blocks_. One mutex guards both queues and closed_, and changed_ wakes whichever side waits.
 * hasher_ is used only by the worker while it runs and by the caller otherwise, so finish reads
 * the digest only after stop has joined.
 */
#include "platform/minisign/background_hasher.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

namespace zelvo::minisign {
namespace {

// Four blocks of 64 KiB: about a hundred microseconds of hashing each, and 256 KiB in all, so
// that the copies stay in the processor's caches and add little to the memory in use.
constexpr std::size_t block_size = std::size_t{64} << 10;
constexpr std::size_t block_count = 4;

} // namespace

BackgroundHasher::BackgroundHasher() : free_blocks_(block_count) {
    try {
        thread_ = std::thread([this] { hash_blocks(); });
    } catch (const std::system_error&) {
        // thread_ stays unjoinable here, which sends every later update straight to hasher_.
        free_blocks_.clear();
    }
}

BackgroundHasher::~BackgroundHasher() {
    stop();
}

void BackgroundHasher::update(std::span<const std::uint8_t> piece) {
    if (!thread_.joinable()) {
        hasher_.update(piece);
        return;
    }
    while (!piece.empty()) {
        // Zero capacity means no block is being filled, because every taken block is reserved to
        // block_size; the wait lasts while all four blocks are queued or being hashed.
        if (filling_.capacity() == 0) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !free_blocks_.empty(); });
            filling_ = std::move(free_blocks_.back());
            free_blocks_.pop_back();
            filling_.reserve(block_size);
        }
        // A piece may span blocks: 100 KiB into an empty block fills 64 KiB, hands it over, then
        // puts 36 KiB into the next one.
        const std::size_t taken = std::min(piece.size(), block_size - filling_.size());
        filling_.insert(filling_.end(), piece.begin(), piece.begin() + taken);
        piece = piece.subspan(taken);
        if (filling_.size() == block_size) {
            hand_over(std::exchange(filling_, Block{}));
        }
    }
}

MessageDigest BackgroundHasher::finish() {
    // The partial last block is queued behind the full ones, so byte order is kept.
    if (!filling_.empty()) {
        hand_over(std::exchange(filling_, Block{}));
    }
    stop();
    return hasher_.digest();
}

void BackgroundHasher::hand_over(Block block) {
    {
        const std::lock_guard lock(mutex_);
        full_blocks_.push_back(std::move(block));
    }
    changed_.notify_all();
}

void BackgroundHasher::stop() {
    if (!thread_.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundHasher::hash_blocks() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !full_blocks_.empty() || closed_; });
        // An empty queue here means closed_ is set, so every block queued before stop is hashed
        // before the thread returns.
        if (full_blocks_.empty()) {
            return;
        }
        Block block = std::move(full_blocks_.front());
        full_blocks_.pop_front();
        lock.unlock();
        hasher_.update(block);
        block.clear();
        lock.lock();
        free_blocks_.push_back(std::move(block));
        changed_.notify_all();
    }
}

} // namespace zelvo::minisign
