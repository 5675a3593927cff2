/*
 * Runs the application's event loop; ExitInstance follows even a failed InitInstance, which
 * returns 1.
 */
#include "app/ui/QY700App.h"
#include "platform/Heap.h"

int main(int argc, char** argv) {
    platform::SetHeapGiveBack();
    CQY700App app(argc, argv);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    const int code = app.exec();
    app.ExitInstance();
    return code;
}
