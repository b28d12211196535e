#pragma once
// The network services of one run, from the settings: the ad server (started inside this process
// on a free 127.0.0.1 port unless the settings name another or none), the ad providers' module,
// the reachability probe and the remote configuration. Call after the HTTP module is added.
void AddNetworkModules();
