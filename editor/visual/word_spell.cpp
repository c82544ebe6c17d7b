/*
 * Checks words against a system Hunspell dictionary and asks the author about one rejected word at
 * a time. TSpellDictionary turns each word from the code page into UTF-8 for Hunspell and keeps
 * only the suggestions the code page can write back. FrenchDictionary holds one such dictionary
 * for the program's life. AskWordSpelling fills a TWordSpell with the word and its suggestions,
 * runs it modally and turns the dialog's result into 1, 0 or -1.
 */
#include "editor/visual/word_spell.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <hunspell.hxx>

#include "services/files/file_routines.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

namespace {
// The dialog's answers (the ignore answer is the dialogs' own "ignore" result).
constexpr int kModify = 1;
constexpr int kIgnore = 5;
}  // namespace

TSpellDictionary::TSpellDictionary(const std::string& language) {
  const std::string base = "/usr/share/hunspell/" + language;
  // Both files must exist; otherwise hunspell_ stays null and Check accepts every word.
  if (FileExists(base + ".aff") && FileExists(base + ".dic"))
    hunspell_ = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
}

TSpellDictionary::~TSpellDictionary() = default;

bool TSpellDictionary::Check(const std::string& word, std::vector<std::string>& suggestions) {
  suggestions.clear();
  // No dictionary or an empty word: known, with no suggestions.
  if (!hunspell_ || word.empty()) return true;
  // The Debian dictionaries are written in UTF-8.
  const std::string utf8 = AnsiToUtf8(word);
  if (hunspell_->spell(utf8)) return true;
  // A suggestion the code page cannot write is of no use in a topic.
  for (const std::string& s : hunspell_->suggest(utf8)) {
    // Characters the code page lacks become '\x01', which marks the suggestion for dropping.
    const std::string ansi = Utf8ToAnsi(s, '\x01');
    if (ansi.find('\x01') == std::string::npos) suggestions.push_back(ansi);
  }
  return false;
}

TSpellDictionary& FrenchDictionary() {
  // Built on the first call only; later calls return the same dictionary.
  static TSpellDictionary dictionary("fr_FR");
  return dictionary;
}

TWordSpell::TWordSpell(QWidget* parent) : QDialog(parent) {
  setObjectName("TWordSpell");
  setWindowTitle(QStringLiteral("Orthographe"));
  auto* grid = new QGridLayout(this);
  auto* unknown = new QLabel(QString::fromUtf8("Absent du dictionnaire :"), this);
  einconnu = new QLineEdit(this);
  einconnu->setObjectName("einconnu");
  einconnu->setReadOnly(true);
  einconnu->setStyleSheet(QStringLiteral("color: red"));
  auto* suggestion = new QLabel(QStringLiteral("Suggestion :"), this);
  eListe = new QListWidget(this);
  eListe->setObjectName("eListe");
  auto* ignore = new QPushButton(QStringLiteral("&Ignorer"), this);
  ignore->setObjectName("Ignorer");
  auto* modify = new QPushButton(QStringLiteral("&Modifier"), this);
  modify->setObjectName("Modifier");
  auto* close = new QPushButton(QStringLiteral("Fermer"), this);
  close->setObjectName("Fermer");
  // Kept hidden: the dialog offers one word at a time in one language.
  auto* modifyAll = new QPushButton(QStringLiteral("Modifier tout"), this);
  auto* ignoreAll = new QPushButton(QStringLiteral("Ignorer tout"), this);
  auto* languageLabel = new QLabel(QStringLiteral("Langue du dictionnaire :"), this);
  auto* language = new QComboBox(this);
  // These widgets are made but never placed in the grid.
  for (QWidget* hidden : std::initializer_list<QWidget*>{modifyAll, ignoreAll, languageLabel, language}) hidden->hide();
  grid->addWidget(unknown, 0, 0);
  grid->addWidget(einconnu, 1, 0);
  grid->addWidget(ignore, 1, 1);
  grid->addWidget(suggestion, 2, 0);
  // The list spans rows 3 to 5, so Modifier sits beside its top and Fermer beside its bottom.
  grid->addWidget(eListe, 3, 0, 3, 1);
  grid->addWidget(modify, 3, 1);
  grid->addWidget(close, 5, 1);
  connect(ignore, &QPushButton::clicked, this, [this] { done(kIgnore); });
  connect(modify, &QPushButton::clicked, this, [this] { done(kModify); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TWordSpell::SetWord(const std::string& word, const std::vector<std::string>& suggestions) {
  einconnu->setText(AnsiToQString(word));
  eListe->clear();
  for (const std::string& s : suggestions) eListe->addItem(AnsiToQString(s));
  // The first suggestion is preselected, so Modifier without a click takes it.
  if (eListe->count() > 0) eListe->setCurrentRow(0);
}

std::string TWordSpell::Choice() const {
  const QListWidgetItem* item = eListe->currentItem();
  // Empty when the list has no current item, that is, when there were no suggestions.
  return item != nullptr ? QStringToAnsi(item->text()) : std::string();
}

void TWordSpell::keyReleaseEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      reject();
      return;
    case Qt::Key_I:
      done(kIgnore);
      return;
    case Qt::Key_M:
      done(kModify);
      return;
    default:
      QDialog::keyReleaseEvent(event);
  }
}

int AskWordSpelling(const std::string& word, const std::vector<std::string>& suggestions, std::string& choice) {
  TWordSpell dialog;
  dialog.SetWord(word, suggestions);
  const int result = dialog.exec();
  if (result == kModify) {
    choice = dialog.Choice();
    // Modifier with nothing chosen counts as ignoring the word.
    return choice.empty() ? 0 : 1;
  }
  // Fermer, Escape or closing the window give the rejected result, which is neither answer, so -1.
  return result == kIgnore ? 0 : -1;
}
