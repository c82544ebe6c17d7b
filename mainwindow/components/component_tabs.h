#pragma once
// The catalogue of components, "composants.ini" in the work folder's
// "SYSTEM.VRN": its tabs ("scripts.tabs", one tab name per value) and, per
// tab, the component scripts of that tab (one file name per value).
#include <string>

class QMenu;

// Merges a catalogue update shipped as "composants.ini.new" beside the
// catalogue: every tab it has that the catalogue lacks is appended to the tab
// list, and every script of each of its tabs that the catalogue's tab lacks is
// appended to that tab; the changed lists are written back as "p0", "p1", ...
// and "c0", "c1", ...; the update file is then deleted. Nothing without one.
void MergeNewComponents(const std::string& workFolder);

// Opens ComponentsIni again on the catalogue, then refills the floating
// toolbar's script bar and the component menu.
void LoadComponentTabs(const std::string& workFolder, QMenu* componentMenu);

// Rebuilds the component menu from the catalogue. The menu is reached from
// the ribbon's insert page.
// Stand-in: the menu and the shortcut list are emptied; the ribbon has no
// insert page to fill them for.
void FillComponentMenu(QMenu* componentMenu);
// Refills the script bar of the floating formatting toolbar (EditorToolbar()).
// Stand-in: nothing; the bar stays empty until the component catalogue fills it.
void FillToolScriptBar();
