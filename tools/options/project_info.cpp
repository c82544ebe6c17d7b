/*
 * Entry point for project information; it reports the command as unavailable.
 */
#include "tools/options/project_info.h"

#include "mainwindow/message_box_form.h"

void ShowProjectInfo(QWidget*, const std::string&) { ShowCommandUnavailable(); }
