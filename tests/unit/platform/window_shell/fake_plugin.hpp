/*
 * Minimal plug-in doubles. JsonPayload answers with the JSON it was built with. FakePlugin takes
 * any name and an optional page script, keeps the settings handed to setup, and answers the
 * command echo with the call's payload.
 */
#pragma once

#include "platform/window_shell/plugin.hpp"

#include <memory>
#include <string>

namespace zelvo::test {

// A payload that is JSON already.
class JsonPayload final : public window_shell::CallPayload {
public:
    explicit JsonPayload(JsonValue json) : json_(std::move(json)) {}
    window_shell::CallAnswer to_json() const override { return json_; }

private:
    JsonValue json_;
};

inline std::shared_ptr<const window_shell::CallPayload>
json_payload(JsonValue json = JsonValue::object()) {
    return std::make_shared<JsonPayload>(std::move(json));
}

// A plug-in with a chosen name and script that answers its command "echo" with the payload.
class FakePlugin final : public window_shell::Plugin {
public:
    explicit FakePlugin(std::string name,
                        std::optional<window_shell::PageScript> script = std::nullopt)
        : name_(std::move(name)), script_(std::move(script)) {}

    std::string_view name() const override { return name_; }
    std::expected<void, std::string> setup(const window_shell::ShellHandle&,
                                           const JsonValue& settings) override {
        // Kept for tests to read after the shell is built; setup always succeeds.
        seen_settings = settings;
        return {};
    }
    std::optional<window_shell::PageScript> page_script() const override { return script_; }
    std::optional<window_shell::CallAnswer>
    handle_command(const window_shell::CommandCall& call) override {
        if (call.command != "echo") {
            // Any other command gets no answer from this plug-in.
            return std::nullopt;
        }
        // Echo answers with whatever the payload's to_json gives, including an error.
        return call.request.payload->to_json();
    }

    JsonValue seen_settings;

private:
    std::string name_;
    std::optional<window_shell::PageScript> script_;
};

inline std::unique_ptr<FakePlugin>
fake_plugin(std::string name, std::optional<window_shell::PageScript> script = std::nullopt) {
    return std::make_unique<FakePlugin>(std::move(name), std::move(script));
}

} // namespace zelvo::test
