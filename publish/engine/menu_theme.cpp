#include "publish/engine/menu_theme.h"

void WriteMenuTheme(const TxdataNode& menu, const std::string& theme, const std::string& name,
                    const std::string& folder) {
  (void)menu, (void)theme, (void)name, (void)folder;
}
