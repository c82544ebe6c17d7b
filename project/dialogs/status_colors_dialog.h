#pragma once
// The dialog that edits the four status colours of a project.
//
// Stand-in: nothing is shown; it answers false, as when the user cancelled,
// and leaves the colours as they are.
#include "platform/vcl/classes.h"

bool ChooseStatusColors(TStringList& colours);
