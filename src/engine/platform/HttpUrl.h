#pragma once
// The scheme and host of a web address, read by the platform's own URL parser (libcurl's
// natively, the browser's on the web), so the address rule of Http sees what the transfer will.
#include <string>

// False when `url` is not an absolute address with a scheme and a host.
bool SplitHttpUrl(const std::string& url, std::string& scheme, std::string& host);
