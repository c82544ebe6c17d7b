/*
 * Defines storage for both keep-existing options, which start off.
 */
#include "project/store/help_project_options.h"

bool KeepExistingHelpProject = false;
bool KeepExistingRtf = false;
