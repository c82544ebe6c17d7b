#pragma once
// TFChoixCompilLang: the choice of the languages to publish. The project's
// first language comes first, then its other languages; a language whose
// translation lags behind (topics to translate) says so and is drawn bold in
// the colour of that status. "Publier" accepts the ticked lines.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

class QListWidget;
class QPushButton;

struct TLanguageChoice {
  std::string Name;       // the language text, as the project keeps it
  bool Outdated = false;  // some topic of this language waits for its translation
};

class TFChoixCompilLang : public QDialog {
 public:
  TFChoixCompilLang(QWidget* owner, const std::vector<TLanguageChoice>& choices, const std::string& active,
                    TColor outdatedColour);
  QListWidget* langs = nullptr;
  QPushButton* publishButton = nullptr;
  // The ticked languages, in list order.
  std::vector<std::string> Chosen() const;

 private:
  std::vector<TLanguageChoice> choices_;
};

// Shows the chooser modally. True when "Publier" was pressed with at least one
// line ticked; `chosen` then holds the ticked languages (their names, never a
// text cut from the shown line, so a name holding a parenthesis stays whole).
// False, with `chosen` emptied, when nothing was ticked or the chooser closed.
bool ChooseLanguagesToPublish(QWidget* owner, const std::vector<TLanguageChoice>& choices, const std::string& active,
                              TColor outdatedColour, std::vector<std::string>& chosen);
