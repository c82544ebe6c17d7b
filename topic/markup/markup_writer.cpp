// Writing a parsed topic back as markup, in the canonical form of each code.
//
// The text written parses into the same items and writes back byte for byte:
// items the parser made for a code are left out (the code makes them again),
// a line break that a code swallowed is written after it, a break that would
// be swallowed on reading is doubled, and characters of a text run that would
// read as markup are written as entities.
#include "services/text/string_routines.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"

namespace {

// How a code text reads back: 0 as one code of exactly its length, 1 not
// closed, 2 closed before its end.
int CodeReading(std::string_view code) {
  bool closed = false;
  const std::size_t end = ReadCodeEnd(code, 0, &closed);
  return !closed ? 1 : end == code.size() ? 0 : 2;
}

class TWriter {
 public:
  TWriter(const TItemStore& items, const std::vector<std::unique_ptr<TTableau>>& tables,
          const TParagraphList& paragraphs, bool withoutNotes)
      : items_(items), tables_(tables), paragraphs_(paragraphs), withoutNotes_(withoutNotes) {}

  // `expected` is the size the text will about have: growing a large text by
  // doubling copies it again and again, each time into fresh pages.
  std::string Write(int first, int last, std::size_t expected = 0) {
    out_.reserve(expected);
    for (int i = first; i <= last; ++i) i = WriteItem(i, last);
    FlushFont();
    return std::move(out_);
  }

 private:
  // A font code waiting to be written: the next font code of the same
  // specification and link, with nothing written between them, reads back as
  // a continuation of its last line, and so is written as one code with it.
  // The two codes are kept in buffers that are used again.
  struct TFontCode {
    std::string Spec;
    bool Colon = false;
    std::string Text;          // the lines, separated by CR LF
    bool FirstFilled = false;  // the first line was a font run, not an empty line
    bool LastFilled = false;
    std::string Target;
    int Comment = 0;
  };

  // Takes the code in next_.
  void QueueFont() {
    if (fontPending_ && font_.Spec == next_.Spec && font_.Target == next_.Target && font_.Comment == next_.Comment &&
        font_.LastFilled && next_.FirstFilled) {
      font_.Text += next_.Text;
      font_.LastFilled = next_.LastFilled;
      return;
    }
    FlushFont();
    std::swap(font_, next_);
    fontPending_ = true;
  }

  void FlushFont() {
    if (!fontPending_) return;
    fontPending_ = false;
    fontCode_.assign("<<FNT(");
    fontCode_ += font_.Spec;
    if (font_.Colon) {
      fontCode_ += ':';
      fontCode_ += font_.Text;
    }
    fontCode_ += ")>>";
    const int saved = wantComment_;
    wantComment_ = font_.Comment;
    if (font_.Target.empty()) {
      if (CloseCode(fontCode_)) Emit(fontCode_);
    } else {
      EmitCode(Linked(fontCode_, font_.Target));
    }
    wantComment_ = saved;
  }

  // Appends a piece of the output. Items made inside a comment are written
  // inside one again. A break that the code before would swallow on reading
  // is preceded by one more, which it swallows; a "<" ending a text run is
  // written as an entity when the piece would make it part of markup.
  void Emit(std::string_view piece) {
    if (piece.empty()) return;
    FlushFont();
    if (wantComment_ != openComment_) {
      // Comment marks leave the swallowed break as it is, as they do on reading.
      std::string marks = openComment_ != 0 ? "-->" : "";
      if (wantComment_ != 0) marks += "<!--";
      openComment_ = wantComment_;
      FixTrailingLess(marks[0]);
      out_ += marks;
    }
    if (swallowPending_ && piece[0] == '\r') out_ += "\r\n";
    swallowPending_ = false;
    FixTrailingLess(piece[0]);
    out_.append(piece);
  }

  void FixTrailingLess(char next) {
    if (trailingLess_ == std::string::npos) return;
    if (next == '<' || next == '!') out_.replace(trailingLess_, 1, "<<&60>>");
    trailingLess_ = std::string::npos;
  }

  // A code whose content holds brackets that do not balance is closed, so
  // that it does not run on into what follows; false for a code that would
  // end before its end.
  static bool CloseCode(std::string& code) {
    for (int guard = 0; guard <= static_cast<int>(code.size()); ++guard) {
      const int reading = CodeReading(code);
      if (reading == 0) return true;
      if (reading == 2) return false;
      code += ">>";
    }
    return false;
  }

  void EmitCode(std::string code) {
    if (CloseCode(code)) Emit(code);
  }

  // A code made of pieces, built in one reused buffer.
  void EmitCode(std::initializer_list<std::string_view> pieces) {
    code_.clear();
    for (std::string_view piece : pieces) code_.append(piece);
    if (CloseCode(code_)) Emit(code_);
  }

  void EmitText(const std::string& text) {
    // Most runs hold nothing that could read as markup.
    bool plain = true;
    for (const char c : text) {
      if (c == '<' || c == '\r' || c == '\0' || (c == '>' && wantComment_ != 0)) {
        plain = false;
        break;
      }
    }
    if (plain) {
      Emit(text);
      return;
    }
    std::string piece;
    piece.reserve(text.size());
    // The character n places before the one being added.
    auto before = [&](std::size_t n) -> char {
      if (piece.size() >= n) return piece[piece.size() - n];
      const std::size_t back = n - piece.size();
      return (openComment_ == wantComment_ && out_.size() >= back) ? out_[out_.size() - back] : '\0';
    };
    for (std::size_t k = 0; k < text.size(); ++k) {
      const char c = text[k];
      if (c == '>' && wantComment_ != 0 && before(1) == '-' && before(2) == '-') {
        // Inside a comment "-->" would end it.
        piece += "<<&62>>";
      } else if (c == '<' && k + 1 < text.size() && (text[k + 1] == '<' || text.compare(k + 1, 3, "!--") == 0)) {
        piece += "<<&60>>";
      } else if (c == '\r') {
        piece += "<<&13>>";
      } else if (c == '\0') {
        piece += "<<&0>>";
      } else {
        piece += c;
      }
    }
    Emit(piece);
    if (!piece.empty() && piece.back() == '<') trailingLess_ = out_.size() - 1;
  }

  // What reading the code again does with the line break after it.
  void AfterCode(const TVrnObjet& item) {
    if (item.SwallowedBreak) {
      swallowPending_ = false;
      Emit("\r\n");
    } else if (item.SetsSwallow) {
      swallowPending_ = true;
    }
  }

  // The code of an item under a link, inside the link code that made it.
  static std::string Linked(std::string code, const std::string& target) {
    CloseCode(code);
    if (target.empty()) return code;
    const bool percent = target.starts_with("%!");
    if (percent || target.starts_with('!')) {
      // Read back, a macro's caption starts at its first "%<<" or "<", and
      // has its entities turned into characters first: the macro form serves
      // only when neither moves the code.
      if (target.find('<') == std::string::npos && code.find("<<&") == std::string::npos &&
          (percent || code.find("%<<") == std::string::npos)) {
        std::string macro = "<<MCR(" + target.substr(percent ? 2 : 1) + (percent ? ":%" : ":") + code + ")>>";
        if (CloseCode(macro)) return macro;
      }
    }
    // A jump keeps its target as written, up to 255 characters.
    if (target.size() > 255) return code;
    const char separator = (target.find('^') != std::string::npos && target.find(',') != std::string::npos) ? '^' : ',';
    std::string jump = "<<JMP(" + code + separator + target + ")>>";
    // A target whose brackets would end the link early is left out.
    return CloseCode(jump) ? jump : code;
  }

  // Writes item i (and the items written with it); returns the last index used.
  int WriteItem(int i, int last) {
    TVrnObjet& item = *items_[i];
    if (item.Kind == mk::NoteZoneStart) {
      inZone_ = withoutNotes_;
      return i;
    }
    if (item.Kind == mk::NoteZoneEnd) {
      inZone_ = false;
      return i;
    }
    if (inZone_ || item.Generated) return i;
    wantComment_ = item.CommentSerial;

    if (!item.Alias.empty()) {
      // The items of one alias are written as its name, once.
      int end = i;
      const TVrnObjet* lastReal = &item;
      while (end + 1 <= last && item.CodeSerial != 0 && items_[end + 1]->CodeSerial == item.CodeSerial &&
             items_[end + 1]->Alias == item.Alias) {
        ++end;
        if (!items_[end]->Generated) lastReal = items_[end];
      }
      EmitCode("<<" + item.Alias + ">>");
      AfterCode(*lastReal);
      return end;
    }

    const std::string& content = item.Content;
    switch (item.Kind) {
      case mk::FNT:
      case mk::EmptyFontLine: {
        // The lines of one font code are written as that code.
        const std::size_t colon = content.find(':');
        next_.Spec.assign(content, 0, colon);
        next_.Colon = colon != std::string::npos;
        if (next_.Colon) {
          next_.Text.assign(content, colon + 1);
        } else {
          next_.Text.clear();
        }
        next_.FirstFilled = next_.LastFilled = item.Kind == mk::FNT;
        next_.Target = item.LinkTarget;
        next_.Comment = item.CommentSerial;
        int end = i;
        while (item.CodeSerial != 0 && end + 2 <= last) {
          const TVrnObjet& br = *items_[end + 1];
          const TVrnObjet& next = *items_[end + 2];
          if (br.Kind != mk::Break || br.CodeSerial != item.CodeSerial || br.Generated ||
              (next.Kind != mk::FNT && next.Kind != mk::EmptyFontLine) || next.CodeSerial != item.CodeSerial ||
              next.Generated)
            break;
          const std::size_t at = next.Content.find(':');
          next_.Colon = true;
          next_.Text += "\r\n";
          if (at != std::string::npos) next_.Text.append(next.Content, at + 1);
          next_.LastFilled = next.Kind == mk::FNT;
          end += 2;
        }
        QueueFont();
        return end;
      }
      case mk::JMP:
        EmitCode({"<<JMP(", content, ",", item.LinkTarget, ")>>"});
        break;
      case mk::BMP:
        EmitCode(Linked("<<BMP(" + content + ")>>", item.LinkTarget));
        break;
      case mk::REF:
        if (!content.empty()) EmitCode({"<<REF(", content, ")>>"});
        break;
      case mk::MCR:
        EmitCode("<<MCR(" + item.LinkTarget + ":" + (item.MacroLink ? "%" : "") + ReplaceAll(content, ":", "#58#") +
                 ")>>");
        break;
      case mk::WEB:
        EmitCode({"<<WEB(", content, ")>>"});
        break;
      case mk::TableStart: {
        const int t = item.TableIndex;
        if (t >= 0 && t < static_cast<int>(tables_.size()))
          EmitCode("<<TABLE" + tables_[static_cast<std::size_t>(t)]->WriteSpec() + ">>");
        break;
      }
      case mk::FixedZoneStart:
        EmitCode("<<DEBUT ZONE FIXE>>");
        break;
      case mk::If:
        EmitCode({"<<#IF(", content, ")>>"});
        break;
      case mk::Break:
        Emit("\r\n");
        break;
      case mk::Text:
        if (!item.Entity.empty()) {
          EmitCode({"<<", item.Entity, ">>"});
        } else {
          EmitText(content);
        }
        break;
      case mk::ComponentEnd:
        break;
      case mk::ParagraphFormat: {
        const int p = item.ParagraphIndex;
        if (p >= 0 && p < static_cast<int>(paragraphs_.size())) {
          const TParagraphe& format = *paragraphs_[static_cast<std::size_t>(p)];
          Emit(format.Markup());
          // Each paragraph code takes the break after it; INTACT's is written.
          swallowPending_ = format.NotIntact;
        }
        return i;
      }
      case mk::Division:
        EmitCode({"<<BKG(", content, ")>>"});
        break;
      case mk::FontEnd:
        EmitCode("<<FNT(END)>>");
        break;
      default:
        if (const char* name = CodeNameOfKind(item.Kind); name != nullptr) {
          EmitCode({"<<", name, "(", content, ")>>"});
        } else {
          EmitCode({"<<", content, ">>"});
        }
        break;
    }
    AfterCode(item);
    return i;
  }

  const TItemStore& items_;
  const std::vector<std::unique_ptr<TTableau>>& tables_;
  const TParagraphList& paragraphs_;
  bool withoutNotes_;
  bool inZone_ = false;
  bool swallowPending_ = false;
  int openComment_ = 0;
  int wantComment_ = 0;
  std::size_t trailingLess_ = std::string::npos;
  bool fontPending_ = false;
  TFontCode font_, next_;
  std::string fontCode_;
  std::string code_;
  std::string out_;
};

}  // namespace

std::string TImageTopic::GetMarkup(int first, int last) {
  if (first == 0) JoinAllTextRuns();
  if (first < 0) first = 0;
  if (last > GetItemCount() - 1) last = GetItemCount() - 1;
  if (last < first) return {};
  // The whole model reads back to about the text it was parsed from.
  const std::size_t expected = first == 0 && last == GetItemCount() - 1 ? text_.size() + text_.size() / 8 : 0;
  return TWriter(items_, tables_, paragraphs_, false).Write(first, last, expected);
}

std::string TImageTopic::GetMarkupWithoutNotes() {
  JoinAllTextRuns();
  std::string out = TWriter(items_, tables_, paragraphs_, true).Write(0, GetItemCount() - 1, text_.size() + text_.size() / 8);
  LayoutNeeded = false;
  return out;
}
