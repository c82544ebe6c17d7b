/*
 * Builds the list of languages to publish from the caller's choices, one checkable row per choice
 * in the same order, and runs it modally. Chosen maps ticked rows back to the stored names by row
 * index, so rows must stay in step with choices_. ChooseLanguagesToPublish returns those names
 * only when the dialog ended with result 1.
 */
#include "services/dialogs/language_chooser.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/messages/message_table.h"
#include "services/messages/translation.h"
#include "services/text/qtext.h"

TFChoixCompilLang::TFChoixCompilLang(QWidget* owner, const std::vector<TLanguageChoice>& choices,
                                     const std::string& active, TColor outdatedColour)
    : QDialog(owner), choices_(choices) {
  setObjectName("FChoixCompilLang");
  setWindowTitle(QStringLiteral("Choix des langues à publier"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Langues disponibles"), this));
  langs = new QListWidget(this);
  langs->setObjectName("langs");
  layout->addWidget(langs);
  publishButton = new QPushButton(QStringLiteral("Publier"), this);
  publishButton->setObjectName("publishButton");
  layout->addWidget(publishButton);

  // TColor is split into its red, green and blue bytes for Qt.
  const QColor lagging(GetRValue(outdatedColour), GetGValue(outdatedColour), GetBValue(outdatedColour));
  int ticked = -1;
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    std::string shown = choices_[i].Name;
    if (choices_[i].Outdated) shown += " (" + MsgTranslationOutdated() + ")";
    auto* item = new QListWidgetItem(AnsiToQString(shown), langs);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    if (choices_[i].Outdated) {
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
      item->setForeground(lagging);
    }
    // The first row whose stored name equals `active` is ticked. If none matches, the first row is
    // ticked; an empty list ticks nothing.
    if (ticked < 0 && choices_[i].Name == active) ticked = static_cast<int>(i);
  }
  if (langs->count() > 0) langs->item(ticked < 0 ? 0 : ticked)->setCheckState(Qt::Checked);
  // Pressing with nothing ticked still closes the dialog, with result 2, so the caller sees a
  // refusal.
  connect(publishButton, &QPushButton::clicked, this, [this] { done(Chosen().empty() ? 2 : 1); });
  // Translation runs last, once every child widget exists.
  TranslateForm(this);
}

std::vector<std::string> TFChoixCompilLang::Chosen() const {
  std::vector<std::string> chosen;
  for (int i = 0; i < langs->count(); ++i)
    if (langs->item(i)->checkState() == Qt::Checked) chosen.push_back(choices_[static_cast<std::size_t>(i)].Name);
  return chosen;
}

bool ChooseLanguagesToPublish(QWidget* owner, const std::vector<TLanguageChoice>& choices, const std::string& active,
                              TColor outdatedColour, std::vector<std::string>& chosen) {
  TFChoixCompilLang dialog(owner, choices, active, outdatedColour);
  const bool published = dialog.exec() == 1;
  chosen = published ? dialog.Chosen() : std::vector<std::string>();
  return published;
}
