/*
 * Holds the switch that lets scripts change shared publication state; it starts on.
 */
#include "publish/engine/script_side_effects.h"

bool ScriptSideEffects = true;
