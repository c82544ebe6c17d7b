#pragma once
// The Java applets' class files. The work folder's "SYSTEM.VRN" holds the
// classes that are installed; the program ships none, and no current browser
// runs an applet, so a renderer writes its applet form only when the class is
// there to be copied beside the pages, and its form without applet otherwise.
#include <string>

// Copies "<name>.class" from the work folder's "SYSTEM.VRN" into the pages'
// folder of the current output ("HTML/", or "HTMLHELP/html/" for HTML Help,
// under the run's output root) and records it: in the run's changed pages,
// and for HTML Help once in the project's extra files as "html/<name>.class".
// False when the class file is missing: the compile log says so and nothing
// is recorded.
bool PublishAppletClass(const std::string& className);
// True when "<name>.class" is in the work folder's "SYSTEM.VRN".
bool AppletClassInstalled(const std::string& className);
