#include "services/toolbox/field_codes.h"

std::string SubstituteFields(std::string_view text) { return std::string(text); }
