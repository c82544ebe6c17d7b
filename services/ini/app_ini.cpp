/*
 * Stores the shared INI pointer in a static. Setting a new one never deletes the previous one.
 */
#include "services/ini/app_ini.h"

namespace {
TIniFile32*& AppIni() {
  static TIniFile32* ini = nullptr;
  return ini;
}
}  // namespace

TIniFile32* GetAppIni() { return AppIni(); }

void SetAppIni(TIniFile32* ini) { AppIni() = ini; }
