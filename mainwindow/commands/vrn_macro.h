#pragma once
// TVrn_Macro: the numbered command dispatcher of the main window. The main
// window makes it when it starts and frees it when it goes; the editing
// commands by number (each saving the current topic first) come with the
// dispatcher's own work.
class TMainForm;

class TVrn_Macro {
 public:
  explicit TVrn_Macro(TMainForm* form) : form_(form) {}
  TMainForm* Form() const { return form_; }

 private:
  TMainForm* form_;
};
