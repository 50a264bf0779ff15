/*
 * Each operation of a ShellHandle forwards to one of its shared parts. Services and package
 * details come from the app manager, posting and the main-thread check go to the runtime link, and
 * the loop's end is read from the shared event-loop state. Copies of a handle share all three, so
 * they all see the same services and the same ended flag.
 */
#include "platform/window_shell/shell_handle.hpp"

#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/process_environment.hpp"

namespace zelvo::window_shell {

ShellHandle::ShellHandle(RuntimeLink runtime_link, std::shared_ptr<AppManager> app_manager,
                         std::shared_ptr<EventLoopState> event_loop_state)
    : runtime_link(std::move(runtime_link)), app_manager(std::move(app_manager)),
      event_loop_state(std::move(event_loop_state)) {}

std::shared_ptr<void> ShellHandle::find_service(std::type_index type) const {
    return app_manager->services().find(type);
}

const PackageDetails& ShellHandle::package_details() const {
    return app_manager->context().package_details;
}

// With no ProcessEnvironment managed this gives an empty list; otherwise it returns a copy of the
// stored arguments.
std::vector<std::string> ShellHandle::process_arguments() const {
    const auto environment = find_service<ProcessEnvironment>();
    return environment ? environment->arguments : std::vector<std::string>{};
}

std::expected<void, ShellError> ShellHandle::post_to_main_thread(std::function<void()> task) const {
    return runtime_link.post(std::move(task));
}

bool ShellHandle::on_main_thread() const {
    return runtime_link.on_main_thread();
}

// Read from shared state, so a flag set there shows up in every copy of the handle.
bool ShellHandle::event_loop_ended() const {
    return event_loop_state->ended;
}

} // namespace zelvo::window_shell
