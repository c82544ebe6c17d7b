#include "project/store/store_host.h"

// The installed host is kept by each topic store (topic_store.cpp).
