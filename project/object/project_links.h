#pragma once
// The project object's connections to the parts that were built before it and
// reach it through hooks: the application INI of the shared services, the
// object-property store, the topic store, the CSS variables, the PDF writer
// and the script compiler's log. The project object connects them when it is
// made and puts every default back when it goes.
class TkaskVrProject;

void ConnectProjectLinks(TkaskVrProject& project);
void DisconnectProjectLinks();
