#pragma once
// The lists the main window loads at start for its typing aids and its
// help-context command.
#include "platform/vcl/classes.h"
#include "tools/options/replacement_list.h"

// The control classes whose controls get help-context numbers: upper-case
// class names from "ExpertD.lst" in the work folder's "SYSTEM.VRN", the file
// written with the default classes when it is missing.
TStringList& ControlClassList();
void LoadControlClassList();
