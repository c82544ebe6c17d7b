// The visual editor's state refresh, its document events, its keys and its
// paste. The page sends one snapshot per key release, click and mouse-up;
// the toolbar state is computed from it without asking the page again.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <cctype>
#include <vector>

#include "editor/visual/design_host.h"
#include "editor/visual/editing_page.h"
#include "editor/visual/element_html.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"

namespace {

// The text of RTF: groups of destinations (font and colour tables, pictures,
// "\*" groups) dropped, "\par" and "\line" as line breaks, "\'hh" as the
// byte, "\uN" as "?" when outside the code page's first half.
std::string RtfPlainText(const std::string& rtf) {
  std::string out;
  std::vector<bool> skip{false};
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{') {
      bool dropped = skip.back();
      std::size_t j = i + 1;
      if (j + 1 < rtf.size() && rtf[j] == '\\' && rtf[j + 1] == '*') dropped = true;
      static const char* const kDestinations[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header",
                                                  "footer", "listtable", "listoverridetable", "generator"};
      if (j < rtf.size() && rtf[j] == '\\') {
        std::size_t k = j + 1;
        while (k < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[k]))) ++k;
        const std::string word = rtf.substr(j + 1, k - j - 1);
        for (const char* d : kDestinations)
          if (word == d) dropped = true;
      }
      skip.push_back(dropped);
      continue;
    }
    if (c == '}') {
      if (skip.size() > 1) skip.pop_back();
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= rtf.size()) break;
      const char n = rtf[i + 1];
      if (n == '\\' || n == '{' || n == '}') {
        if (!skip.back()) out += n;
        ++i;
        continue;
      }
      if (n == '\'') {
        if (i + 3 < rtf.size() && !skip.back()) out += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
        i += 3;
        continue;
      }
      std::size_t k = i + 1;
      while (k < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[k]))) ++k;
      const std::string word = rtf.substr(i + 1, k - i - 1);
      std::size_t numberEnd = k;
      if (numberEnd < rtf.size() && rtf[numberEnd] == '-') ++numberEnd;
      while (numberEnd < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[numberEnd]))) ++numberEnd;
      if (numberEnd < rtf.size() && rtf[numberEnd] == ' ') ++numberEnd;
      if (word.empty()) {
        ++i;  // a control symbol
        continue;
      }
      if (!skip.back()) {
        if (word == "par" || word == "line") out += "\r\n";
        else if (word == "tab") out += '\t';
      }
      i = numberEnd - 1;
      continue;
    }
    if (c == '\r' || c == '\n' || skip.back()) continue;
    out += c;
  }
  return out;
}

// The characters that end a typed word.
bool IsWordEnd(unsigned char c) {
  return c == ' ' || c == '"' || c == '\'' || c == ',' || c == '.' || c == ';' || c == 0xA0;
}

}  // namespace

// ---------------------------------------------------------------- state refresh

void TEditeurSemantique::UpdateToolbar() {
  if (BookmarkListStale) {
    RefreshBookmarkList();
    BookmarkListStale = false;
  }
  RememberedNote.clear();
  TToolbarInputs inputs{StyleButtonDown, StyleText, EditingElement};
  const TToolbarState state = ComputeToolbarState(host_->Snapshot(), inputs);
  ContextKind = state.ContextKind;
  ApplyToolbar(state);
}

void TEditeurSemantique::ApplyToolbar(const TToolbarState& state) {
  Toolbar = state;
  StyleText = state.StyleText;
  StyleButtonDown = state.StyleButtonDown;
  // One pass over the widgets; signals are held so that no handler runs
  // on a state that is only being shown.
  const auto show = [this](const char* name, bool enabled, bool down) {
    if (QToolButton* b = Button(name)) {
      const QSignalBlocker hold(b);
      b->setEnabled(enabled);
      if (b->isCheckable()) b->setChecked(down);
    }
  };
  show("gras", state.Bold, state.BoldDown);
  show("Italic", state.Italic, state.ItalicDown);
  show("fonte", state.FontEnabled, state.FontDown);
  show("esetcss", state.SetCssEnabled, state.SetCssDown);
  show("pleft", state.ParagraphGroup, state.LeftDown);
  show("pcenter", state.ParagraphGroup, state.CenterDown);
  show("pright", state.ParagraphGroup, state.RightDown);
  show("eaa", state.Accent, false);
  show("ecss", true, state.StyleButtonDown);
  show("edit", state.EditEnabled, false);
  show("eul", state.BulletList, false);
  show("eol", state.NumberedList, false);
  show("addnote", state.AddNote, false);
  show("definition", state.Definition, false);
  show("key", state.Keyword, false);
  show("titre", state.Heading, false);
  show("eTrad", state.Translate, false);
  const std::pair<const char*, bool> groups[] = {{"GTexte", state.TextGroup}, {"gPara", state.ParagraphGroup},
                                                 {"GImage", state.ImageGroup}, {"GData", state.DataGroup},
                                                 {"GFormat", state.FormatGroup}, {"GLien", state.LinkGroup}};
  for (const auto& [name, enabled] : groups)
    if (auto* group = barre->findChild<QFrame*>(name)) group->setEnabled(enabled);
  if (auto* rTrad = barre->findChild<QFrame*>("rTrad")) {
    const bool shown = !rTrad->isHidden();
    rTrad->setVisible(state.Translate);
    if (shown != state.Translate) LayoutToolbar();
  }
  if (css != nullptr && state.StyleText != QStringToAnsi(css->currentText())) {
    const QSignalBlocker hold(css);
    css->setEditText(AnsiToQString(state.StyleText));
  }
  if (barre_bottom != nullptr && BarreProprietee != nullptr) {
    barre_bottom->setVisible(state.BottomBar);
    if (BarreProprietee->currentIndex() != state.Page) BarreProprietee->setCurrentIndex(state.Page);
    else ShowElementProperties();
    barre_bottom->setFixedHeight(state.BottomHeight);
  }
}

void TEditeurSemantique::RefreshBookmarkList() {
  // The page sends the names whenever anchors changed; this list is
  // refilled from the last names it sent.
  if (lsign == nullptr) return;
  const std::vector<std::string>& names = host_->Snapshot().Bookmarks;
  lsign->blockSignals(true);
  lsign->clear();
  for (const std::string& name : names)
    if (!name.empty()) lsign->addItem(AnsiToQString(name));
  lsign->blockSignals(false);
}

void TEditeurSemantique::ResetTypedWord() {
  // The next word starts at the caret: a correction never reaches back
  // over text that was not typed as one word.
  TypedWordStart = host_->GetCaretPosition() - 1;
}

// ---------------------------------------------------------------- document events

void TEditeurSemantique::DocumentKeyUp() {
  const std::string typed = host_->TakeTyped();
  if (!typed.empty() && IsWordEnd(static_cast<unsigned char>(typed.back())) && !host_->Snapshot().Current.empty())
    CorrectTypedWord();
  UpdateToolbar();
}

void TEditeurSemantique::CorrectTypedWord() {
  // The caret stands after the word-end character just typed.
  const int end = host_->GetCaretPosition() - 1;
  const int from = TypedWordStart + 1;
  TkaskVrProject* project = VrProject();
  // Without a list of its own the editor follows the author's setting.
  const bool enabled = AbbreviationOf ? Correction
                                      : Correction && project != nullptr && project->AppIni &&
                                            project->AppIni->ReadBool("CONFIG", "CORRECTION", true);
  if (!enabled || end <= from || from < 0 || end - from > 64) {
    TypedWordStart = end;
    return;
  }
  host_->SelectRange(from, end - from);
  const std::string word = host_->GetSelectedText();
  std::string replacement;
  if (AbbreviationOf) {
    replacement = AbbreviationOf(word);
  } else if (!word.empty()) {
    replacement = project->GetAbbreviationText(word);
  }
  int position = end;
  if (!replacement.empty() && replacement != word) {
    host_->SetSelectedText(replacement);
    position = from + static_cast<int>(replacement.size());
  }
  host_->SelectRange(position + 1, 0);
  TypedWordStart = position;
}

void TEditeurSemantique::DocumentClick() {
  ResetTypedWord();
  UpdateToolbar();
  const int kind = ContextKind;
  if ((kind == ckNote || kind == ckField) && host_->CurrentElement() != 0) {
    if (kind == ckNote) RememberedNote = host_->Snapshot().Current.front().Marker;
    // Stand-in: the note and field menu (`editnote`) comes with the editor's
    // menus; a click on them only selects them.
    return;
  }
  if (kind != ckComponent || host_->CurrentElement() == 0) return;
  const std::string marker = GetCurrentMarker();
  if (marker.rfind(MsgShare() + ":", 0) == 0) {
    if (TkaskVrProject* project = VrProject()) {
      const std::size_t colon = marker.find(':');
      project->OpenContenuPartage(marker.substr(colon + 1));
    }
    return;
  }
  EditingElement = true;
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{EditingElement};
  // The component around the click: from the element's parent up to the
  // first component, file list or expandable section.
  const TElementChain& chain = host_->Snapshot().Current;
  const TElementInfo* component = nullptr;
  if (marker == "legende") {
    for (std::size_t i = 1; i < chain.size() && component == nullptr; ++i)
      if (chain[i].Class.find("vr-bloc-legende") != std::string::npos) component = &chain[i];
  } else {
    for (std::size_t i = 1; i < chain.size() && component == nullptr; ++i) {
      const std::string& cls = chain[i].Class;
      if (cls.find("vr-composant") != std::string::npos || cls.find("vr-liste") != std::string::npos ||
          cls.find("vr-bloc-expand") != std::string::npos)
        component = &chain[i];
    }
  }
  if (component == nullptr) return;
  const std::string componentMarker = DecodeMarkupArgumentInline(component->Marker);
  const int handle = component->Handle;
  host_->SetCurrentElement(handle);
  if (componentMarker.find("spr:") != std::string::npos) InsertElement(0, componentMarker);
  else if (LowerCase(componentMarker).find(".lst") == std::string::npos) InsertElement(36, componentMarker);
  else InsertElement(21, componentMarker);
}

void TEditeurSemantique::DocumentDblClick() {
  const TElementChain& chain = host_->Snapshot().Current;
  if (chain.empty()) return;
  std::string marker = GetCurrentMarker();
  const std::string tag = LowerCase(chain.front().Tag);
  if (marker.empty() && (tag == "li" || tag == "ul" || tag == "ol")) {
    int list = 0;
    for (const TElementInfo& e : chain)
      if (e.Class.find("vr-liste") != std::string::npos) {
        list = e.Handle;
        marker = DecodeMarkupArgumentInline(e.Marker);
        break;
      }
    // The snapshot (and the chain) is replaced by the call.
    if (list != 0) host_->SetCurrentElement(list);
  }
  EditingElement = true;
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{EditingElement};
  if (marker.find("spr:") != std::string::npos) InsertElement(0, marker);
  else if (LowerCase(marker).find(".lst") != std::string::npos) InsertElement(21, marker);
  else if (marker.rfind("[#", 0) == 0) InsertElement(34, marker);
  EditingElement = false;
  UpdateToolbar();
}

// ---------------------------------------------------------------- activation

void TEditeurSemantique::FormActivate() {
  if (active_) return;
  active_ = true;
  qApp->installEventFilter(this);
}

void TEditeurSemantique::FormDeactivate() {
  if (!active_) return;
  active_ = false;
  qApp->removeEventFilter(this);
}

void TEditeurSemantique::OpenEditorPopup(const QPoint& at) {
  if (VisualEditorHooks().ShowPopup) VisualEditorHooks().ShowPopup(at);
}

bool TEditeurSemantique::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (large != nullptr && watched == large && type == QEvent::KeyPress)
    return WidthKey(static_cast<QKeyEvent*>(event));
  if (type == QEvent::Enter && watched == Button("elink") && PopupLink != nullptr) {
    PopupLink->popup(QCursor::pos());
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress &&
      type != QEvent::MouseButtonRelease && type != QEvent::ContextMenu && type != QEvent::ShortcutOverride)
    return false;
  QWidget* view = host_->View();
  if (view == nullptr) return false;
  QWidget* target = view->focusProxy() != nullptr ? view->focusProxy() : view;
  if (watched != target && watched != view) return false;
  if (type == QEvent::ContextMenu) return true;  // never the engine's menu
  if (type == QEvent::ShortcutOverride) {
    // The page runs some editing commands (Ctrl+K: delete to the end of the
    // line) when asked whether it overrides a shortcut: a key the editor
    // takes is claimed here, and its press then comes to the filter.
    if (!TakesKey(static_cast<QKeyEvent*>(event))) return false;
    event->accept();
    return true;
  }
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::RightButton) return false;
    if (type == QEvent::MouseButtonRelease) OpenEditorPopup(mouse->globalPosition().toPoint());
    return true;
  }
  return MessageFilter(static_cast<QKeyEvent*>(event));
}

// ---------------------------------------------------------------- keys

bool TEditeurSemantique::MessageFilter(QKeyEvent* event) {
  if (!host_->HasDocument()) return false;
  const bool press = event->type() == QEvent::KeyPress;
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool ctrl = mods.testFlag(Qt::ControlModifier);
  const bool alt = mods.testFlag(Qt::AltModifier);
  const bool shift = mods.testFlag(Qt::ShiftModifier);
  if (key == Qt::Key_Menu) {
    if (press) OpenEditorPopup(QCursor::pos());
    return true;
  }
  // The ribbon's keys first.
  TVisualEditorHooks& hooks = VisualEditorHooks();
  if (press && hooks.KeyDown && hooks.KeyDown(key, mods)) return true;
  if (!press && hooks.KeyUp && hooks.KeyUp(key, mods)) return true;

  if (key == Qt::Key_Delete) {
    BookmarkListStale = true;
    if (IsInElement(ckNote) || IsInElement(ckField)) {
      if (press) {
        ClassifyElement();
        RemoveElement();
      }
      return true;
    }
    return false;
  }
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (enter && skipNextEnter) {
    skipNextEnter = false;
    return true;
  }
  if (enter) {
    // The page itself makes paragraphs and line breaks by the caret's
    // place; Ctrl+Enter aligns the paragraph.
    if (press && ctrl && Toolbar.ParagraphGroup) {
      // Stand-in: the alignment buttons (`pleft`, `pright`, `pcenter`) come
      // with the editor's toolbar; Ctrl+Enter does nothing more until then.
      return true;
    }
    return false;
  }
  if (ctrl && !alt && (key == Qt::Key_X || key == Qt::Key_C)) return false;  // the page cuts and copies
  if (ctrl && !alt && key == Qt::Key_V) {
    if (!press && !event->isAutoRepeat()) PasteFromClipboard(shift);
    return false;  // the page refuses its own paste
  }
  bool handled = false;
  if (ApplyShortcut(event, press, handled)) return handled;
  if (key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Right) return false;
  // Component shortcuts.
  if (press) {
    const QKeySequence pressed(event->keyCombination());
    for (const auto& [sequence, script] : hooks.ComponentShortcuts) {
      if (sequence.count() == 1 && sequence[0] == pressed[0]) {
        // Through the window's dispatcher when it gives one; else the
        // editor's own component insertion, where that dispatcher leads.
        if (hooks.InsertComponent) hooks.InsertComponent(script + ".spr");
        else InsertElement(0, script + ".spr");
        return true;
      }
    }
  }
  // F2 to F12: the texts of the section "FXTOUCHES".
  if (key >= Qt::Key_F2 && key <= Qt::Key_F12 && !ctrl && !alt) {
    if (press) return false;
    TkaskVrProject* project = VrProject();
    if (project == nullptr || !project->AppIni) return false;
    const std::string name = "F" + std::to_string(key - Qt::Key_F1 + 1);
    std::string text = project->AppIni->ReadString("FXTOUCHES", name, "");
    if (text.empty()) return false;
    text = ReplaceAll(text, "\x05", "\r\n");
    InsertConvertedMarkup(text);
    ResetTypedWord();
    return false;
  }
  return false;
}

bool TEditeurSemantique::TakesKey(QKeyEvent* event) const {
  if (!host_->HasDocument()) return false;
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (key == Qt::Key_Menu) return true;
  if (key == Qt::Key_Delete) return IsInElement(ckNote) || IsInElement(ckField);
  if (!mods.testFlag(Qt::ControlModifier)) return false;
  const QKeySequence pressed(event->keyCombination());
  for (const auto& entry : VisualEditorHooks().ComponentShortcuts)
    if (entry.first.count() == 1 && entry.first[0] == pressed[0]) return true;
  const bool alt = mods.testFlag(Qt::AltModifier);
  switch (key) {
    case Qt::Key_U: return Toolbar.HasSelection;
    case Qt::Key_A: return Toolbar.Accent;
    case Qt::Key_1: case Qt::Key_2: case Qt::Key_3: case Qt::Key_4: case Qt::Key_5: case Qt::Key_6: return !alt;
    case Qt::Key_P: case Qt::Key_Y: case Qt::Key_J: case Qt::Key_E: case Qt::Key_O: case Qt::Key_R:
    case Qt::Key_L: case Qt::Key_G: case Qt::Key_N: case Qt::Key_K: case Qt::Key_D: case Qt::Key_T:
    case Qt::Key_H: case Qt::Key_I: case Qt::Key_S: case Qt::Key_F11: case Qt::Key_Insert: case Qt::Key_F:
      return true;
    default:
      return false;
  }
}

// The editor's Ctrl shortcuts; true when the key is one of them (`handled`:
// the page does not see it).
bool TEditeurSemantique::ApplyShortcut(QKeyEvent* event, bool press, bool& handled) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool ctrl = mods.testFlag(Qt::ControlModifier);
  const bool alt = mods.testFlag(Qt::AltModifier);
  const bool shift = mods.testFlag(Qt::ShiftModifier);
  if (!ctrl) return false;
  const int key = event->key();
  const bool ctrlDown = press && !alt && !shift;
  const bool ctrlUp = !press && !alt && !shift;
  const TToolbarState& t = Toolbar;
  // The keys the editor takes for itself never reach the page (whose own
  // meaning of them, as bold or undo, is not the editor's).
  auto take = [&](bool applies) {
    handled = true;
    return applies || true;
  };
  switch (key) {
    case Qt::Key_U:
      if (ctrlDown && t.HasSelection) return take(true);  // the text-style button is the toolbar's
      return false;
    case Qt::Key_P:
      if (!ctrlDown) return take(true);
      if (VisualEditorHooks().ToggleTopicProtection) VisualEditorHooks().ToggleTopicProtection();
      return take(true);
    case Qt::Key_Y:
      return take(true);  // the active style is the toolbar's
    case Qt::Key_J:
      if (ctrlUp && t.LinkGroup) InsertElement(22);
      return take(true);
    case Qt::Key_E:
      if (ctrlUp && t.LinkGroup) InsertElement(38);
      return take(true);
    case Qt::Key_O:
    case Qt::Key_R:
      return take(true);  // table columns and rows are the property bar's
    case Qt::Key_L:
      if (ctrlDown && t.Italic) host_->ToggleItalic();
      return take(true);
    case Qt::Key_G:
      if (ctrlDown && t.Bold) host_->ToggleBold();
      return take(true);
    case Qt::Key_N:
      if (ctrlDown && t.AddNote) InsertElement(13);
      return take(true);
    case Qt::Key_K:
      if (ctrlDown) InsertElement(t.Keyword ? 15 : 37);
      return take(true);
    case Qt::Key_D:
      if (ctrlDown) InsertElement(14);
      return take(true);
    case Qt::Key_T:
      if (ctrlDown && t.ImageGroup) InsertElement(18);
      return take(true);
    case Qt::Key_H:
      if (ctrlDown && t.ImageGroup) InsertElement(34);
      return take(true);
    case Qt::Key_A:
      if (!t.Accent) return false;  // select all, the page's
      if (ctrlDown) {
        skipNextEnter = true;
        InsertElement(29);
      }
      return take(true);
    case Qt::Key_I:
      if (ctrlDown && t.ImageGroup) InsertElement(1);
      return take(true);
    case Qt::Key_S:
      if (ctrlDown && t.LinkGroup) InsertElement(23);
      return take(true);
    case Qt::Key_F11:
      if (ctrlDown && t.FormatGroup) InsertElement(9);
      return take(true);
    case Qt::Key_Insert:
      if (!press && !t.Accent) InsertElement(16);
      return take(true);
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5:
    case Qt::Key_6:
      if (alt) return false;  // AltGr
      if (!press && t.Heading) InsertElement(17, std::string(1, static_cast<char>('1' + key - Qt::Key_1)));
      return take(true);
    case Qt::Key_F:
      return take(true);
    default:
      return false;
  }
}

// ---------------------------------------------------------------- paste

void TEditeurSemantique::PasteFromClipboard(bool shift) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data != nullptr) PasteMimeData(*data, shift);
}

bool TEditeurSemantique::PasteMimeData(const QMimeData& data, bool shift) {
  ClassifyElement();
  if (!CanPaste(Caret())) return false;
  bool pasted = false;
  try {
    if ((data.hasImage() || data.hasUrls()) && CanInsertImage(Caret())) {
      // Stand-in: SaveClipboardBitmapAs and PasteClipboardImage (pictures
      // pasted from the clipboard) come with the picture commands; the
      // author is told and nothing is pasted.
      (void)shift;
      EditorDialogs().Unavailable();
      return false;
    }
    if (data.hasHtml()) {
      if (IsInElement(ckRawHtml)) {
        const std::string text = QStringToAnsi(data.text());
        if (!text.empty()) host_->SetSelectedText(text);
        pasted = !text.empty();
      } else {
        std::string clean;
        if (host_->CleanHtml(data.html(), clean) && !clean.empty()) {
          InsertConvertedMarkup(HtmlToMarkup(clean, IsTopicTitle));
          pasted = true;
        }
      }
    } else if (data.hasText()) {
      // Characters outside the code page become entity spans; line breaks
      // become breaks; the text is read as markup.
      QString text = data.text();
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      const std::u16string wide = text.toStdU16String();
      std::string markup = WideToSpanEntities(wide);
      markup = ReplaceAll(markup, "\n", "<BR>");
      InsertConvertedMarkup(markup);
      pasted = !markup.empty();
    } else if (data.hasFormat(QStringLiteral("text/rtf")) || data.hasFormat(QStringLiteral("application/rtf"))) {
      // Stand-in: ConvertRtfText (RTF to topic markup) is built with the RTF
      // import; the RTF's plain text is pasted until then.
      const QByteArray rtf = data.data(data.hasFormat(QStringLiteral("text/rtf")) ? QStringLiteral("text/rtf")
                                                                                   : QStringLiteral("application/rtf"));
      std::string plain = RtfPlainText(std::string(rtf.constData(), static_cast<std::size_t>(rtf.size())));
      if (!plain.empty()) {
        InsertConvertedMarkup(plain);
        pasted = true;
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  ResetTypedWord();
  UpdateToolbar();
  return pasted;
}
