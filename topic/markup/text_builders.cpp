// Builders of the codes that shape text: font changes, raw HTML tags and
// lists, components, paragraph formats, and the boxes they open.
#include "services/ini/ini_file.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/list_numbering.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"

namespace {

// Depth shared by the tag-style stack and the list stacks: BeginTagStyle overwrites the top entry
// once it holds this many, and BuildWebItem refuses to open a list once listStack_ does.
constexpr std::size_t kStackDepth = 50;
// Tail appended to a class name to form the OpenBox argument of list, list-item and paragraph
// boxes; the pre box uses the same tail with 5000 in place of 500.
constexpr const char* kBoxSuffix = "|500,100,16777215,,0,16777215,0";

bool Holds(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Lines of an inline text, cut at each CR LF.
std::vector<std::string> CrLfLines(std::string_view text) {
  // The result always holds at least one line: "" gives [""], "a\r\nb" gives ["a","b"] and "a\r\n"
  // gives ["a",""], so callers may read back() and can tell a text ending in CR LF by its empty
  // last line.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t p = text.find("\r\n", start);
    lines.emplace_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 2;
  }
  return lines;
}

// Every angle bracket is dropped wherever it stands before trimming, so "<h1>" gives "h1" and
// "</h1>" gives "/h1", with the slash of a closing tag kept.
std::string StripTag(std::string_view tag) {
  std::string out;
  for (char c : tag)
    if (c != '<' && c != '>') out += c;
  return Trim(out);
}

// A value of a paragraph code: numbers and class names hold no brackets and
// no line breaks, so the value ends at the first of them.
std::string ParagraphValue(std::string_view text) {
  // Example: "12>>" gives "12"; a text with none of those characters is trimmed whole.
  return Trim(text.substr(0, text.find_first_of("<>\r\n")));
}

// Whether a raw tag is a "pre" element: its first word, brackets left out,
// is "pre" in any case (the name its attributes give as "tag").
bool IsPreTag(std::string_view tag) {
  // The scan stops at the first space or control character and gives up after four name
  // characters, so "<pre class=x>" matches while "<prefix>" and "</pre>" do not ("/pre" is four
  // characters); BuildWebItem looks for closing pre tags separately.
  std::string name;
  for (char c : tag) {
    if (static_cast<unsigned char>(c) <= 32) break;
    if (c != '<' && c != '>') name += c;
    if (name.size() > 3) return false;
  }
  // Setting bit 0x20 lowers ASCII capitals, so "PRE" and "Pre" match as well.
  return name.size() == 3 && (name[0] | 0x20) == 'p' && (name[1] | 0x20) == 'r' && (name[2] | 0x20) == 'e';
}

// The alignment of a "text-align" word: 0 left, 2 right, 1 centre, 3 justify; -1 for none.
int AlignmentOfWord(const std::string& word) {
  if (word == "left") return 0;
  if (word == "right") return 2;
  if (word == "center") return 1;
  if (word == "justify") return 3;
  return -1;
}

}  // namespace

// ---------------------------------------------------------------- boxes and classes

int TImageTopic::AlignmentOfClass(const std::string& cls, bool& found) {
  // Found stays true for any of the four words; with text-align empty, auto left and right margins
  // count as centring; otherwise found is cleared and 0 returned, an unknown text-align word
  // included.
  const std::string align = Trim(context_->GetPropertyValue(cls, "text-align"));
  found = true;
  if (const int a = AlignmentOfWord(align); a >= 0) return a;
  if (align.empty() && Trim(context_->GetPropertyValue(cls, "margin-left")) == "auto" &&
      Trim(context_->GetPropertyValue(cls, "margin-right")) == "auto")
    return 1;
  found = false;
  return 0;
}

const TImageTopic::ClassStyle& TImageTopic::StyleOfClass(const std::string& cls) {
  // Font parameters and alignment are worked out once per class name and kept in classStyles_;
  // later calls return the stored entry without asking the context again.
  auto [it, added] = classStyles_.try_emplace(cls);
  if (added) {
    it->second.fontParams = context_->ClassesToFontParams(cls);
    it->second.alignment = AlignmentOfClass(cls, it->second.aligned);
  }
  return it->second;
}

void TImageTopic::OpenBox(const std::string& argument) {
  // generating_ is raised only for the duration of the division item, so calls nest and leave the
  // count as they found it.
  ++generating_;
  BuildDivisionItem(argument);
  --generating_;
}

void TImageTopic::CloseBox() {
  ++generating_;
  BuildDivisionItem("END");
  --generating_;
}

void TImageTopic::BeginTagStyle(const std::string& tag) {
  // Past kStackDepth entries the newest saved font replaces the top one instead of being pushed.
  if (tagStyleStack_.size() < kStackDepth) {
    tagStyleStack_.push_back(currentFont_);
  } else {
    tagStyleStack_.back() = currentFont_;
  }
  AssignFont(measuringFont_, currentFont_);
  currentFont_ = GetFontIndex(context_->GetTagFontSpec(tag));
  swallow_ = true;
}

void TImageTopic::EndTagStyle() {
  // An end with no matching begin falls back to font index 0.
  if (tagStyleStack_.empty()) {
    currentFont_ = 0;
    return;
  }
  currentFont_ = tagStyleStack_.back();
  tagStyleStack_.pop_back();
}

// ---------------------------------------------------------------- font changes

void TImageTopic::BuildFontItem(const std::string& argument) {
  // The argument reads "spec:inline text", and a spec may begin with "class.":
  // "note.arial,10,-,-:Hi" gives spec "note.arial,10,-,-", class "note" and inline text "Hi";
  // without a colon there is no inline text.
  const std::size_t colon = argument.find(':');
  const std::string spec = argument.substr(0, colon);
  const bool hasInline = colon != std::string::npos;
  const std::string inlineText = hasInline ? argument.substr(colon + 1) : std::string();
  const std::size_t dot = spec.find('.');
  const std::string cls = dot == std::string::npos ? std::string() : spec.substr(0, dot);
  const int previous = currentFont_;
  // The cache key joins the font in force, a separator byte and the spec, since "-" fields take
  // their value from the font in force; a hit skips style resolution and GetFontIndex.
  std::string change = std::to_string(currentFont_);
  change += '\x01';
  change += spec;
  if (auto known = fontChanges_.find(change); known != fontChanges_.end()) {
    currentFont_ = known->second;
  } else {
    std::string full = context_->ResolveStyleReference(argument);
    // A class with its own font parameters replaces the resolved spec, keeping the inline text; a
    // class whose fields are all "-" only has its "class." prefix cut from the resolved spec.
    if (!cls.empty()) {
      const std::string& params = StyleOfClass(cls).fontParams;
      if (params != "-,-,-,-") {
        full = params + ":" + inlineText;
      } else if (const std::size_t d = full.find('.'); d != std::string::npos) {
        full = full.substr(d + 1);
      }
    }
    // "-" keeps what the font in force has.
    AssignFont(measuringFont_, currentFont_);
    currentFont_ = GetFontIndex(full);
    fontChanges_.emplace(std::move(change), currentFont_);
  }
  // Both paths leave measuringFont_ at the chosen font and previousFont_ at the font in force on
  // entry.
  AssignFont(measuringFont_, currentFont_);
  previousFont_ = previous;

  const TTopicFont font = FontOf(currentFont_);
  // Each line gives one item, with a Break item between lines; an empty line gets an EmptyFontLine
  // item of fixed size 18 by 15, whose text keeps the colon only when the argument had one.
  const std::vector<std::string> lines = CrLfLines(inlineText);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) AddKindItem(mk::Break);
    const std::string& line = lines[i];
    TVrnObjet* item = nullptr;
    if (!line.empty()) {
      // Fields are substituted only when "[#" occurs and only for measuring; the item stores the
      // raw line.
      const std::string shown = line.find("[#") == std::string::npos ? line : context_->SubstituteFields(line);
      int width = 0;
      // For PDF output tabs are measured as TabReplacement text; otherwise a line with tabs goes
      // through TabbedTextWidth and any other line through the plain measurer.
      if (PdfOutput) {
        width = measurer_->TextWidth(font, ReplaceAll(shown, "\t", TabReplacement));
      } else if (line.find('\t') != std::string::npos) {
        width = TabbedTextWidth(font, shown);
      } else {
        width = measurer_->TextWidth(font, shown);
      }
      item = AddItem(mk::FNT, width, "c", spec + ":" + line, measurer_->TextHeight(font, shown));
    } else {
      item = AddItem(mk::EmptyFontLine, 18, "c", hasInline ? spec + ":" : spec, 15);
    }
    if (item != nullptr) item->Class = cls;
  }
  // A non-empty last line means the change covers only this inline text, so the entry font comes
  // back; an empty last line (no inline text, or text ending in CR LF) leaves the new font in
  // force and saves the old one on fontStack_.
  if (!lines.back().empty()) {
    currentFont_ = previous;
  } else {
    fontStack_.push_back(previous);
  }
}

// ---------------------------------------------------------------- raw HTML tags and lists

void TImageTopic::BuildWebItem(const std::string& argument) {
  const std::string stripped = StripTag(argument);
  const std::string tag = LowerCase(stripped);
  std::string itemClass;
  const bool heading = IsHeadingTag(argument);
  bool listTag = false;
  if (heading) {
    // A closing heading pops the font BeginTagStyle saved; an opening one saves the font in force
    // and takes the tag's font. itemClass keeps the tag text unlowered, e.g. "H1" from "<H1>".
    if (tag.starts_with('/')) {
      EndTagStyle();
      headingClass_.clear();
    } else {
      BeginTagStyle(argument);
      headingClass_ = stripped;
    }
    itemClass = stripped;
  } else {
    // Other arguments may read "name:value": body values are appended to BodyAttributes after a
    // space, head lines are kept once each, and load values are joined with ";".
    const std::size_t colon = argument.find(':');
    const std::string name = argument.substr(0, colon);
    const std::string value = colon == std::string::npos ? std::string() : argument.substr(colon + 1);
    if (name == "body") {
      BodyAttributes += " " + value;
    } else if (name == "head") {
      std::string line = value;
      if (const std::size_t url = line.find("url("); url != std::string::npos) {
        // Only the file name of an address is kept.
        std::string address = line.substr(url + 4);
        // Example: "url(img/a.css)" becomes "url( a.css)"; the file name always follows one space,
        // text before "url(" is kept, and an address without a slash leaves the line unchanged.
        if (!address.empty() && address[0] == ' ') address.erase(0, 1);
        const std::size_t slash = address.find_last_of("/\\");
        if (slash != std::string::npos) line = line.substr(0, url + 4) + " " + address.substr(slash + 1);
      }
      if (HeadLines.IndexOf(line) < 0) HeadLines.Add(line);
    } else if (name == "load") {
      LoadScript += (LoadScript.empty() ? "" : ";") + value;
    }
    if (IsPreTag(argument)) {
      // An opening pre takes courier with empty inline text, which leaves that font in force, then
      // opens a box classed from the tag's class attribute; the closing tag undoes these in
      // reverse order, box first and font after.
      const auto attributes = ParseTagAttributes(argument);
      ++generating_;
      BuildFontItem("courier,-,-,:");
      --generating_;
      OpenBox((attributes ? attributes->Values("class") : std::string()) + "|5000,100,16777215,,0,16777215,0");
    }
    if (Holds(argument, "/pre") || Holds(argument, "/PRE")) {
      CloseBox();
      ++generating_;
      ParseFragment("<<FNT(END)>>");
      --generating_;
    }
    if (tag == "/ul" || tag == "/ol") {
      listTag = true;
      itemClosed_ = true;
      swallow_ = true;
      // Closing a list brings back the kind and counter of the enclosing list, or no list (kind
      // -1, depth 0) when none is saved, closes the list's box and restores the font saved when it
      // opened.
      if (listStack_.empty()) {
        listKind_ = -1;
        listDepth_ = 0;
        listCounter_ = 0;
      } else {
        listKind_ = listStack_.back().kind;
        listCounter_ = listStack_.back().counter;
        listStack_.pop_back();
        listDepth_ = listDepth_ > 0 ? listDepth_ - 1 : 0;
      }
      CloseBox();
      if (!listClassStack_.empty()) listClassStack_.pop_back();
      if (!listFontStack_.empty()) {
        int font = 0;
        if (TryStrToInt(listFontStack_.back(), font)) currentFont_ = font;
        listFontStack_.pop_back();
      }
      // The current paragraph is forgotten, so the next paragraph code starts a new one through
      // EnsureParagraph.
      currentParagraph_ = -1;
    } else if (tag == "ul" || Holds(tag, "ul ") || tag == "ol" || Holds(tag, "ol ")) {
      listTag = true;
      const bool bulleted = tag == "ul" || Holds(tag, "ul ");
      if (listStack_.size() >= kStackDepth) {
        // Deeper lists than the stacks hold are an error in the topic, not a
        // reason to write past them.
        ReportError("Erreur: " + argument);
      } else {
        // A list is nested when a list class is already stacked; the outer kind and counter are
        // saved so the outer numbering resumes after the inner list closes.
        const bool open = !listClassStack_.empty();
        listStack_.push_back({listKind_, listCounter_});
        listKind_ = bulleted ? 1 : 0;
        listCounter_ = 1;
        if (!bulleted) {
          // Example: start="5" begins the numbering at 5; a value that reads as 0 or not as a
          // number falls back to 1.
          if (const std::size_t start = argument.find("start=\""); start != std::string::npos) {
            const std::size_t end = argument.find('"', start + 7);
            listCounter_ = StrToIntDef(argument.substr(start + 7, end == std::string::npos ? std::string::npos : end - start - 7), 0);
            if (listCounter_ == 0) listCounter_ = 1;
          }
        }
        ++listDepth_;
        if (!open) swallow_ = true;
        const std::string word = bulleted ? "ul" : "ol";
        std::string cls = word;
        if (open) {
          const std::string& outer = listClassStack_.back();
          ++generating_;
          AddKindItem(mk::Break);
          --generating_;
          swallow_ = true;
          // Nested class names: "ul" inside "ul" gives "ul ul", while "ol" inside "ul" at depth 2
          // gives "ul-2".
          cls = outer.starts_with(word) ? outer + " " + word : outer + "-" + std::to_string(listDepth_);
        }
        listClassStack_.push_back(cls);
        listFontStack_.push_back(std::to_string(currentFont_));
        ++generating_;
        // The box opening is bracketed by PDF "breakoff" and "breakon" items.
        AddItem(mk::PDF, 0, "c", "breakoff", 0);
        --generating_;
        OpenBox(cls + kBoxSuffix);
        ++generating_;
        AddItem(mk::PDF, 0, "c", "breakon", 0);
        --generating_;
      }
    } else if (tag == "/li") {
      listTag = true;
      // swallow_ follows itemClosed_, which a closing list tag sets and an opening li clears.
      swallow_ = itemClosed_;
      CloseBox();
    } else if (tag == "li") {
      listTag = true;
      itemClosed_ = false;
      // The item box class carries the depth, e.g. "li_2" for an item of a list nested once.
      OpenBox("li_" + std::to_string(listDepth_) + kBoxSuffix);
      std::string run;
      // Bullets come from three fixed font runs chosen by depth: 1 or less, 2, and 3 or more.
      if (listKind_ == 1) {
        run = listDepth_ <= 1 ? "<<FNT(courrier,10,-,G:\x95)>>"
                              : listDepth_ == 2 ? "<<FNT(courrier,7,-,G:o)>>" : "<<FNT(courrier,12,-,G:\xB7)>>";
      } else if (listKind_ == 0) {
        // Numbered items take the list-style-type of the innermost list class; the counter is
        // written in roman numerals, letters or decimals and goes up after each item.
        const std::string cls = listClassStack_.empty() ? std::string() : listClassStack_.back();
        const std::string style = Trim(context_->GetListStyleType(cls));
        std::string number;
        if (style == "lower-roman") {
          number = LowerCase(IntToRoman(listCounter_));
        } else if (style == "upper-roman") {
          number = IntToRoman(listCounter_);
        } else if (style == "lower-alpha") {
          number = IntToLetters(listCounter_);
        } else if (style == "upper-alpha") {
          number = UpperCase(IntToLetters(listCounter_));
        } else {
          number = std::to_string(listCounter_);
        }
        const std::string& params = StyleOfClass(cls).fontParams;
        const std::size_t comma = params.find(',');
        // Numbers use courier with the class's remaining font fields: params "arial,10,-,-" give
        // "courier,10,-,-", and a class without parameters gives "courier,-,-,-".
        const std::string font = params == "-,-,-,-" || comma == std::string::npos ? "courier,-,-,-"
                                                                                    : "courier" + params.substr(comma);
        run = "<<FNT(" + font + ":" + number + ")>>";
        ++listCounter_;
      }
      if (!run.empty()) {
        ++generating_;
        ParseFragment(run);
        --generating_;
      }
    }
    // A list tag takes the innermost stacked list class, so a closing tag gets the class of the
    // list it returns to, or none at the outermost level.
    if (listTag && !listClassStack_.empty()) itemClass = listClassStack_.back();
  }

  // The raw tag is always stored as a WEB item; a class then adds a font item with empty inline
  // text, leaving the class's font in force, and sets the paragraph alignment when the class gives
  // one.
  TVrnObjet* item = AddItem(mk::WEB, 0, "c", argument, 0);
  if (item != nullptr) item->Class = itemClass;
  if (!itemClass.empty()) {
    ++generating_;
    const ClassStyle& style = StyleOfClass(itemClass);
    BuildFontItem(style.fontParams + ":");
    --generating_;
    if (style.aligned) SetParagraphAlignment(style.alignment);
  }
  if (heading) {
    ++generating_;
    AddKindItem(mk::Break);
    --generating_;
    swallow_ = true;
  }
}

// ---------------------------------------------------------------- components

void TImageTopic::BuildComponentItem(const std::string& argument) {
  std::string path, parameters;
  // FindScriptFile splits the argument into a file path and its parameters.
  context_->FindScriptFile(argument, path, parameters);
  const std::string lower = LowerCase(path);
  const bool exists = !path.empty() && context_->FileExists(path);
  if (exists && Holds(lower, ".mnu")) MenuFiles.Add(path);
  // The REF and ComponentEnd items bracket whatever the component's text produces, with
  // inComponent_ set in between.
  AddItem(mk::REF, 0, "c", argument, 0);
  AddDependency(path);
  inComponent_ = true;
  // The output of a component is made again from the code every time.
  ++generating_;
  // The file's text is parsed in place only when it exists, is not a ".lst" file and NoDesignMarks
  // is set.
  if (exists && !Holds(lower, ".lst") && NoDesignMarks)
    ParseFragment(Trim(context_->IncludeScriptOrSource(path, parameters)));
  // With "signet=true" in the parameters, in any case, each "titre" value that is non-empty after
  // field substitution, decoding and right trimming becomes a bookmark.
  if (Holds(LowerCase(parameters), "signet=true")) {
    for (const std::string& value : NamedPairValues(parameters, "titre")) {
      const std::string title = TrimRight(DecodeMarkupArgument(context_->SubstituteFields(value)));
      if (!title.empty()) Bookmarks.Add(title);
    }
  }
  AddItem(mk::ComponentEnd, 0, "c", argument, 0);
  --generating_;
  inComponent_ = false;
}

// ---------------------------------------------------------------- paragraph formats

void TImageTopic::EnsureParagraph() {
  // A ParagraphFormat item is added only when a paragraph is created here, so successive paragraph
  // codes share one paragraph until currentParagraph_ goes back to -1.
  if (currentParagraph_ >= 0) return;
  auto paragraph = std::make_unique<TParagraphe>();
  paragraph->FontIndex = currentFont_;
  paragraphs_.push_back(std::move(paragraph));
  currentParagraph_ = GetParagraphCount() - 1;
  AddKindItem(mk::ParagraphFormat);
}

void TImageTopic::BuildAlignItem(const std::string& content) {
  EnsureParagraph();
  const std::size_t colon = content.find(':');
  // Content reads "code:class,word" or "code:word"; the class defaults to "p" when the style sheet
  // has a rule for it.
  const std::string text = colon == std::string::npos ? std::string() : content.substr(colon + 1);
  std::string cls, word = text;
  if (const std::size_t comma = text.find(','); comma != std::string::npos) {
    cls = ParagraphValue(text.substr(0, comma));
    word = text.substr(comma + 1);
  }
  if (cls.empty() && context_->HasRule("p")) cls = "p";
  int alignment = 3;
  // Words are matched as substrings in this order; any other word, or none, gives 3, the value
  // AlignmentOfWord uses for justify.
  if (Holds(word, "Gauche")) {
    alignment = 0;
  } else if (Holds(word, "Droite")) {
    alignment = 2;
  } else if (Holds(word, "Centr\xE9")) {
    alignment = 1;
  }
  TParagraphe& paragraph = *paragraphs_[static_cast<std::size_t>(currentParagraph_)];
  paragraph.Alignment = static_cast<std::uint8_t>(alignment);
  paragraph.Class = cls;
  // Without a class the paragraph takes the font in force; with one, PDF output opens a box for
  // the class and keeps the alignment in pendingAlignment_, while other output only records the
  // class.
  if (cls.empty()) {
    paragraph.FontIndex = currentFont_;
  } else if (PdfOutput) {
    pendingAlignment_ = alignment;
    OpenBox(cls + kBoxSuffix);
    paragraphBoxOpen_ = true;
  }
}

void TImageTopic::BuildSpacingItem(const std::string& content, bool indent) {
  EnsureParagraph();
  TParagraphe& paragraph = *paragraphs_[static_cast<std::size_t>(currentParagraph_)];
  const std::size_t colon = content.find(':');
  std::string rest = colon == std::string::npos ? std::string() : content.substr(colon + 1);
  // Up to three comma-separated values fill the array in order, missing ones left empty: ":10,20"
  // gives "10", "20" and "".
  std::array<std::string, 3>& values = indent ? paragraph.Indent : paragraph.Spacing;
  for (std::string& value : values) {
    const std::size_t comma = rest.find(',');
    value = ParagraphValue(rest.substr(0, comma));
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
  }
  if (indent) {
    paragraph.NoIndent = false;
  } else {
    paragraph.NoSpacing = false;
  }
}

void TImageTopic::BuildFrameItem(const std::string& content) {
  EnsureParagraph();
  TParagraphe& paragraph = *paragraphs_[static_cast<std::size_t>(currentParagraph_)];
  const std::size_t colon = content.find(':');
  const std::string text = colon == std::string::npos ? std::string() : content.substr(colon + 1);
  const std::size_t comma = text.find(',');
  const std::string frame = text.substr(0, comma);
  const std::string rule = comma == std::string::npos ? std::string() : text.substr(comma + 1);
  // Substring tests run in this order, so a word holding both "Droite" and "Gauche" gives 5; no
  // match gives 0 for the frame and 4 for the rule.
  paragraph.Frame = Holds(frame, "Boite")    ? 1
                    : Holds(frame, "Haut")   ? 2
                    : Holds(frame, "Bas")    ? 3
                    : Holds(frame, "Droite") ? 5
                    : Holds(frame, "Gauche") ? 4
                                             : 0;
  paragraph.Rule = Holds(rule, "Normal")       ? 0
                   : Holds(rule, "Double")     ? 1
                   : Holds(rule, "Epaisse")    ? 2
                   : Holds(rule, "Ombr\xE9""e") ? 3
                                                : 4;
}

void TImageTopic::BuildIntactItem() {
  EnsureParagraph();
  paragraphs_[static_cast<std::size_t>(currentParagraph_)]->NotIntact = false;
}

void TImageTopic::SetParagraphAlignment(int value) {
  // Unlike EnsureParagraph, this creates the paragraph without adding a ParagraphFormat item.
  if (currentParagraph_ < 0) {
    auto paragraph = std::make_unique<TParagraphe>();
    paragraph->FontIndex = currentFont_;
    paragraphs_.push_back(std::move(paragraph));
    currentParagraph_ = GetParagraphCount() - 1;
  }
  paragraphs_[static_cast<std::size_t>(currentParagraph_)]->Alignment = static_cast<std::uint8_t>(value);
}

// ---------------------------------------------------------------- image maps

void TImageTopic::CollectMapTargets(const std::string& arguments) {
  std::string rest = arguments;
  // The first comma token is skipped; the second names the picture.
  CutToken(rest, ',');
  const std::string picture = context_->ResolvePicture(Trim(CutToken(rest, ',')));
  const std::size_t dot = picture.find_last_of('.');
  // The map file replaces the picture's last extension: "img/a.bmp" gives "img/a.map", and a name
  // without a dot gets ".map" appended.
  const std::string mapFile = (dot == std::string::npos ? picture : picture.substr(0, dot)) + ".map";
  if (!context_->FileExists(mapFile)) return;
  TIniFile32 map(mapFile);
  const int zones = map.ReadInteger("Setup", "Nombre zones", 0);
  // Sections "Z1" to "Zn" are read, n coming from the Setup count and capped at 10000; a macro's
  // target is its text after the first "!", or the whole macro, and is kept only if that topic
  // exists.
  for (int n = 1; n <= zones && n <= 10000; ++n) {
    const std::string macro = Trim(map.ReadString("Z" + std::to_string(n), "Macro", ""));
    if (macro.empty()) continue;
    const std::size_t bang = macro.find('!');
    const std::string target = Trim(bang == std::string::npos ? macro : macro.substr(bang + 1));
    if (context_->TopicExists(target)) TargetsFound.Add(target);
  }
}
