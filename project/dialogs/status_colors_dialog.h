#pragma once
// The dialog that edits the four status colours of a project.
//
// Declared here with the least its caller needs: the dialog does not exist
// yet, so it answers as when the user cancelled and leaves the colours as
// they are. It will show statuses 1 to 4 ("A reformuler", "A compléter",
// "A mettre à jour", "A relire") with their colours, and on confirmation put
// the chosen colours into the list (decimal text, and each line's object).
#include "platform/vcl/classes.h"

bool ChooseStatusColors(TStringList& colours);
