#include "platform/net/http_client.h"

#include <curl/curl.h>

#include "platform/vcl/shared_library.h"

namespace {

// libcurl is loaded with the first request, not with the program: with its
// TLS, Kerberos, LDAP, SSH and name libraries it brings some seventeen shared
// libraries that the loader would otherwise bind at every start, for a
// request that a run makes once a week at most. Only these entry points are
// used; the types come from its headers.
struct TCurl {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_setopt) setopt = nullptr;
  decltype(&curl_easy_perform) perform = nullptr;
  decltype(&curl_easy_cleanup) cleanup = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  bool loaded = false;
};

TCurl LoadCurl() {
  TCurl c;
  TSharedLibrary library;
  if (!library.Open(VARNEL_CURL_LIBRARY)) return c;
  c.loaded = library.Find("curl_global_init", c.globalInit) && library.Find("curl_easy_init", c.easyInit) &&
             library.Find("curl_easy_setopt", c.setopt) && library.Find("curl_easy_perform", c.perform) &&
             library.Find("curl_easy_cleanup", c.cleanup) && library.Find("curl_slist_append", c.slistAppend) &&
             library.Find("curl_slist_free_all", c.slistFreeAll);
  // The library stays loaded for the run: its global state lives in it.
  if (c.loaded) c.globalInit(CURL_GLOBAL_DEFAULT);
  return c;
}

// The library, loaded and started once; nullptr when it cannot be loaded.
const TCurl* Curl() {
  static const TCurl curl = LoadCurl();
  return curl.loaded ? &curl : nullptr;
}

struct Sink {
  std::string* body;
  std::size_t max;
  bool full = false;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const std::size_t n = size * count;
  const std::size_t room = sink->max - sink->body->size();
  if (n >= room) {
    sink->body->append(data, room);
    sink->full = true;
    return 0;  // enough: ends the transfer
  }
  sink->body->append(data, n);
  return n;
}

}  // namespace

bool HttpGetPrefix(const std::string& url, std::size_t maxBytes, std::string& body, long timeoutSeconds) {
  body.clear();
  const TCurl* lib = Curl();
  if (lib == nullptr) return false;
  CURL* curl = lib->easyInit();
  if (curl == nullptr) return false;
  Sink sink{&body, maxBytes};
  curl_slist* headers = nullptr;
  headers = lib->slistAppend(headers, "Cache-Control: no-cache");
  headers = lib->slistAppend(headers, "Pragma: no-cache");
  lib->setopt(curl, CURLOPT_URL, url.c_str());
  lib->setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib->setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib->setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib->setopt(curl, CURLOPT_MAXREDIRS, 5L);
  lib->setopt(curl, CURLOPT_PROXY, "");
  lib->setopt(curl, CURLOPT_HTTPHEADER, headers);
  lib->setopt(curl, CURLOPT_FAILONERROR, 1L);
  lib->setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib->setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
  lib->setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds);
  lib->setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
  lib->setopt(curl, CURLOPT_WRITEDATA, &sink);
  const CURLcode code = lib->perform(curl);
  lib->slistFreeAll(headers);
  lib->cleanup(curl);
  return code == CURLE_OK || (code == CURLE_WRITE_ERROR && sink.full);
}
