#pragma once
// The main window's side of the ribbon's pages: their state and commands.
#include <memory>

#include "mainwindow/ribbon/ribbon_commands.h"

class TMainForm;

std::unique_ptr<TRibbonCommands> MakeMainRibbonCommands(TMainForm& form);
