#pragma once
// The application INI: the TIniFile32 over the work folder's INI file. The
// project object owns it, gives it here when it has opened it and takes it
// back (nullptr) when it goes; the shared services, the store and the windows
// read it through GetAppIni. Sections read and written through it: "CONFIG",
// "Projets", "hideproject", "STYLES", "Web Options", "SCRIPT.VRN.DIR",
// "Unicode Map", and the section named after each project.
class TIniFile32;

// The application INI; nullptr while no project object holds one.
TIniFile32* GetAppIni();
// Installs the application INI (nullptr: none). The INI stays its owner's.
void SetAppIni(TIniFile32* ini);
