/*
 * Forwards the page's web-channel slot calls, with their generation, unchanged to the design-mode
 * host.
 */
#include "editor/visual/design_channel.h"

#include "editor/visual/design_host.h"

void TDesignChannel::ready(int generation, const QString& state) { host_.Ready(generation, state); }

void TDesignChannel::event(int generation, const QString& kind, const QString& state) {
  host_.PageEvent(generation, kind, state);
}
