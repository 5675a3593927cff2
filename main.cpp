#include "app/ui/QY700App.h"

int main(int argc, char** argv) {
    CQY700App app(argc, argv);
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    const int code = app.exec();
    app.ExitInstance();
    return code;
}
