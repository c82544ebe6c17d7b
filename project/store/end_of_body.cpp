/*
 * Defines storage for the end-of-body marking switch, which starts off.
 */
#include "project/store/end_of_body.h"

bool EndOfBodyMarking = false;
