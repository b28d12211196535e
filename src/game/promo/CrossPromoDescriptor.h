#pragma once
// The list of promoted apps as the makers' server publishes it (and as it is cached).
#include <string>
#include <vector>

struct AppItem {
    std::string AppTitle;
    std::string IconUrl;  // an http(s) address of the icon (PNG)
    std::string Id;       // the app's store identifier
};

struct CrossPromoDescriptor {
    int Version = 0;
    int AppsCount = 0;  // the number of items
    std::vector<AppItem> Items;
};
