// Builders of the object codes: each reads its argument list and makes one
// sized item, noting the link target, pictures and names the code carries.
#include <stdexcept>

#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/list_numbering.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"

namespace {

// The test is true when the word occurs anywhere in the text; an empty word always matches.
bool Holds(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The comma-separated fields of an argument list, numbered from 1.
class TFields {
 public:
  // Fields come from SplitArguments with a comma, so a comma inside a nested code also starts a
  // new field.
  explicit TFields(const std::string& arguments) : fields_(SplitArguments(arguments)) {}
  int Count() const { return static_cast<int>(fields_.size()); }
  // A number outside 1..Count gives an empty string, so a missing trailing field reads as empty
  // here and as 0 through Int.
  std::string Text(int n) const { return n >= 1 && n <= Count() ? fields_[static_cast<std::size_t>(n - 1)] : std::string(); }
  // A field that is not a whole number reads as 0.
  int Int(int n) const { return StrToIntDef(Trim(Text(n)), 0); }
  // A field holding only spaces counts as absent.
  bool Present(int n) const { return n >= 1 && n <= Count() && !Trim(Text(n)).empty(); }
  // Fields n to the last, joined again.
  std::string Rest(int n) const {
    // Fields a, b, c give "b,c" for Rest(2); a start past Count gives an empty string.
    std::string out;
    for (int i = n; i <= Count(); ++i) {
      if (i > n) out += ',';
      out += Text(i);
    }
    return out;
  }

 private:
  std::vector<std::string> fields_;
};

// The low byte of a packed number, signed, and its high byte.
int LowByte(int packed) { return static_cast<signed char>(packed & 0xFF); }
// The division truncates toward zero. A packed 257 gives high 1 and low 1, which marks both bold
// and italic below; 256 gives bold only.
int HighByte(int packed) { return (packed / 256); }

}  // namespace

void TImageTopic::AddDependency(const std::string& file) { Dependencies.Add(file); }

// Each case reads its own fields to size one item, may set pendingTarget_, and ends in a single
// AddItem. Kinds not listed get a 0×0 item. Any std::exception is reported with the arguments, and
// then no item is added.
void TImageTopic::BuildObjectItem(int kind, const std::string& arguments) {
  try {
    const TFields f(arguments);
    int width = 0, height = 0;
    // "c" is the default marker, and only SCR switches to "C".
    std::string marker = "c";
    switch (kind) {
      case mk::SCR: {
        // The size field reads as "WxH". "300x40" gives 300 by 40, and an empty or zero width, as
        // in "x40", falls back to the screen width.
        const std::string size = Trim(f.Text(1));
        const std::size_t x = size.find('x');
        width = StrToIntDef(Trim(size.substr(0, x)), 0);
        if (width == 0) width = context_->ScreenWidth();
        std::string text = f.Text(2);
        // Text after the first '<' names a picture. The shown text is cut there, and the picture
        // is recorded only if its file exists.
        if (const std::size_t lt = text.find('<'); lt != std::string::npos) {
          const std::string picture = UpperCase(Trim(text.substr(lt + 1)));
          text.erase(lt);
          const std::string path = context_->ResolvePicture(picture);
          if (context_->FileExists(path)) AddDependency(path);
        }
        TTopicFont font = measuringFont_;
        std::string face = Trim(f.Text(3));
        // A "class.face" field turns the class into font parameters; unless they are all "-",
        // their first parameter replaces the face.
        if (const std::size_t dot = face.find('.'); dot != std::string::npos) {
          const std::string params = context_->ClassesToFontParams(face.substr(0, dot));
          face = face.substr(dot + 1);
          if (params != "-,-,-,-") face = Trim(params.substr(0, params.find(',')));
        }
        if (!face.empty() && face != "-") font.Name = face;
        // Only a positive signed low byte sets the size; a packed 268 gives 12.
        if (const int pointSize = LowByte(f.Int(4)); pointSize > 0) font.Size = pointSize;
        font.Bold = HighByte(f.Int(5)) == 1;
        font.Italic = LowByte(f.Int(5)) == 1;
        if (x != std::string::npos) {
          height = StrToIntDef(Trim(size.substr(x + 1)), 0);
        } else {
          // The height is a tilde-part count of lines: with a text height of 14 and 2 parts, it is
          // 3 + 17 × 2 = 37.
          height = 3 + (measurer_->TextHeight(font, text) + 3) * CountTildeParts(text);
        }
        marker = "C";
        secondSlot_ = 1;
        // Fields 14 onward are joined again, so commas inside the target survive.
        if (f.Count() > 13) pendingTarget_ = f.Rest(14);
        break;
      }
      case mk::CBT: {
        width = f.Int(2);
        // Widths above 10000 lose 10000, so 10120 becomes 120.
        if (width > 10000) width -= 10000;
        height = f.Int(3);
        const std::string rest = f.Rest(9);
        // The target is everything before the last '|' from field 9 onward; without a '|' no
        // target is set.
        if (const std::size_t bar = rest.rfind('|'); bar != std::string::npos) pendingTarget_ = rest.substr(0, bar);
        break;
      }
      case mk::CHK:
        width = f.Int(6);
        // A blank height field defaults to 14.
        height = f.Present(7) ? f.Int(7) : 14;
        break;
      case mk::DS3:
        width = f.Int(1);
        height = f.Int(2);
        break;
      case mk::FIG:
        width = f.Int(6);
        // Widths above 1024 lose 1024, so 1324 becomes 300.
        if (width > 1024) width -= 1024;
        height = f.Int(7);
        break;
      case mk::WDG: {
        TTopicFont font;
        font.Name = "WingDings";
        font.Size = f.Int(1);
        font.Bold = Trim(f.Text(2)) == "G";
        const std::string code = Trim(f.Text(7));
        // The glyph number is the part of field 7 before any space, and only its low byte is
        // measured; 300 gives 44.
        const int c = StrToIntDef(code.substr(0, code.find(' ')), 0);
        const std::string glyph(1, static_cast<char>(c & 0xFF));
        width = measurer_->TextWidth(font, glyph);
        height = measurer_->TextHeight(font, glyph);
        break;
      }
      case mk::TXT: {
        std::string text = context_->ReadProjectIni(f.Text(1), f.Text(2));
        // An empty INI value is measured as the placeholder "Texte".
        if (text.empty()) text = "Texte";
        TTopicFont font;
        font.Name = "System";
        font.Size = 9;
        // The font fields are read only when the arguments hold at least 7 commas, that is 8
        // fields; otherwise System at 9 is used.
        if (CountSeparators(arguments, ',') >= 7) {
          if (const std::string face = Trim(f.Text(7)); !face.empty()) font.Name = face;
          font.Size = f.Int(8);
          font.Bold = HighByte(f.Int(9)) == 1;
          font.Italic = LowByte(f.Int(9)) == 1;
        }
        width = measurer_->TextWidth(font, text);
        height = measurer_->TextHeight(font, text);
        break;
      }
      case mk::BTN: {
        // The split is on the first '|' of the raw arguments, not on fields, so commas stay in the
        // caption.
        const std::size_t bar = arguments.find('|');
        const std::string caption = arguments.substr(0, bar);
        if (bar != std::string::npos) pendingTarget_ = arguments.substr(bar + 1);
        TTopicFont font;
        font.Name = "System";
        font.Size = 10;
        font.Bold = true;
        const TTextMetrics m = measurer_->Metrics(font);
        // The width estimate is 7 per character plus two characters and 14; a caption of "OK"
        // gives 7 × 4 + 14 = 42.
        width = 7 * static_cast<int>(caption.size() + 2) + 14;
        // Integer arithmetic: a height of 16 with no external leading gives 128 / 5 = 25.
        height = (m.Height * 8 + m.ExternalLeading) / 5;
        break;
      }
      case mk::INP:
        width = f.Int(2);
        height = 24;
        break;
      case mk::AVI:
        width = f.Int(1);
        height = f.Int(2);
        break;
      case mk::BAN: {
        width = f.Int(1);
        height = f.Int(2);
        secondSlot_ = 1;
        const std::string path = context_->ResolvePicture(Trim(f.Text(12)));
        // A dependency is added only when field 12 is non-blank and its file exists.
        if (!Trim(f.Text(12)).empty() && context_->FileExists(path)) AddDependency(path);
        break;
      }
      case mk::TAB:
        width = 10;
        height = 0;
        break;
      case mk::DLL:
        context_->LibraryPictureSize(width, height);
        break;
      case mk::ANI: {
        const std::string path = context_->ResolvePicture(UpperCase(Trim(f.Text(1))));
        int frames = f.Int(2);
        // Frames are clamped to at least 1, so the width division below never divides by zero.
        if (frames < 1) frames = 1;
        int w = 0, h = 0;
        // An unreadable picture takes the error picture size and adds no dependency; the animation
        // flag is set only for visible topics.
        if (context_->FileExists(path) && context_->GetPictureSize(path, w, h)) {
          AddDependency(path);
          if (visible_) HasAnimation = true;
        } else {
          context_->ErrorPictureSize(w, h);
        }
        if (f.Count() >= 5) pendingTarget_ = f.Rest(5);
        // The width is one frame: a strip 400 wide with 4 frames gives 100.
        width = w / frames;
        height = h;
        // A field 3 of 200 gives 4.
        secondSlot_ = f.Int(3) / 50;
        break;
      }
      case mk::DBT: {
        const std::string first = f.Text(1);
        const std::string picture = UpperCase(Trim(first.substr(0, first.find('^'))));
        const std::string rest = f.Rest(2);
        const std::size_t bar = rest.rfind('|');
        // Fields 2 onward split at their last '|', with the target before it and the numbers
        // after; without a '|' the whole rest is numbers.
        if (bar != std::string::npos) pendingTarget_ = rest.substr(0, bar);
        const TFields numbers(bar == std::string::npos ? rest : rest.substr(bar + 1));
        int style = numbers.Int(1);
        // Styles from 100 up lose 100, so 102 acts as 2.
        if (style >= 100) style -= 100;
        const std::string path = context_->ResolvePicture(picture);
        int w = 0, h = 0;
        if (context_->FileExists(path) && context_->GetPictureSize(path, w, h)) {
          AddDependency(path);
          if (visible_ && style > 1) HasMultiStateButton = true;
        } else {
          context_->ErrorPictureSize(w, h);
        }
        // Styles 2 and 3 show half the picture width and style 4 a third; a picture 90 wide in
        // style 4 gives 30.
        width = (style == 2 || style == 3) ? w / 2 : style == 4 ? w / 3 : w;
        height = h;
        break;
      }
      default:
        break;
    }
    // The raw arguments become the item's content whatever the kind.
    AddItem(kind, width, marker, arguments, height);
  } catch (const std::exception&) {
    ReportError("Erreur: " + arguments);
  }
}

void TImageTopic::BuildPictureItem(int kind, const std::string& arguments) {
  try {
    const TFields f(arguments);
    std::string first = Trim(f.Text(1));
    // A first field without '.' gets ".img", so "logo" becomes "logo.img" and head below is
    // "logo".
    if (first.find('.') == std::string::npos) first += ".img";
    const std::string head = first.substr(0, first.find('.'));
    const std::string path = context_->ResolvePicture(Trim(f.Text(2)));
    // The dependency is recorded before the file is checked, so even a missing picture is listed.
    AddDependency(path);
    int w = 0, h = 0;
    const bool shg = EndsText(".shg", path);
    // ".shg" paths and pictures whose size cannot be read take the error picture size.
    if (shg || !context_->FileExists(path) || !context_->GetPictureSize(path, w, h)) context_->ErrorPictureSize(w, h);
    int vertical = 1, horizontal = 1;
    // Map pictures ignore the repeat counts; the others repeat the picture vertically by field 6
    // and horizontally by field 7, each at least 1.
    if (kind != mk::MAP) {
      if (f.Present(6)) vertical = std::max(1, f.Int(6));
      if (f.Present(7)) horizontal = std::max(1, f.Int(7));
    }
    // A 32×20 picture repeated 3 across and 2 down gives 96×40.
    int width = w * horizontal, height = h * vertical;
    // An "@WxH" in the name overrides the computed size: "pic@120x80" gives 120×80. The 'x' may be
    // either case, and an unreadable part keeps its computed value.
    if (const std::size_t at = head.find('@'); at != std::string::npos) {
      const std::string size = head.substr(at + 1);
      const std::size_t x = LowerCase(size).find('x');
      if (x != std::string::npos) {
        width = StrToIntDef(Trim(size.substr(0, x)), width);
        height = StrToIntDef(Trim(size.substr(x + 1)), height);
      }
    }
    if (kind == mk::MAP) {
      CollectMapTargets(arguments);
      const std::size_t dot = path.find_last_of('.');
      const std::string base = dot == std::string::npos ? path : path.substr(0, dot);
      // Map and ".imp" files beside the picture are recorded only when they exist.
      for (const std::string& extra : {base + ".map", base + ".imp"})
        if (context_->FileExists(extra)) AddDependency(extra);
    }
    TVrnObjet* item = AddItem(kind, width, first, arguments, height);
    if (item != nullptr && kind != mk::BMP) {
      item->Class = first.substr(first.find('.') + 1);
      item->Marker = UpperCase(head);
    }
  } catch (const std::exception&) {
    ReportError("Erreur: " + arguments);
  }
}

void TImageTopic::BuildHotSpotPicture(const std::string& arguments) {
  try {
    const TFields f(arguments);
    // Each repeat count defaults to 1 only when blank, and a written 0 gives a zero size. With
    // fields 1, 2, 8 and 9 at 40, 30, 2 and 3, the item is 120×60.
    const int horizontal = f.Present(9) ? f.Int(9) : 1;
    const int vertical = f.Present(8) ? f.Int(8) : 1;
    AddItem(mk::BSP, f.Int(1) * horizontal, "c", arguments, f.Int(2) * vertical);
  } catch (const std::exception&) {
    ReportError("Erreur: " + arguments);
  }
}

void TImageTopic::BuildTabSetItem(const std::string& arguments) {
  TTabSet set;
  // An unknown tab set adds nothing and reports nothing.
  if (!context_->FindTabSet(Trim(arguments), set)) return;
  int width = set.Width, height = 40;
  // Widths above 2048 lose 2048 and use a height of 25 instead of 40, so 2348 gives 300×25.
  if (width > 2048) {
    width -= 2048;
    height = 25;
  }
  for (const std::string& tab : set.Tabs) {
    const std::size_t bar = tab.find('|');
    // A tab written "caption|target" adds its target; a tab ending in '|' adds nothing.
    if (bar != std::string::npos && bar + 1 < tab.size()) TargetsFound.Add(tab.substr(bar + 1));
  }
  AddItem(mk::ONG, width, "c", arguments, height);
}

void TImageTopic::BuildJumpItem(const std::string& arguments) {
  // The flag is cleared for every jump before the caption is read.
  macroLink_ = false;
  const std::size_t open = arguments.find("<<");
  if (open != std::string::npos && Holds(arguments, ">>")) {
    // The inner code shows the caption and carries the link.
    const std::size_t end = ReadCodeEnd(arguments, open);
    const std::string inner = arguments.substr(open, end - open);
    pendingTarget_ = end + 1 < arguments.size() ? arguments.substr(end + 1, 255) : std::string();
    // keepTarget_ is raised only while the inner code is dispatched, and the pending target is
    // cleared afterwards so that later codes do not take it.
    keepTarget_ = true;
    DispatchCode(inner);
    keepTarget_ = false;
    pendingTarget_.clear();
    return;
  }
  // The last comma splits the text, so the caption may hold commas: "Go here,topic" gives the
  // caption "Go here". Without a comma, the whole text is the target and the caption is empty.
  const std::size_t comma = arguments.rfind(',');
  const std::string caption = comma == std::string::npos ? std::string() : arguments.substr(0, comma);
  pendingTarget_ = comma == std::string::npos ? arguments : arguments.substr(comma + 1);
  // The caption is measured only up to '^', after field substitution, in the current font.
  const std::string shown = context_->SubstituteFields(caption.substr(0, caption.find('^')));
  const TTopicFont font = FontOf(currentFont_);
  AddItem(mk::JMP, measurer_->TextWidth(font, shown), "c", caption, measurer_->TextHeight(font, shown));
}

void TImageTopic::BuildMacroItem(const std::string& raw) {
  macroLink_ = false;
  // Entity codes are converted before any split, so the colon and bracket tests below see their
  // characters.
  const std::string arguments = ConvertEntityMarkup(raw);
  std::string target, caption;
  bool percentForm = false;
  if (!(Holds(arguments, "<<") && Holds(arguments, ">>"))) {
    // "help:Click" gives the target "help" and the caption "Click"; with no colon the whole text
    // is the caption.
    const std::size_t colon = arguments.rfind(':');
    if (colon == std::string::npos) {
      caption = arguments;
    } else {
      target = arguments.substr(0, colon);
      caption = arguments.substr(colon + 1);
    }
  } else {
    // For "t:%<<FNT(x)>>", the caption is "%<<FNT(x)>>" and the target is what stands before its
    // last ':', here "t".
    std::size_t start = arguments.find("%<<");
    if (start == std::string::npos) start = arguments.find('<');
    caption = arguments.substr(start);
    const std::string before = arguments.substr(0, start);
    const std::size_t colon = before.rfind(':');
    target = colon == std::string::npos ? before : before.substr(0, colon);
  }
  // A ":<" left in the target moves the rest back in front of the caption: a target of "a:<b"
  // becomes "a", and the caption gains "<b:" in front.
  if (const std::size_t cut = target.find(":<"); cut != std::string::npos) {
    caption = target.substr(cut + 1) + ":" + caption;
    target.erase(cut);
  }
  if (!Holds(caption, "%") && !Holds(caption, "<<")) {
    // A plain caption holding the byte '\xA8' is rewritten as a percent font code in the class
    // after that byte, keeping only the text before '^'. The new caption holds "<<" and so is
    // parsed as a fragment below.
    if (const std::size_t mark = caption.find('\xA8'); mark != std::string::npos) {
      const std::string cls = caption.substr(mark + 1);
      if (!cls.empty()) {
        const std::string text = caption.substr(0, mark);
        caption = "%<<FNT(" + cls + ".-,-,-,-:" + text.substr(0, text.find('^')) + ")>>";
      }
    }
  }
  if (Holds(caption, "%")) {
    caption = Trim(caption);
    // A leading '%' after trimming selects the percent form and is removed.
    if (caption.starts_with('%')) {
      caption.erase(0, 1);
      macroLink_ = true;
      percentForm = true;
    }
  }
  if (!Holds(caption, "<<")) {
    const std::size_t hat = caption.find('^');
    std::string shown = caption.substr(0, hat);
    if (hat != std::string::npos) {
      std::string extra = caption.substr(hat + 1);
      // An extra part that starts with a digit is skipped up to its next '^': "Go^3^more" leaves
      // "more" and sets the flag, while "Go^3" leaves nothing.
      if (!extra.empty() && extra[0] >= '0' && extra[0] <= '9') {
        const std::size_t next = extra.find('^');
        extra = next == std::string::npos ? std::string() : extra.substr(next + 1);
      }
      if (!HasExtraLinkPart && visible_) HasExtraLinkPart = !extra.empty();
    }
    // The shown text drops everything up to its first '%'.
    if (const std::size_t percent = shown.find('%'); percent != std::string::npos) shown.erase(0, percent + 1);
    // "#58#" stands for ':' inside a caption, because ':' already splits the target from the
    // caption.
    shown = ReplaceAll(context_->SubstituteFields(shown), "#58#", ":");
    const std::string content = ReplaceAll(caption, "#58#", ":");
    const TTopicFont font = FontOf(currentFont_);
    pendingTarget_ = target;
    AddItem(mk::MCR, measurer_->TextWidth(font, shown), "c", content, measurer_->TextHeight(font, shown));
    return;
  }
  // Captions holding codes get a "!" or "%!" prefix on the target, and their codes are parsed
  // while currentMacroLink_ holds it; the link is cleared after the fragment.
  target = (percentForm ? "%!" : "!") + target;
  macroLink_ = true;
  currentMacroLink_ = target;
  ParseFragment(caption);
  currentMacroLink_.clear();
}

TVrnObjet* TImageTopic::BuildDivisionItem(const std::string& arguments) {
  try {
    // "END" in any case and spacing closes the innermost division. Its saved font number is
    // restored, while an empty entry, pushed for a classless division, keeps the current font. A
    // closing with an empty stack still adds an item.
    if (UpperCase(Trim(arguments)) == "END") {
      if (!divisionStack_.empty()) {
        const std::string entry = divisionStack_.back();
        divisionStack_.pop_back();
        // The font pop runs with generating_ raised.
        ++generating_;
        PopFont();
        --generating_;
        int font = 0;
        if (TryStrToInt(entry, font)) currentFont_ = font;
        currentParagraph_ = -1;
      }
      TVrnObjet* item = AddItem(mk::Division, 500, "K", arguments, 100);
      if (item != nullptr) item->Descent = 0;
      return item;
    }
    std::string cls, rest = arguments;
    // "note|300,50" gives the class "note" and a size of 300×50, and field 4 names a picture.
    // Without a '|' or with fewer than 2 fields, the whole text is the class and the size is
    // 500×100.
    const std::size_t bar = arguments.find('|');
    if (bar != std::string::npos) {
      cls = arguments.substr(0, bar);
      rest = arguments.substr(bar + 1);
    }
    const TFields f(rest);
    int width = 500, height = 100;
    if (bar == std::string::npos || Trim(rest).empty() || f.Count() < 2) {
      cls = arguments;
    } else {
      width = f.Int(1);
      height = f.Int(2);
      if (const std::string picture = Trim(f.Text(4)); !picture.empty()) context_->AddPictureToList(picture);
    }
    if (const std::size_t semi = cls.find(';'); semi != std::string::npos) {
      // A header before the class: a section that opens and closes, whose
      // page needs the expand functions.
      if (visible_) HasExtraLinkPart = true;
      cls.erase(semi);
    }
    cls = Trim(cls);
    const int count = GetItemCount();
    const TVrnObjet* last = GetItem(count - 1);
    // After a REF that has no break two items back, or an ICB that has none three items back, a
    // generated break is added first.
    if (last != nullptr &&
        ((last->Kind == mk::REF && count >= 3 && GetItem(count - 2)->Kind != mk::Break) ||
         (last->Kind == mk::ICB && count >= 4 && GetItem(count - 3)->Kind != mk::Break))) {
      ++generating_;
      AddKindItem(mk::Break);
      --generating_;
    }
    std::string marker = "c";
    // Every opening pushes exactly one entry, so each END pops its own; a class division saves the
    // current font number.
    if (!cls.empty()) {
      divisionStack_.push_back(std::to_string(currentFont_));
      marker = "K";
    } else {
      divisionStack_.emplace_back();
    }
    TVrnObjet* item = AddItem(mk::Division, width, marker, arguments, height);
    if (item != nullptr) {
      item->Class = cls;
      item->Descent = 0;
    }
    if (!cls.empty()) {
      ++generating_;
      // The class style's font is applied as a generated font item with empty text. Its alignment
      // follows, and then a pending alignment overrides it and is used up by setting it to -1.
      const ClassStyle& style = StyleOfClass(cls);
      BuildFontItem(style.fontParams + ":");
      --generating_;
      if (style.aligned) SetParagraphAlignment(style.alignment);
      if (pendingAlignment_ >= 0) {
        SetParagraphAlignment(pendingAlignment_);
        pendingAlignment_ = -1;
      }
    }
    return item;
  } catch (const std::exception&) {
    ReportError("Erreur: " + arguments);
    return nullptr;
  }
}

void TImageTopic::BuildNoteReference(const std::string& content) {
  AddItem(mk::NoteReference, 0, "c", content, 0);
  // The content starts with '$', as GetMarkupCode requires for this kind, so the note name is the
  // rest.
  const std::string name = content.substr(1);
  const int number = context_->NoteNumber(name);
  if (number > 0) {
    // Note 4 is shown as "IV" or "4" according to the project setting; an unnumbered note makes no
    // component.
    const std::string shown = context_->RomanNoteNumbers() ? IntToRoman(number) : std::to_string(number);
    ++generating_;
    BuildComponentItem("setnote.spr:id=" + name + ",before=" + context_->NotePrefix() + ",after=" +
                       context_->NoteSuffix() + ",num=" + shown);
    --generating_;
  }
  // swallow_ is set after every reference, whether or not a note number was found.
  swallow_ = true;
}
