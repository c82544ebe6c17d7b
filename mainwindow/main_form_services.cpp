#include "mainwindow/main_form_services.h"

#include <utility>

namespace {
std::function<TIniFile32*()>& AppIniProvider() {
  static std::function<TIniFile32*()> provider;
  return provider;
}
}  // namespace

TIniFile32* GetAppIni() {
  const auto& provider = AppIniProvider();
  return provider ? provider() : nullptr;
}

void SetAppIniProvider(std::function<TIniFile32*()> provider) { AppIniProvider() = std::move(provider); }

TMainFormControls& MainFormControls() {
  static TMainFormControls controls;
  return controls;
}
