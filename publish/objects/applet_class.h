#pragma once
// Stand-in: the applet class copy belongs to the renderers of tab strips,
// drawn objects and push buttons; until it lands this one copies the class
// file the same way.
#include <string>

// Copies "<name>.class" from the work folder's "SYSTEM.VRN" beside the pages
// of the current output and records it (changed pages, or the HTML Help
// project's files); false when the class file is not there.
bool PublishAppletClass(const std::string& className);
