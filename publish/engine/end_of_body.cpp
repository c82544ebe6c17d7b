/*
 * Holds the end-of-body marking switch, off until something sets it.
 */
#include "publish/engine/end_of_body.h"

bool EndOfBodyMarking = false;
