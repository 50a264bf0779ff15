#include "platform/runtime/rendezvous_channel.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace zelvo::runtime {
namespace {

TEST(RendezvousChannel, TheReceiverTakesWhatTheSenderHandsOver) {
    auto channel = make_rendezvous_channel<bool>();
    bool delivered = false;
    std::thread sender([&] { delivered = channel.sender.send(true); });
    EXPECT_EQ(channel.receiver.receive(), true);
    sender.join();
    EXPECT_TRUE(delivered);
}

TEST(RendezvousChannel, ASendThatNobodyTakesFailsAndKeepsNothing) {
    auto channel = make_rendezvous_channel<int>();
    bool delivered = true;
    std::thread sender;
    {
        const RendezvousReceiver<int> receiver(std::move(channel.receiver));
        sender = std::thread([&] { delivered = channel.sender.send(7); });
    }
    sender.join();
    EXPECT_FALSE(delivered);
}

TEST(RendezvousChannel, TheReceiverGetsNothingOnceEverySenderIsGone) {
    auto channel = make_rendezvous_channel<bool>();
    std::optional<RendezvousSender<bool>> first(std::move(channel.sender));
    std::optional<RendezvousSender<bool>> second(*first);
    std::thread release([&] {
        first.reset();
        second.reset();
    });
    EXPECT_EQ(channel.receiver.receive(), std::nullopt);
    release.join();
}

TEST(RendezvousChannel, ACopyOfTheSenderKeepsTheChannelOpen) {
    auto channel = make_rendezvous_channel<int>();
    std::optional<RendezvousSender<int>> original(std::move(channel.sender));
    const RendezvousSender<int> copy(*original);
    original.reset();
    bool delivered = false;
    std::thread sender([&] { delivered = copy.send(3); });
    EXPECT_EQ(channel.receiver.receive(), 3);
    sender.join();
    EXPECT_TRUE(delivered);
}

} // namespace
} // namespace zelvo::runtime
