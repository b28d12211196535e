#include "app/AppOptions.h"
#include "app/Application.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto status = ParseAppOptions(argc, argv, options)) return *status;
    Application app(options);
    return app.Run();
}
