#include "app/composition_root.h"

void WireLayers() {}

void UnwireLayers() {}
