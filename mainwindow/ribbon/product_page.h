#pragma once
// TerbVr: the ribbon page of the product tab, always there: the program's
// options and the commands on whole projects (new, open, move, delete).
#include "mainwindow/ribbon/ribbon_page.h"

class QToolButton;
class TRibbonCommands;

class TerbVr : public TeCustomForm {
 public:
  explicit TerbVr(TRibbonCommands& commands, QWidget* parent = nullptr);
  std::string HelpPage() const override { return "html/varnel.htm"; }

  QToolButton* erbSetup;
  QToolButton* erbHW;
  QToolButton* erbOuvre;
  QToolButton* erbmove;
  QToolButton* erbdelete;

  void erbNouveauClick();

 private:
  TRibbonCommands& commands_;
};
