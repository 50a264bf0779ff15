/*
 * Each task goes into a heap-held closure on a one-shot idle source, and release_task deletes it
 * when the source is removed. Once the shared state says the loop has ended, nothing is posted.
 */
#include "platform/gtk/event_loop_proxy.hpp"

#include <glib.h>

namespace zelvo::gtk {
namespace {

gboolean run_task(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void release_task(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

} // namespace

bool GtkEventLoopProxy::post(std::function<void()> task) {
    if (state_->ended) {
        return false;
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new std::function<void()>(std::move(task)),
                    release_task);
    return true;
}

} // namespace zelvo::gtk
