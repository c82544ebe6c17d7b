#pragma once
// The compile-time variables: a name=value list that lives for the whole
// program. Each publication run empties and fills it (for example "_RSS_" and
// "_RSS_NUM") and scripts set entries; the object-property store and the field
// codes read it by name. Read and write it by name only (GetValue, SetValue),
// so that every reader sees what every writer stored. A plain list, kept in
// the base so that the object-property store can read it.
#include "services/ini/string_lists.h"

TFastStringList& CompileVariables();
