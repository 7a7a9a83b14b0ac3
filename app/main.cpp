// antler-ridge: the game. Opens a window where there is a display; otherwise, or with
// --headless, runs the same game without window or sound on a fixed frame time.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "app/app_options.h"
#include "app/headless_runner.h"

namespace {

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    CLI::App cli{"Antler Ridge: a first-person deer hunt"};
    cli.add_flag("--headless", options.headless, "Run without window or sound on a fixed frame time");
    cli.add_option("--frames", options.frames, "Stop after this many frames")->check(CLI::Range(1, 100000000));
    cli.add_option("--seconds", options.seconds, "Stop after this many seconds of unscaled time")
        ->check(CLI::Range(1, 100000000));
    cli.add_option("--seed", options.seed, "Seed of the run's random generator");
    cli.add_option("--data-dir", options.dataDir, "Folder of the saved progress (default: the user's data folder)");
    cli.add_option("--ads", options.ads, "Ad networks: sim (simulated fill) or off (nothing ever fills)")
        ->check(CLI::IsMember({"sim", "off"}));
    cli.add_option("--ad-settings", options.adSettings, "Ad settings file (units, identifiers, simulation)");
    cli.add_option("--menu-links", options.menuLinks, "Menu links file (store page, developer page, advertisement)");
    CLI11_PARSE(cli, argc, argv);

    if (!options.headless && !hasDisplay()) {
        std::printf("no display found: running headless\n");
        options.headless = true;
    }
    if (!options.headless) {
        std::printf("the window is not built yet: running headless\n");
        options.headless = true;
    }
    return HeadlessRunner(options).run();
}
