// Sets the scale of KWin's outputs through its output management, as KDE's display settings do,
// and waits until KWin says whether it took the change.
//   kwin-scale SCALE    with SCALE a number such as 2 or 1.5
#include "kde-output-device-v2-client.h"
#include "kde-output-management-v2-client.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <wayland-client.h>

namespace {

kde_output_management_v2* management = nullptr;
std::vector<kde_output_device_v2*> outputs;
// The objects the outputs make as they describe themselves, their modes, kept to be destroyed.
std::vector<wl_proxy*> described;

// Takes every event of an output without a listener, which would have to name each event of
// whichever protocol file the build has, and keeps the objects the events make.
int keepMadeObjects(const void*, void*, uint32_t, const wl_message* message, wl_argument* args) {
    int arg = 0;
    for (const char* type = message->signature; *type; ++type) {
        if (*type == '?' || std::isdigit(static_cast<unsigned char>(*type)))
            continue;
        if (*type == 'n' && args[arg].o)
            described.push_back(reinterpret_cast<wl_proxy*>(args[arg].o));
        ++arg;
    }
    return 0;
}

// Version 1 of both has all this needs, and every KWin that offers them takes it.
void announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (std::strcmp(interface, kde_output_management_v2_interface.name) == 0)
        management = static_cast<kde_output_management_v2*>(
            wl_registry_bind(registry, name, &kde_output_management_v2_interface, 1));
    else if (std::strcmp(interface, kde_output_device_v2_interface.name) == 0) {
        outputs.push_back(static_cast<kde_output_device_v2*>(
            wl_registry_bind(registry, name, &kde_output_device_v2_interface, 1)));
        wl_proxy_add_dispatcher(reinterpret_cast<wl_proxy*>(outputs.back()), keepMadeObjects,
                                nullptr, nullptr);
    }
}
void withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {announced, withdrawn};

enum class Outcome { Waiting, Applied, Failed };
void applied(void* outcome, kde_output_configuration_v2*) {
    *static_cast<Outcome*>(outcome) = Outcome::Applied;
}
void failed(void* outcome, kde_output_configuration_v2*) {
    *static_cast<Outcome*>(outcome) = Outcome::Failed;
}
// Newer protocol files have more events, which KWin never sends at version 1.
kde_output_configuration_v2_listener configurationListener() {
    kde_output_configuration_v2_listener listener{};
    listener.applied = applied;
    listener.failed = failed;
    return listener;
}

// Whether KWin applied the scale to every output; says why not.
bool applyScale(wl_display* display, double scale) {
    kde_output_configuration_v2* configuration =
        kde_output_management_v2_create_configuration(management);
    Outcome outcome = Outcome::Waiting;
    const kde_output_configuration_v2_listener listener = configurationListener();
    kde_output_configuration_v2_add_listener(configuration, &listener, &outcome);
    for (kde_output_device_v2* output : outputs)
        kde_output_configuration_v2_scale(configuration, output, wl_fixed_from_double(scale));
    kde_output_configuration_v2_apply(configuration);
    while (outcome == Outcome::Waiting && wl_display_dispatch(display) != -1) {
    }
    kde_output_configuration_v2_destroy(configuration);
    if (outcome == Outcome::Applied)
        return true;
    std::fprintf(stderr, "kwin-scale: %s\n",
                 outcome == Outcome::Failed ? "KWin refused the scale"
                                            : "the connection to KWin broke");
    return false;
}

} // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const double scale = argc == 2 ? std::strtod(argv[1], &end) : 0;
    if (!end || *end != '\0' || scale <= 0) {
        std::fprintf(stderr, "usage: kwin-scale SCALE\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kwin-scale: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!management || outputs.empty()) {
        std::fprintf(stderr, "kwin-scale: the compositor offers no %s\n",
                     management ? "kde_output_device_v2" : "kde_output_management_v2");
        return 1;
    }
    const bool done = applyScale(display, scale);
    for (wl_proxy* object : described)
        wl_proxy_destroy(object);
    for (kde_output_device_v2* output : outputs)
        kde_output_device_v2_destroy(output);
    kde_output_management_v2_destroy(management);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return done ? 0 : 1;
}
