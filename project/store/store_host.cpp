#include "project/store/store_host.h"

namespace {
TTopicStoreHost*& Installed() {
  static TTopicStoreHost* host = nullptr;
  return host;
}
}  // namespace

TTopicStoreHost& TopicStoreHost() {
  static TTopicStoreHost fallback;
  TTopicStoreHost* host = Installed();
  return host != nullptr ? *host : fallback;
}

void SetTopicStoreHost(TTopicStoreHost* host) { Installed() = host; }
