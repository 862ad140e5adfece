/*
 * Sets up the backend and application, shows Form1 and runs the message loop, then takes things
 * down in reverse order.
 */
#include "platform/instance/running_mark.h"
#include "platform/ui/native_backend.h"
#include "ui/Unit1.h"

int main() {
    const platform::RunningMark running;
    auto backend = components::CreateNativeBackend();
    components::Application application(*backend);
    // Form1's handlers call through TheApplication, so it is set before the form is created.
    components::TheApplication = &application;

    application.Initialize();
    application.Title = "Trasolin";
    application.CreateForm(Form1);
    application.Run();

    Form1.reset(); // the window goes before the backend that made it
    components::TheApplication = nullptr;
    return 0;
}
