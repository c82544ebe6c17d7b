/*
 * Every call gives the empty text, whatever the languages, text or format.
 */
#include "editor/net/translation_client.h"

std::string TranslateText(const std::string& /*from*/, const std::string& /*to*/, const std::string& /*text*/,
                          const std::string& /*format*/) {
  return {};
}
