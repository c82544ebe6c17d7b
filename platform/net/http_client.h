#pragma once
// The HTTP client of the system, over libcurl (loaded with the first request).
#include <cstddef>
#include <string>

// Fetches the start of a resource over HTTP or HTTPS: at most `maxBytes`
// bytes of its body, asked for without caches and without a proxy, following
// up to five redirections (to HTTP or HTTPS only), giving up after
// `timeoutSeconds`. False when nothing usable came back: another scheme, no
// connection, a time-out, or an HTTP status of 400 and above. The address is
// UTF-8.
bool HttpGetPrefix(const std::string& url, std::size_t maxBytes, std::string& body, long timeoutSeconds = 10);
