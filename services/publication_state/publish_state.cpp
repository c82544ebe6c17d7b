/*
 * Holds a pointer to the state in effect, the settings by default, and a running flag. Each scope
 * saves both, installs its own, and restores the saved pair when destroyed.
 */
#include "services/publication_state/publish_state.h"

namespace {
TPublishState settings;
TPublishState* inEffect = &settings;
bool running = false;
}  // namespace

TPublishState& PublishState() { return *inEffect; }
bool PublicationRunning() { return running; }

TPublicationScope::TPublicationScope(TPublishState& state, bool isRun)
    : previousState_(inEffect), previousRunning_(running) {
  inEffect = &state;
  running = isRun;
}

TPublicationScope::~TPublicationScope() {
  inEffect = previousState_;
  running = previousRunning_;
}

bool InRawHtml = false;
bool ScriptOutputMode = false;
