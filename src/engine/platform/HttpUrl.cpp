/*
 * Splits an address with libcurl's URL API; the strings it allocates are copied into the outputs
 * and then freed, and a part that was not read comes back empty.
 */
#include "engine/platform/HttpUrl.h"

#include <curl/curl.h>

bool SplitHttpUrl(const std::string& url, std::string& scheme, std::string& host) {
    CURLU* u = curl_url();
    char* s = nullptr;
    char* h = nullptr;
    const bool parsed = u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                        curl_url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK &&
                        curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK;
    scheme = s ? s : "";
    host = h ? h : "";
    curl_free(s);
    curl_free(h);
    curl_url_cleanup(u);
    return parsed;
}
