/*
 * Gives the framework a factory that builds the App, ties its window to the Main singleton and
 * creates the shared menu bar, then makes Main once the event loop runs.
 */
#include "ui/Main.h"
#include "core/App.h"
#include "platform/Application.h"
#include "ui/MainMenuBar.h"

int main(int argc, char** argv) {
    return platform::RunApplication(
        argc, argv,
        [] {
            auto app = std::make_unique<App>();
            app->ConnectWindow([]() -> AppWindow& { return Main::Instance(); });
            // The shared menu bar is the application's menu bar.
            MainMenuBar::Instance();
            return app;
        },
        [] { Main::Instance(); });
}
