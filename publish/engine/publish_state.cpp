/*
 * Holds the global publish state and two flags, both false at start.
 */
#include "publish/engine/publish_state.h"

TPublishState PublishState;
bool PublicationRunning = false;
bool InRawHtml = false;
