// The visual editor's toolbar (groups of buttons that flow in rows), its
// menus, the formatting and text commands, and the property bar below the
// page with one page of fields per kind of element.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "editor/net/translation_client.h"
#include "editor/visual/design_host.h"
#include "editor/visual/editing_page.h"
#include "editor/visual/element_html.h"
#include "editor/visual/object_html.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/css_routines.h"

namespace {

// Height of one toolbar row; LayoutToolbar steps down by it when groups wrap, and the bar grows by
// it per row.
constexpr int kRowHeight = 28;

// One toolbar button as BuildToolbar declares it; Name is also the key under which the button is
// kept in Buttons.
struct TToolButtonEntry {
  const char* Name;
  const char* Glyph;  // the short text the button shows
  const char* Hint;   // UTF-8
  // Stored on the button as the "Tag" property and read back at click time, either as grasClick's
  // formatting case or as InsertElement's command.
  int Tag;            // the formatting tag or the command number, -1 none
};

QString U(const char* text) { return QString::fromUtf8(text); }

// The pages of the property bar, in order.
const char* const kPageCaptions[] = {"Sélection", "DIV",  "IF",   "TABLE", "LINK",     "LINKWWW",
                                     "ANCRE",     "IMG",  "PARA", "TITLE", "HIGHLIGHT"};

// The colour of a bookmark name that another bookmark of the page uses.
const QColor kTakenName(0xD2, 0x34, 0x1E);

}  // namespace

// Looks a toolbar button up by its object name; an unknown name gives nullptr, so every name used
// below must be one that BuildToolbar created.
QToolButton* TEditeurSemantique::Button(const std::string& name) const {
  const auto it = Buttons.find(name);
  return it == Buttons.end() ? nullptr : it->second;
}

// Builds the toolbar groups, wires each button to its handler, and creates the title, case, link
// and accent menus; must run before LayoutToolbar or any Button() lookup.
void TEditeurSemantique::BuildToolbar() {
  // A listed group goes into Groups and is placed by LayoutToolbar; GImage, Gsens and any other
  // unlisted group is never placed there.
  const auto group = [this](const char* name, bool listed) {
    auto* frame = new QFrame(barre);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    if (listed) Groups.push_back(frame);
    return frame;
  };
  // Adds each entry as a 24-pixel auto-raised button, stores its Tag as a property and registers
  // it in Buttons under its name.
  const auto buttons = [this](QFrame* frame, std::initializer_list<TToolButtonEntry> entries) {
    for (const TToolButtonEntry& entry : entries) {
      auto* button = new QToolButton(frame);
      button->setObjectName(entry.Name);
      button->setText(U(entry.Glyph));
      button->setToolTip(U(entry.Hint));
      button->setAutoRaise(true);
      button->setFixedSize(24, 24);
      button->setProperty("Tag", entry.Tag);
      frame->layout()->addWidget(button);
      Buttons[entry.Name] = button;
    }
  };
  QFrame* GStyle = group("GStyle", true);
  buttons(GStyle, {{"ecss", "S", "Activer le style", -1}, {"edit", "\xE2\x9C\x8E", "Editer le style actuel", -1}});
  css = new QComboBox(GStyle);
  css->setObjectName("css");
  css->setEditable(true);
  css->setToolTip(U("Styles (classes CSS)"));
  css->setMinimumWidth(120);
  GStyle->layout()->addWidget(css);
  QFrame* GTexte = group("GTexte", true);
  buttons(GTexte, {{"gras", "G", "Gras (CTRL+G)", 0},
                   {"Italic", "I", "Italique (CTRL+L)", 1},
                   {"fonte", "F", "Enrichissement texte", 2},
                   {"titre", "T", "Définir un titre (CTRL+1..6)", -1},
                   {"esetcss", "s", "Appliquer le style actif", 6},
                   {"eaa", "Aa", "Mise en majuscule, minuscule, accentuation...", -1},
                   {"eGomme", "\xE2\x8C\xAB", "Effacer l'enrichissement", 7}});
  QFrame* gPara = group("gPara", true);
  buttons(gPara, {{"pleft", "\xE2\x87\xA4", "Paragraphe aligné à gauche", 3},
                  {"pcenter", "\xE2\x86\x94", "Paragraphe centré (Ctrl+Shift gauche+ Entrée)", 4},
                  {"pright", "\xE2\x87\xA5", "Paragraphe aligné à droite (Ctrl+Alt+Entrée)", 5}});
  QFrame* GImage = group("GImage", false);
  buttons(GImage, {{"image", "Img", "Insérer une image", 1},
                   {"rollover", "Ro", "Insérer un bouton composé d'images changeantes en fonction de la souris", 2},
                   {"button", "Bt", "Insérer un bouton rectangulaire", 3}});
  GImage->hide();
  QFrame* GData = group("GData", true);
  buttons(GData, {{"eul", "\xE2\x80\xA2", "Insérer une liste non ordonnée", 19},
                  {"eol", "1.", "Insérer une liste ordonnée", 20},
                  {"eFileList", "L", "Insérer un fichier liste", 21},
                  {"tableau", "#", "Insérer un tableau", -1}});
  // The table is inserted from the etable button of GFormat, so this one stays hidden.
  Button("tableau")->hide();
  QFrame* GLien = group("GLien", true);
  buttons(GLien, {{"elink", "\xE2\x86\x97", "Poser un lien...", 22},
                  {"esignet", "\xE2\x9A\x91", "insérer un signet interne", 23},
                  {"ewwwlink", "@", "Insérer un lien internet (http ou mail)", 24},
                  {"esignetlink", "\xE2\x86\xB3", "insérer un lien vers un signet interne", -1},
                  {"elinklink", "\xE2\x86\xBB", "Insérer un lien vers une rubrique déjà liée", 38}});
  // Enabled by lsignChange only while the bookmark box names a bookmark.
  Button("esignetlink")->setEnabled(false);
  // lsign is not created here; it is moved into the link group so that it wraps with those
  // buttons.
  lsign->setParent(GLien);
  lsign->setMinimumWidth(100);
  lsign->show();
  GLien->layout()->addWidget(lsign);
  QFrame* GFormat = group("GFormat", true);
  buttons(GFormat, {{"division", "Div", "Insertion d'une division, équivalent balise DIV en html", 8},
                    {"taghtml", "<>", "Insérer une section contenant du code html", 7},
                    {"expand", "+", "Insérer une boîte expansible", -1},
                    {"pdfbreak", "P", "Saut de page en pdf", 6},
                    {"pdfokbreak", "P+", "Activer le saut de page automatique en pdf", 5},
                    {"pdfnobreak", "P-", "Désactiver le saut de page automatique en pdf", 4},
                    {"eif", "?", "Définir une section conditionnelle", 9},
                    {"eAlert", "!", "Insertion d'une boîte d'information", -1},
                    {"etable", "\xE2\x96\xA6", "Insérer un tableau", -1}});
  // These buttons are hidden but still connected below, so their commands stay reachable through
  // click().
  for (const char* hidden : {"pdfbreak", "pdfokbreak", "pdfnobreak"}) Button(hidden)->hide();
  QFrame* Gsens = group("Gsens", false);
  buttons(Gsens, {{"addnote", "N", "Insérer une note", 13},
                  {"definition", "D", "Créer une définition pour ce mot", 14},
                  {"key", "K", "Ajouter aux mots clefs de la rubrique", 15}});
  Gsens->hide();
  QFrame* rTrad = group("rTrad", true);
  buttons(rTrad, {{"eTrad", "Tr", "Traduction automatique", -1}});
  rTrad->hide();
  Button("edit")->setEnabled(false);
  // For these, the checked state after the click is what grasClick receives as `down`, deciding
  // between applying and removing a format.
  for (const char* name : {"ecss", "gras", "Italic", "fonte", "esetcss", "pleft", "pcenter", "pright"})
    Button(name)->setCheckable(true);

  // The formatting buttons.
  for (const char* name : {"gras", "Italic", "fonte", "pleft", "pcenter", "pright", "esetcss", "eGomme"}) {
    QToolButton* b = Button(name);
    // The Tag is read when the button is clicked, so gras with Tag 0 runs grasClick(0, …) and
    // toggles bold.
    connect(b, &QToolButton::clicked, this, [this, b] { grasClick(b->property("Tag").toInt(), b->isChecked()); });
  }
  // The insertion buttons run their command.
  for (const char* name : {"image", "rollover", "button", "eul", "eol", "eFileList", "elink", "esignet", "ewwwlink",
                           "elinklink", "division", "taghtml", "pdfbreak", "pdfokbreak", "pdfnobreak", "eif",
                           "addnote", "definition", "key"}) {
    QToolButton* b = Button(name);
    connect(b, &QToolButton::clicked, this, [this, b] {
      const int command = b->property("Tag").toInt();
      std::string argument;
      // Command 24 is the ewwwlink button's tag; while the web-link page (5) of the property bar
      // is showing, its fields are sent along, separated by "\x05", so the insertion reuses the
      // address, class and window the author already typed there; otherwise the argument is empty.
      if (command == 24 && BarreProprietee != nullptr && BarreProprietee->currentIndex() == 5)
        argument = "wmcr:link=" + QStringToAnsi(ewlink->text()) + "\x05" + "class=" +
                   QStringToAnsi(cssw->currentText()) + "\x05" + "win=" + QStringToAnsi(winw->text());
      InsertElement(command, argument);
    });
  }
  // Command 0 with a "script:parameters" argument: the current selection's HTML becomes the
  // content parameter of the expand.spr script.
  connect(Button("expand"), &QToolButton::clicked, this,
          [this] { InsertElement(0, "expand.spr:contenu=" + host_->GetSelectionHtml()); });
  // The information box takes the selection as its text and a second parameter after "\x05" that
  // fixes its type to info.
  connect(Button("eAlert"), &QToolButton::clicked, this,
          [this] { InsertElement(0, "highlight-info.spr:texte=" + host_->GetSelectionHtml() + "\x05type=info"); });
  connect(Button("etable"), &QToolButton::clicked, this, [this] { InsertElement(18); });
  connect(Button("esignetlink"), &QToolButton::clicked, this, [this] { esignetlinkClick(); });
  connect(Button("eTrad"), &QToolButton::clicked, this, [this] { eTradClick(); });
  connect(Button("ecss"), &QToolButton::clicked, this, [this] { ecssClick(); });
  connect(Button("edit"), &QToolButton::clicked, this, [this] { editClick(); });
  connect(css, &QComboBox::currentTextChanged, this, [this] { cssChange(); });
  connect(lsign, &QComboBox::currentTextChanged, this, [this] { lsignChange(); });

  // Heading menu: item n runs InsertElement(17, "n"), so "Titre 3" passes the level text "3".
  popupTitre = new QMenu(this);
  popupTitre->setObjectName("popupTitre");
  for (int n = 1; n <= 6; ++n) {
    QAction* item = popupTitre->addAction(QStringLiteral("Titre %1").arg(n));
    item->setData(n);
    connect(item, &QAction::triggered, this, [this, n] { InsertElement(17, std::to_string(n)); });
  }
  connect(Button("titre"), &QToolButton::clicked, this, [this] { popupTitre->popup(QCursor::pos()); });

  // Case menu: upper and lower case rewrite the selection's HTML; the third item opens the accent
  // menu that matches the selection.
  pLettre = new QMenu(this);
  pLettre->setObjectName("pLettre");
  connect(pLettre->addAction(QStringLiteral("Majuscule")), &QAction::triggered, this,
          [this] { ChangeSelectionCase(true); });
  connect(pLettre->addAction(QStringLiteral("Minuscule")), &QAction::triggered, this,
          [this] { ChangeSelectionCase(false); });
  connect(pLettre->addAction(U("Accentuer première lettre")), &QAction::triggered, this, [this] { ShowAccentMenu(); });
  connect(Button("eaa"), &QToolButton::clicked, this, [this] { pLettre->popup(QCursor::pos()); });

  PopupLink = new QMenu(this);
  PopupLink->setObjectName("PopupLink");
  const std::pair<const char*, const char*> links[] = {{"Lien vers une rubrique", "elink"},
                                                       {"Lien vers une rubrique déjà liée", "elinklink"},
                                                       {"Lien internet (http ou mail)", "ewwwlink"},
                                                       {"Insérer un signet interne (CTRL+S)", "esignet"}};
  // Each link menu item clicks the matching toolbar button, so the menu and the buttons share one
  // handler and one command number.
  for (const auto& [caption, name] : links) {
    QToolButton* b = Button(name);
    connect(PopupLink->addAction(U(caption)), &QAction::triggered, b, &QToolButton::click);
  }
  // The elink button's events also pass through this object's eventFilter.
  Button("elink")->installEventFilter(this);

  // The accent menus: the capitals, then the small letters in a second column.
  const std::pair<char, const char*> accents[] = {
      {'a', "\xC0\xC1\xC2\xC3\xC4\xC5\xC6|\xE0\xE1\xE2\xE3\xE4\xE5\xE6"},
      {'e', "\xC8\xC9\xCA|\xE8\xE9\xEA"},
      {'i', "\xCC\xCD\xCE\xCF|\xEC\xED\xEE\xEF"},
      {'n', "\xD1\xF1"},
      {'o', "\xD2\xD3\xD4\xD5\xD6|\xF2\xF3\xF4\xF5\xF6"},
      {'u', "\xD9\xDA\xDB\xDC|\xF9\xFA\xFB\xFC"},
      {'y', "\xDD\xFD\xFF"}};
  // One menu per base letter, keyed in AccentMenus by that letter; ShowAccentMenu picks one by the
  // key that AccentMenuFor returns.
  for (const auto& [key, letters] : accents) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Popup_%1").arg(QChar(key)));
    // Each byte of the string is one menu entry; a '|' marks where the second column begins, and
    // strings without '|' give a single column.
    for (const char* c = letters; *c != 0; ++c) {
      if (*c == '|') {
        menu->addSeparator()->setProperty("ColumnBreak", true);
        continue;
      }
      // The byte is captured by value so each action replaces the first letter with its own
      // character.
      const char letter = *c;
      connect(menu->addAction(AnsiToQString(std::string(1, letter))), &QAction::triggered, this,
              [this, letter] { ReplaceFirstLetter(letter); });
    }
    AccentMenus[key] = menu;
  }
  barre->show();
}

// Flows the visible listed groups left to right and starts a new row when the next one would reach
// the bar's width. Example: width 300 and groups 120, 150 and 100 wide give rows at y 0 (x 0 and
// 120) and y 28 (x 0), so the bar is 56 high.
void TEditeurSemantique::LayoutToolbar() {
  int x = 0, y = 0;
  const int width = barre->width();
  for (QFrame* group : Groups) {
    if (group->isHidden()) continue;
    group->adjustSize();
    const int w = group->sizeHint().width();
    // The x > 0 test keeps a group wider than the whole bar on the current row instead of opening
    // an empty row before it.
    if (x > 0 && x + w >= width) {
      x = 0;
      y += kRowHeight;
    }
    group->setGeometry(x, y, w, kRowHeight);
    x += w;
  }
  barre->setFixedHeight(y + kRowHeight);
}

// Any resize of the editor reflows the toolbar, so the number of rows follows the width.
void TEditeurSemantique::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutToolbar();
}

void TEditeurSemantique::SetActive(bool active) {
  if (active) FormActivate();
  else FormDeactivate();
}

// ---------------------------------------------------------------- formatting

void TEditeurSemantique::grasClick(int n, bool down) {
  // ClassifyElement runs first so that Caret() and the tests below see the element under the caret
  // as it is now.
  ClassifyElement();
  const TCaretContext caret = Caret();
  // Erasing (n 7) is allowed even where formatting is not; nothing at all is done inside an
  // element of kind 18, the kind the etable button inserts.
  if ((!CanApplyFormat(caret) && n != 7) || IsInElement(18)) return;
  // Alignments 3 to 5 need a caret where a paragraph can be formatted.
  if (n >= 3 && n <= 5 && !CanFormatParagraph(caret)) return;
  // The style is applied only while the ecss button is down; otherwise the marker and classes are
  // built with an empty style.
  const std::string style = StyleButtonDown ? Trim(StyleText) : std::string();
  // Quoted, so that a style of two classes stays one attribute.
  const std::string marker = "vr=\"" + EscapeHtmlAttribute(AlignedParagraphMarker(style)) + "\"";
  const std::string selection = host_->GetSelectionHtml();
  // True when the button was released with no selection: the cases then remove the format at the
  // caret instead of applying one.
  const bool nothing = selection.empty() && !down;
  switch (n) {
    case 0: host_->ToggleBold(); break;
    case 1: host_->ToggleItalic(); break;
    case 2:
      if (nothing) {
        host_->UnwrapCurrentElement();
      } else {
        // An empty class means the font dialog was cancelled; returning here also skips the
        // toolbar refresh.
        const std::string cls = ChooseFontAsCss();
        if (cls.empty()) return;
        host_->WrapSelectionWithClass("span", cls, std::string());
      }
      break;
    case 3:
    case 4:
    case 5:
      if (down) {
        host_->WrapSelection("p", marker, EscapeHtmlAttribute(AlignedParagraphClass(n, style)), std::string());
      } else {
        // Releasing an alignment unwraps the enclosing paragraph with that alignment's class: none
        // for 3, p-center for 4, p-right for 5.
        host_->UnwrapAncestor("p", n == 3 ? std::string() : n == 4 ? "p-center" : "p-right");
      }
      break;
    case 6:
      if (nothing) host_->UnwrapAncestor("span", std::string());
      else if (!style.empty()) host_->WrapSelectionWithClass("span", EscapeHtmlAttribute(style), std::string());
      break;
    case 7: RemoveElement(); break;
    default: return;
  }
  // The cached current element is dropped so that UpdateToolbar reads the new structure and sets
  // the buttons' checked states from it.
  host_->ClearCurrentElement();
  UpdateToolbar();
}

// Nothing happens without a selection; otherwise the selection is replaced by its HTML with its
// case changed.
void TEditeurSemantique::ChangeSelectionCase(bool upper) {
  const std::string html = host_->GetSelectionHtml();
  if (html.empty()) return;
  host_->InsertHtml(ChangeCaseHtml(html, upper));
}

void TEditeurSemantique::ShowAccentMenu() {
  // AccentMenuFor returns 0 when the selection has no matching base letter, and then no menu
  // opens.
  const char key = AccentMenuFor(host_->GetSelectedText());
  const auto it = AccentMenus.find(key);
  if (key == 0 || it == AccentMenus.end()) return;
  it->second->popup(QCursor::pos());
}

void TEditeurSemantique::ReplaceFirstLetter(char letter) {
  const std::string html = host_->GetSelectionHtml();
  if (html.empty()) return;
  host_->InsertHtml(ReplaceFirstLetterHtml(html, letter));
}

// ---------------------------------------------------------------- styles, bookmarks, translation

void TEditeurSemantique::cssChange() {
  // Choosing or typing a non-blank style turns the style button on and allows editing the rule;
  // clearing the box turns it off. ecssClick then copies the new state into StyleButtonDown and
  // StyleText.
  const bool any = !Trim(QStringToAnsi(css->currentText())).empty();
  Button("edit")->setEnabled(any);
  Button("ecss")->setChecked(any);
  ecssClick();
}

void TEditeurSemantique::ecssClick() {
  StyleButtonDown = Button("ecss")->isChecked();
  StyleText = QStringToAnsi(css->currentText());
  if (QLineEdit* edit = css->lineEdit()) edit->deselect();
  UpdateToolbar();
}

void TEditeurSemantique::editClick() {
  std::string style = Trim(QStringToAnsi(css->currentText()));
  // Only the first class is edited: "note big" opens the rule ".note".
  style = style.substr(0, style.find(' '));
  // When the rule is not edited, the project style sheet is not reloaded.
  if (style.empty() || !EditCssRule("." + style)) return;
  StyleSheetStale = true;
  LoadProjectCss();
}

void TEditeurSemantique::lsignChange() {
  const std::string name = QStringToAnsi(lsign->currentText());
  Button("esignetlink")->setEnabled(!name.empty());
  // Choosing a bookmark scrolls the page to it, so the author can see where a link would point.
  if (!name.empty()) host_->ScrollToAnchor(name);
}

void TEditeurSemantique::esignetlinkClick() {
  TkaskVrProject* project = VrProject();
  // With no project the topic id is "-1". With topic id 12 and bookmark "intro" the argument
  // becomes "mcr:macro=@12>intro".
  const std::string id = project != nullptr ? project->GetTopicId(project->CurrentTopic) : std::string("-1");
  InsertElement(22, "mcr:macro=@" + id + ">" + QStringToAnsi(lsign->currentText()));
}

void TEditeurSemantique::eTradClick() {
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Only the first two letters of each language code are sent, so "fr-FR" becomes "fr".
  const std::string from = project->GetFirstLanguage().substr(0, 2);
  const std::string to = project->GetCurrentLanguage().substr(0, 2);
  const std::string result = TranslateText(from, to, host_->GetSelectionHtml(), "html");
  // An empty result leaves the selection as it was; the button is disabled in either case.
  if (!result.empty()) host_->InsertHtml(result);
  Button("eTrad")->setEnabled(false);
  QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- the property bar

void TEditeurSemantique::BuildPropertyBar() {
  auto* row = new QHBoxLayout(barre_bottom);
  row->setContentsMargins(2, 2, 2, 2);
  img_prop = new QLabel(barre_bottom);
  img_prop->setObjectName("img_prop");
  img_prop->setFixedWidth(28);
  row->addWidget(img_prop);
  BarreProprietee = new QStackedWidget(barre_bottom);
  BarreProprietee->setObjectName("BarreProprietee");
  // A page with many fields is cut at the editor's width rather than widen it.
  BarreProprietee->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(BarreProprietee, 1);
  auto* Panel6 = new QFrame(barre_bottom);
  Panel6->setObjectName("Panel6");
  auto* panelRow = new QHBoxLayout(Panel6);
  panelRow->setContentsMargins(0, 0, 0, 0);
  Valider = new QPushButton(QStringLiteral("Valider"), Panel6);
  Valider->setObjectName("Valider");
  Valider->setToolTip(U("Valider les modifications sur l'élément"));
  aide_element = new QToolButton(Panel6);
  aide_element->setObjectName("aide_element");
  aide_element->setText(QStringLiteral("?"));
  panelRow->addWidget(Valider);
  panelRow->addWidget(aide_element);
  row->addWidget(Panel6);
  pnTrash = new QFrame(barre_bottom);
  pnTrash->setObjectName("pnTrash");
  auto* trashRow = new QHBoxLayout(pnTrash);
  trashRow->setContentsMargins(0, 0, 0, 0);
  Edelete = new QPushButton(QStringLiteral("X"), pnTrash);
  Edelete->setObjectName("Edelete");
  Edelete->setToolTip(U("Supprimer l'élément"));
  trashRow->addWidget(Edelete);
  row->addWidget(pnTrash);

  QWidget* page = nullptr;
  QVBoxLayout* rows = nullptr;
  QHBoxLayout* fields = nullptr;
  // The pages of 66 pixels hold two rows of fields.
  const auto nextRow = [&] {
    fields = new QHBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(fields);
  };
  // Must be called with 0, 1, 2 … in order, since the page's position in the stack is its index;
  // page 0 is left without fields.
  const auto newPage = [&](int index) {
    page = new QWidget(BarreProprietee);
    page->setObjectName(U(kPageCaptions[index]));
    rows = new QVBoxLayout(page);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    BarreProprietee->addWidget(page);
    nextRow();
  };
  const auto label = [&](const char* caption) { fields->addWidget(new QLabel(U(caption), page)); };
  // Pressing Enter in any text field applies the whole page, as Valider does.
  const auto edit = [&](const char* name, const char* caption) {
    if (caption != nullptr) label(caption);
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    fields->addWidget(e);
    connect(e, &QLineEdit::returnPressed, this, [this] { ApplyElementProperties(); });
    return e;
  };
  const auto combo = [&](const char* name, const char* caption, bool editable) {
    if (caption != nullptr) label(caption);
    auto* c = new QComboBox(page);
    c->setObjectName(name);
    c->setEditable(editable);
    c->setMinimumWidth(90);
    fields->addWidget(c);
    return c;
  };
  const auto check = [&](const char* name, const char* caption) {
    auto* c = new QCheckBox(U(caption), page);
    c->setObjectName(name);
    fields->addWidget(c);
    return c;
  };
  const auto tool = [&](const char* name, const char* glyph, const char* hint) {
    auto* b = new QToolButton(page);
    b->setObjectName(name);
    b->setText(U(glyph));
    b->setToolTip(U(hint));
    fields->addWidget(b);
    return b;
  };
  newPage(0);
  newPage(1);
  div_id = edit("div_id", "Identifiant (id)");
  div_class = combo("div_class", "Style (class)", true);
  newPage(2);
  if_condi = edit("if_condi", "Condition");
  newPage(3);
  cssTable = combo("cssTable", "Style: ", true);
  cssTable->setToolTip(U("Style appliqué à la table entière"));
  cssRow = combo("cssRow", "Ligne:", true);
  addRow = tool("addRow", "+", "Ajouter une ligne (CTRL+R)");
  delRow = tool("delRow", "-", "Supprimer une ligne");
  cssCo = combo("cssCo", "Colonne:", true);
  addcol = tool("addcol", "+", "Ajouter une colonne (CTRL+O)");
  delcol = tool("delcol", "-", "Supprimer une colonne");
  // The width field starts at "0", the value ShowElementProperties also shows for a cell with no
  // width.
  large = edit("large", "Lar : ");
  large->setText(QStringLiteral("0"));
  large->setMaximumWidth(50);
  large->installEventFilter(this);
  nextRow();
  cssCol = combo("cssCol", "Cellule:", true);
  tabtitre = edit("tabtitre", "Titre:");
  tabresume = edit("tabresume", "Résumé:");
  tabbordure = check("tabbordure", "Bordure");
  tabhead = check("tabhead", "En-tête");
  tabhead->setToolTip(U("La première ligne sert d'en-tête"));
  // The "Tag" property of each table style box is a change flag: any text change sets it to 1, and
  // ApplyElementProperties only writes boxes flagged 1.
  for (QComboBox* box : {cssTable, cssRow, cssCol, cssCo}) {
    box->setProperty("Tag", 0);
    connect(box, &QComboBox::currentTextChanged, box, [box] { box->setProperty("Tag", 1); });
    connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] { ApplyElementProperties(); });
  }
  connect(addRow, &QToolButton::clicked, this, [this] { AddTableRow(); });
  connect(delRow, &QToolButton::clicked, this, [this] { DeleteTableRow(); });
  connect(addcol, &QToolButton::clicked, this, [this] { AddTableColumn(); });
  connect(delcol, &QToolButton::clicked, this, [this] { DeleteTableColumn(); });
  connect(tabbordure, &QCheckBox::clicked, this, [this] { tabbordureClick(); });
  connect(tabhead, &QCheckBox::clicked, this, [this] { tabheadClick(); });
  // The width is applied on Enter, and by the arrow keys (the event filter).
  disconnect(large, &QLineEdit::returnPressed, this, nullptr);
  connect(large, &QLineEdit::returnPressed, this, [this] {
    SetColumnWidth(QStringToAnsi(large->text()));
    // Keeping the field marked as modified makes a later apply of the page write the width again.
    large->setModified(true);
  });
  newPage(4);
  elinktopic = edit("elinktopic", "Lien ver la rubrique : ");
  gotolink = tool("gotolink", "\xE2\x86\x92", "Aller à la rubrique pointée par le lien");
  csslink = combo("csslink", "Style (class)", true);
  interne = combo("interne", nullptr, true);
  nextRow();
  linkwin = edit("linkwin", "Titre fenêtre : ");
  linknewwin = check("linknewwin", "Ouvrir dans une nouvelle fenêtre");
  connect(gotolink, &QToolButton::clicked, this, [this] { gotolinkClick(); });
  newPage(5);
  Label_link = new QLabel(page);
  Label_link->setObjectName("Label_link");
  fields->addWidget(Label_link);
  ewlink = edit("ewlink", nullptr);
  cssw = combo("cssw", "Style (class)", true);
  winw = edit("winw", "Ouvrir dans la  fenêtre : ");
  newPage(6);
  signet = edit("signet", "Nom du signet : ");
  connect(signet, &QLineEdit::textChanged, this, [this] { signetChange(); });
  newPage(7);
  img_alt = edit("img_alt", "Description courte");
  label("Description longue");
  img_long = new QPlainTextEdit(page);
  img_long->setObjectName("img_long");
  img_long->setMaximumHeight(56);
  fields->addWidget(img_long);
  img_pos = combo("img_pos", "Position", false);
  img_pos->addItems({QStringLiteral("Texte"), QStringLiteral("Droite"), QStringLiteral("Gauche")});
  nextRow();
  img_css = combo("img_css", "Style css", true);
  img_lien = edit("img_lien", "Lien");
  img_aligne = combo("img_aligne", "Align", false);
  for (const char* a : {"top", "middle", "bottom", "left", "right", "textop", "absmiddle", "baseline", "absbottom"})
    img_aligne->addItem(QLatin1String(a));
  ismap = edit("ismap", "Ismap");
  name_img = new QLabel(page);
  name_img->setObjectName("name_img");
  fields->addWidget(name_img);
  EModifImg = new QPushButton(QStringLiteral("Changer image"), page);
  EModifImg->setObjectName("EModifImg");
  fields->addWidget(EModifImg);
  img_trad = new QPushButton(QStringLiteral("Traduction automatique"), page);
  img_trad->setObjectName("img_trad");
  fields->addWidget(img_trad);
  newPage(8);
  csspara = combo("csspara", "Style (class)", true);
  newPage(9);
  title_css = combo("title_css", "Style (class)", true);
  title_niveau = combo("title_niveau", "Niveau", false);
  for (int n = 1; n <= 6; ++n) title_niveau->addItem(QString::number(n));
  title_signet = check("title_signet", "Définir un signet pour pouvoir faire un lien direct vers cet endroit");
  // A new heading level is applied as soon as it is picked, without waiting for Valider.
  connect(title_niveau, &QComboBox::activated, this, [this] { ApplyElementProperties(); });
  newPage(10);
  high_type = combo("high_type", "Type", false);
  for (const char* t : {"note", "astuce", "alerte", "avertissement", "info", "valide", "beta"})
    high_type->addItem(QLatin1String(t));
  high_num = check("high_num", "Afficher la numérotation");
  // A stretch at the end of every row keeps the fields packed to the left.
  for (int i = 0; i < BarreProprietee->count(); ++i)
    if (QLayout* l = BarreProprietee->widget(i)->layout())
      for (int r = 0; r < l->count(); ++r)
        if (auto* row = qobject_cast<QHBoxLayout*>(l->itemAt(r)->layout())) row->addStretch(1);

  connect(Valider, &QPushButton::clicked, this, [this] { ApplyElementProperties(); });
  connect(Edelete, &QPushButton::clicked, this, [this] { EdeleteClick(); });
  connect(BarreProprietee, &QStackedWidget::currentChanged, this, [this] { BarreProprieteePageChanged(); });
  // setCurrentIndex does not signal when the index is already 0, so the page state is set up by a
  // direct call.
  BarreProprietee->setCurrentIndex(0);
  BarreProprieteePageChanged();
}

// Sizes the bar for the page, shows the help button on pages 1, 2, 3 and 7, loads the page's
// fields, and shows the glyph of the toolbar button that makes this kind of element.
void TEditeurSemantique::BarreProprieteePageChanged() {
  const int page = BarreProprietee->currentIndex();
  pnTrash->hide();
  // Pages with one row of fields get 33 pixels; the table, link, web-link and image pages, and the
  // empty page 0, get 66 for two rows.
  barre_bottom->setFixedHeight((page == 1 || page == 2 || page == 6 || page == 8 || page == 9 || page == 10) ? 33
                                                                                                              : 66);
  // currentIndex is -1 on an empty stack, and the guard keeps that from indexing the captions.
  aide_element->setToolTip(U(kPageCaptions[page < 0 ? 0 : page]));
  aide_element->setVisible(page == 1 || page == 2 || page == 3 || page == 7);
  ShowElementProperties();
  static const char* const glyphs[] = {nullptr, "division", "eif", "tableau", "elink", "ewwwlink",
                                       "esignet", "image", nullptr, "titre", "eAlert"};
  if (page <= 0) {
    img_prop->hide();
    return;
  }
  const char* name = page < 11 ? glyphs[page] : nullptr;
  // A paragraph takes the glyph of whichever alignment button is checked, falling back to pright
  // when neither pleft nor pcenter is.
  if (page == 8)
    name = Button("pleft")->isChecked() ? "pleft" : Button("pcenter")->isChecked() ? "pcenter" : "pright";
  // The delete button is only shown on the link page; EdeleteClick also refuses on any other page.
  if (page == 4) pnTrash->show();
  if (QToolButton* b = name != nullptr ? Button(name) : nullptr) {
    img_prop->setText(b->text());
    img_prop->setToolTip(b->toolTip());
  }
  img_prop->show();
}

// Picks the element whose properties the bar shows, from the chain of elements at the caret: the
// first DIV, A, IMG, P, PRE or heading (any tag starting with H except HTML); while only showing,
// a TD also counts. With no match it falls back to the start of the chain; an empty chain gives 0.
int TEditeurSemantique::PropertyElement(bool applying) const {
  const std::vector<TElementInfo>& chain = host_->Snapshot().Current;
  if (chain.empty()) return 0;
  const std::string marker = DecodeMarkupArgument(chain.front().Marker);
  std::size_t from = 0;
  // A condition or else marker at the start of the chain is skipped, so the element it is on is
  // looked at from the next entry.
  if ((marker == "else" || marker == "condi") && chain.size() > 1) from = 1;
  for (std::size_t i = from; i < chain.size(); ++i) {
    const std::string& tag = chain[i].Tag;
    if (tag == "DIV" || tag == "A" || tag == "IMG" || tag == "P" || tag == "PRE" || (!applying && tag == "TD") ||
        (!tag.empty() && tag[0] == 'H' && tag != "HTML"))
      return chain[i].Handle;
  }
  return chain[from].Handle;
}

namespace {

// Selects the entry equal to the text; an editable box with no such entry shows the text as typed,
// and a fixed list keeps its current choice.
void SetComboText(QComboBox* box, const std::string& text) {
  const QString value = AnsiToQString(text);
  const int at = box->findText(value);
  if (at >= 0) box->setCurrentIndex(at);
  else if (box->isEditable()) box->setEditText(value);
}

std::string Text(const QLineEdit* e) { return QStringToAnsi(e->text()); }
std::string Text(const QComboBox* c) { return QStringToAnsi(c->currentText()); }

}  // namespace

// Fills the current page's fields from the element's "vr" marker, or for some pages from its
// attributes or table cell info; nothing is loaded when no element is found.
void TEditeurSemantique::ShowElementProperties() {
  if (BarreProprietee == nullptr) return;
  const int element = PropertyElement(false);
  if (element == 0) return;
  const std::string marker = host_->GetElementAttribute(element, "vr");
  const auto param = [&marker](const char* name) { return GetMarkerParam(marker, name); };
  // The style boxes offer the toolbar's styles.
  QStringList styles;
  for (int i = 0; i < css->count(); ++i) styles << css->itemText(i);
  // Refills a style box with the toolbar's styles while keeping its text; signals are blocked so
  // refilling does not raise the table boxes' change flag.
  const auto offer = [&styles](QComboBox* box) {
    const QString text = box->currentText();
    box->blockSignals(true);
    box->clear();
    box->addItems(styles);
    box->setEditText(text);
    box->blockSignals(false);
  };
  // A copy: every call to the page replaces the snapshot it came from.
  std::optional<TElementInfo> info;
  for (const TElementInfo& e : host_->Snapshot().Current)
    if (e.Handle == element) info = e;
  switch (BarreProprietee->currentIndex()) {
    case 1:
      offer(div_class);
      // A PRE keeps id and class as real attributes, not in its marker, which is why
      // ApplyElementProperties writes them back directly for PRE.
      div_id->setText(AnsiToQString(info.has_value() && info->Tag == "PRE" ? info->Id : param("id")));
      SetComboText(div_class, info.has_value() && info->Tag == "PRE" ? info->Class : param("class"));
      break;
    case 2: if_condi->setText(AnsiToQString(param("condi"))); break;
    case 3:
      for (QComboBox* box : {cssTable, cssRow, cssCol, cssCo}) {
        offer(box);
        box->setProperty("Tag", 0);
      }
      {
        const TCellInfo& cell = host_->Snapshot().Cell;
        cssTable->setEditText(AnsiToQString(cell.TableClass));
        cssRow->setEditText(AnsiToQString(cell.RowClass));
        cssCol->setEditText(AnsiToQString(cell.CellClass));
        large->setText(cell.Width.empty() ? QStringLiteral("0") : AnsiToQString(cell.Width));
        const std::string tableMarker = DecodeMarkupArgument(cell.TableMarker);
        tabresume->setText(AnsiToQString(DecodeMarkupArgument(GetMarkerParam(tableMarker, "resume"))));
        tabtitre->setText(AnsiToQString(cell.Caption));
        tabhead->setChecked(GetMarkerParam(tableMarker, "head") == "1");
        // Cleared again after the texts were set, so that values just loaded do not count as
        // changes the author made.
        for (QComboBox* box : {cssTable, cssRow, cssCol, cssCo}) box->setProperty("Tag", 0);
        for (QLineEdit* e : {tabtitre, tabresume, large}) e->setModified(false);
      }
      break;
    case 4: {
      offer(csslink);
      const std::string macro = DecodeMarkupArgument(param("macro"));
      elinktopic->setText(AnsiToQString(macro));
      // A macro "@12>intro" puts "intro" in the bookmark box; with no '>' the box is emptied.
      if (!macro.empty() && macro[0] == '@') {
        const std::size_t gt = macro.find('>');
        interne->setEditText(gt == std::string::npos ? QString() : AnsiToQString(macro.substr(gt + 1)));
      }
      SetComboText(csslink, param("class"));
      linkwin->setText(AnsiToQString(param("win")));
      linknewwin->setChecked(param("newwin") == "1");
      break;
    }
    case 5: {
      offer(cssw);
      const std::string link = DecodeMarkupArgument(param("link"));
      ewlink->setText(AnsiToQString(link));
      SetComboText(cssw, param("class"));
      winw->setText(AnsiToQString(param("win")));
      // The test is case-sensitive: only a link containing "Mailto" is labelled as an email link.
      Label_link->setText(link.find("Mailto") != std::string::npos ? QStringLiteral("Lien email")
                                                                    : QStringLiteral("Lien internet"));
      break;
    }
    case 6: signet->setText(AnsiToQString(host_->GetElementAttribute(element, "NAME"))); break;
    case 7:
      offer(img_css);
      SetComboText(img_css, param("class"));
      img_alt->setText(AnsiToQString(param("alt")));
      SetComboText(img_pos, param("pos"));
      SetComboText(img_aligne, param("align"));
      ismap->setText(AnsiToQString(param("ismap")));
      img_lien->setText(AnsiToQString(DecodeMarkupArgument(param("macro"))));
      name_img->setText(AnsiToQString(param("src")));
      name_img->setToolTip(name_img->text());
      break;
    case 8:
      offer(csspara);
      SetComboText(csspara, param("class"));
      break;
    case 9:
      offer(title_css);
      SetComboText(title_css, param("Css"));
      // A heading without its marker has the level of its tag.
      SetComboText(title_niveau, !param("Niveau").empty() ? param("Niveau")
                                 : info.has_value() && info->Tag.size() == 2 ? info->Tag.substr(1)
                                                                              : std::string("1"));
      title_signet->setChecked(SameText(param("Signet"), "true"));
      break;
    case 10:
      SetComboText(high_type, param("Type"));
      high_num->setChecked(SameText(param("showNum"), "true"));
      break;
    default: break;
  }
}

// Writes the current page's fields back into the page. The table page sets attributes on the
// enclosing TABLE, TR and TD; the other pages rewrite the element's "vr" marker, and the heading
// and information-box pages rebuild the element's markup.
void TEditeurSemantique::ApplyElementProperties() {
  if (BarreProprietee == nullptr || host_->CurrentElement() == 0) return;
  const int page = BarreProprietee->currentIndex();
  if (page == 3) {
    const int table = host_->FindAncestor("TABLE", std::string());
    // The summary is only written when the author edited it; a table without a marker gets a new
    // "table:" one, and "&" is escaped as "&amp;".
    if (table != 0 && tabresume->isModified()) {
      const std::string marker = host_->GetElementAttribute(table, "vr");
      host_->SetElementAttribute(table, "vr",
                                 SetMarkerParam(marker.empty() ? "table:" : marker, "resume",
                                                ReplaceAll(Text(tabresume), "&", "&amp;")));
    }
    if (large->isModified()) SetColumnWidth(Text(large));
    if (cssCo->property("Tag").toInt() == 1) SetColumnClass(Text(cssCo));
    // Each flagged style box sets the class of the nearest enclosing element of its tag; unflagged
    // boxes leave classes untouched.
    const std::pair<QComboBox*, const char*> classes[] = {{cssCol, "TD"}, {cssRow, "TR"}, {cssTable, "TABLE"}};
    for (const auto& [box, tag] : classes) {
      if (box->property("Tag").toInt() != 1) continue;
      const int target = host_->FindAncestor(tag, std::string());
      if (target != 0) host_->SetElementAttribute(target, "class", Text(box));
    }
    for (QComboBox* box : {cssTable, cssRow, cssCol, cssCo}) box->setProperty("Tag", 0);
    for (QLineEdit* e : {tabtitre, tabresume, large}) e->setModified(false);
    return;
  }
  int element = PropertyElement(true);
  if (element == 0) return;
  std::string marker = host_->GetElementAttribute(element, "vr");
  // A copy: every call to the page replaces the snapshot it came from.
  std::optional<TElementInfo> info;
  for (const TElementInfo& e : host_->Snapshot().Current)
    if (e.Handle == element) info = e;
  const std::string tag = info.has_value() ? info->Tag : std::string();
  // An element without a marker gets one named after its tag, so a plain <p> starts from "p:".
  if (marker.empty()) marker = LowerCase(tag) + ":";
  const std::string kind = marker.substr(0, marker.find(':'));
  // The document's html and body are never given a marker.
  if (SameText(kind, "HTML") || SameText(kind, "BODY")) return;
  const auto set = [&marker](const char* name, const std::string& value) {
    marker = SetMarkerParam(marker, name, value);
  };
  bool written = true;
  switch (page) {
    case 1:
      set("id", Text(div_id));
      set("class", Text(div_class));
      break;
    case 2: set("condi", Text(if_condi)); break;
    case 4: {
      set("class", Text(csslink));
      set("win", Text(linkwin));
      set("newwin", linknewwin->isChecked() ? "1" : "0");
      // The part before '>' is kept and the bookmark box supplies the rest: "@12>intro" with
      // "sec2" typed gives "@12>sec2", and an empty box gives "@12".
      std::string macro = DecodeMarkupArgument(GetMarkerParam(marker, "macro"));
      macro = macro.substr(0, macro.find('>'));
      if (!Text(interne).empty()) macro += ">" + Text(interne);
      set("macro", EncodeMarkupArgument(macro));
      break;
    }
    case 5:
      set("class", Text(cssw));
      set("win", Text(winw));
      set("link", Text(ewlink));
      break;
    case 6: {
      // Names are written as inserted bookmarks are: blanks become "_".
      const std::string name = ReplaceAll(Trim(Text(signet)), " ", "_");
      // Emptying the bookmark name removes the bookmark, and nothing is written back to the
      // removed element.
      if (name.empty()) {
        host_->RemoveElement(element);
        written = false;
      } else if (lsign->findText(AnsiToQString(name)) < 0) {
        host_->SetElementAttribute(element, "NAME", name);
      }
      BookmarkListStale = true;
      break;
    }
    case 7:
      set("class", Text(img_css));
      set("alt", Text(img_alt));
      set("pos", Text(img_pos));
      set("align", Text(img_aligne));
      set("ismap", Text(ismap));
      set("macro", Text(img_lien));
      break;
    case 8:
      set("class", Text(csspara));
      if (info.has_value()) {
        // The first class word is kept and the chosen style replaces the rest: class "p-center
        // old" with style "note" becomes "p-center note".
        const std::string first = info->Class.substr(0, info->Class.find(' '));
        host_->SetElementAttribute(element, "class", Trim(first + " " + Text(csspara)));
      }
      break;
    case 9: {
      const std::string level = Text(title_niveau);
      std::string title = host_->GetCurrentElementHtml();
      // The heading is the property element, but the caret may be on an element inside it; the
      // element is made current so the HTML read is the whole heading's.
      if (info.has_value() && info->Handle != host_->CurrentElement()) {
        // The caret stands in an element inside the heading: the whole heading is rewritten.
        host_->SetCurrentElement(element);
        title = host_->GetCurrentElementHtml();
      }
      title = ReplaceAll(ReplaceAll(title, "\r", ""), "\n", "");
      set("Css", Text(title_css));
      set("Niveau", level);
      set("Titre", title);
      // The anchor name is derived from the title and upper-cased, so it can be compared with the
      // entries of the bookmark list.
      const std::string anchor = AnsiUpperCase(MakeAnchorName(title));
      set("Signet", title_signet->isChecked() ? "true" : "false");
      const std::string cls = Text(title_css);
      // The heading is replaced as a whole, so a new level changes the tag itself, for example
      // <h2> to <h4>.
      host_->SetOuterHtml(element, "<h" + level + " vr=\"" + EscapeHtmlAttribute(marker) + "\" class=\"" +
                                       EscapeHtmlAttribute(cls) + "\">" + title + "</h" + level + ">");
      // The bookmark list gains the heading's anchor when the bookmark box is ticked and loses it
      // when unticked, without waiting for a reload.
      const int at = lsign->findText(AnsiToQString(anchor));
      if (title_signet->isChecked() && at < 0) lsign->addItem(AnsiToQString(anchor));
      if (!title_signet->isChecked() && at >= 0) lsign->removeItem(at);
      // The rebuilt markup already carries the marker, so the attribute write at the end is
      // skipped.
      written = false;
      break;
    }
    case 10: {
      set("type", Text(high_type));
      set("showNum", high_num->isChecked() ? "true" : "false");
      // The end markers are removed from the content, in both spellings, and everything from the
      // second form onwards is cut, so the rebuilt box ends with exactly one end marker.
      std::string text = ReplaceAllNoCase(host_->GetCurrentElementHtml(),
                                          "<SPAN class=vr-end-info contentEditable=false vr=\"info\"></SPAN>", "");
      const std::size_t end = text.find("<span contenteditable=\"false\" class=\"vr-end-info\"");
      if (end != std::string::npos) text.resize(end);
      text = ReplaceAll(ReplaceAll(text, "\r", ""), "\n", "");
      // The enclosing info box is rebuilt when there is one; otherwise the property element itself
      // is replaced.
      const int box = host_->FindAncestor("div", "info-");
      host_->SetOuterHtml(box != 0 ? box : element, "<div class=\"info-" + EscapeHtmlAttribute(Text(high_type)) +
                                                        "\" vr=\"" + EscapeHtmlAttribute(marker) + "\">" + text +
                                                        EndMarkerHtml("info") + "</div>");
      written = false;
      break;
    }
    default: break;
  }
  if (written) {
    host_->SetElementAttribute(element, "vr", marker);
    if (tag == "PRE" && (page == 1)) {
      host_->SetElementAttribute(element, "id", Text(div_id));
      host_->SetElementAttribute(element, "class", Text(div_class));
    }
  }
  host_->ClearCurrentElement();
  UpdateToolbar();
}

// Colours the name field when another bookmark of the page already has the typed name; the
// element's own current name never counts as taken.
void TEditeurSemantique::signetChange() {
  const QString name = signet->text();
  const int current = PropertyElement(false);
  const std::string own = current != 0 ? host_->GetElementAttribute(current, "NAME") : std::string();
  const bool taken = lsign->findText(name) >= 0 && QStringToAnsi(name) != own;
  QPalette palette = signet->palette();
  palette.setColor(QPalette::Base, taken ? kTakenName : QApplication::palette().color(QPalette::Base));
  signet->setPalette(palette);
}

// Ticking sets border to "1" on the enclosing table, unticking sets "0"; outside a table nothing
// happens.
void TEditeurSemantique::tabbordureClick() {
  const int table = host_->FindAncestor("TABLE", std::string());
  if (table != 0) host_->SetElementAttribute(table, "border", tabbordure->isChecked() ? "1" : "0");
}

// The header flag lives in the table's marker as head=1 or head=0; a table without a marker gets a
// new "table:" one.
void TEditeurSemantique::tabheadClick() {
  const int table = host_->FindAncestor("TABLE", std::string());
  if (table == 0) return;
  const std::string marker = host_->GetElementAttribute(table, "vr");
  host_->SetElementAttribute(table, "vr",
                             SetMarkerParam(marker.empty() ? "table:" : marker, "head", tabhead->isChecked() ? "1" : "0"));
}

// Only acts on the link page: the enclosing link is made current and then removed with the
// editor's usual removal.
void TEditeurSemantique::EdeleteClick() {
  if (host_->CurrentElement() == 0 || BarreProprietee->currentIndex() != 4) return;
  const int link = host_->FindAncestor("A", std::string());
  if (link == 0) return;
  host_->SetCurrentElement(link);
  RemoveElement();
}

void TEditeurSemantique::gotolinkClick() {
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return;
  // The bookmark is stored before the topic is selected, so it is already in place when the topic
  // opens.
  project->SetPendingAnchor(Text(interne));
  project->SelectTopic(Text(elinktopic));
}

// Key filter for the column width field; true means the key is swallowed. Up and Down step the
// width and apply it at once; Enter, Backspace, Left, Right and Tab go through; any other key goes
// through only when it types a single digit, so keys with no text, such as Delete or Home, are
// dropped.
bool TEditeurSemantique::WidthKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    // The current text read as a number (0 when it is not one) is stepped up or down by
    // StepColumnWidth, and the result replaces the text.
    large->setText(QString::number(StepColumnWidth(large->text().toInt(), key == Qt::Key_Up)));
    large->setModified(true);
    SetColumnWidth(Text(large));
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace || key == Qt::Key_Left ||
      key == Qt::Key_Right || key == Qt::Key_Tab)
    return false;
  const QString text = event->text();
  return !(text.size() == 1 && text[0].isDigit());  // anything but a digit is dropped
}
