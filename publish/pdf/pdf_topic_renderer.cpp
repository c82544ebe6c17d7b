// The PDF topic renderer.
#include "publish/pdf/pdf_topic_renderer.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/vcl/sysutils.h"
#include "project/object/compile_log.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/glossary_links.h"
#include "publish/pdf/pdf_commands.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_object_pictures.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/field_codes.h"
#include "services/toolbox/image_resampling.h"
#include "services/toolbox/winhelp_macros.h"
#include "topic/display/backgrounds.h"
#include "topic/display/topic_layout.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"

namespace {

bool IsDrawnObject(int kind) {
  switch (kind) {
    case mk::FIG: case mk::SCR: case mk::WDG: case mk::DS3: case mk::BTN: case mk::CBT: case mk::BSP:
    case mk::TXT: case mk::ONG: case mk::DBT: case mk::ANI: case mk::BAN:
      return true;
    default:
      return false;
  }
}

bool IsPicture(int kind) { return kind == mk::BMP || kind == mk::P256 || kind == mk::MAP; }

// Pictures sit this many points below the top the layout gives them; a
// picture fitted to the body leaves them free, or its line would overrun the
// page and push what follows onto a page of its own.
constexpr int kPictureDrop = 3;

// The file field of a picture code's arguments.
std::string PictureName(const TVrnObjet& item) {
  const std::vector<std::string> fields = SplitArguments(item.Content);
  return fields.size() > 1 ? Trim(fields[1]) : std::string();
}

}  // namespace

TPdfTopicRenderer::TPdfTopicRenderer(TPdf& writer, TImageTopic& model, TPdfSource& source, const TpdfParam& param,
                                     TPdfProgress* progress, std::string scratch)
    : w_(writer), m_(model), source_(source), param_(param), progress_(progress), scratch_(std::move(scratch)),
      objects_(std::make_unique<TPdfObjectPictures>(IncludeTrailingPathDelimiter(scratch_))) {}

TPdfTopicRenderer::~TPdfTopicRenderer() {
  // The project's sheets alone again after a topic's own.
  if (topicSheet_) {
    try {
      source_.LoadStyleSheets({});
    } catch (...) {
    }
  }
  objects_->DeleteFiles();
  for (const std::string& f : made_) DeleteFile(f);
}

std::string TPdfTopicRenderer::PrepareMarkup(const std::string& markup) {
  return AddDefinitionLinks(ConvertUrlsToLinks(markup));
}

std::string TPdfTopicRenderer::TempFile(const std::string& name) {
  const std::string path = IncludeTrailingPathDelimiter(scratch_) + name;
  made_.push_back(path);
  return path;
}

bool TPdfTopicRenderer::ReadMarkup(const std::string& name, int number, std::string& markup, std::string& pageName) {
  pageName = name;
  if (number < 1 && number != -7) {
    // A generated page: a script gives its markup; the page is named after the text behind the last ":".
    const std::size_t colon = name.rfind(':');
    const std::string scriptCall = colon == std::string::npos ? name : name.substr(0, colon);
    pageName = colon == std::string::npos ? name : name.substr(colon + 1);
    std::string path, parameters;
    source_.FindScript(scriptCall, path, parameters);
    if (path.empty() || !FileExists(path)) {
      LastError = MsgPdfPageScriptMissing() + " " + scriptCall;
      return false;
    }
    markup = IncludeScriptOrSource(path, parameters);
    return true;
  }
  if (!source_.ReadTopic(name, markup)) {
    LastError = MsgPdfTopicUnreadable() + " " + name;
    return false;
  }
  if (number == -7) return true;
  markup += "\r\n<<BPG()>>" + source_.NotesComponent();
  const std::string header = source_.GlobalPage("GLOBALENTETE");
  const std::string footer = source_.GlobalPage("GLOBALBASDEPAGE");
  const std::size_t zone = markup.find("<<DEBUT ZONE FIXE>>");
  if (markup.find("DEBUT ZONE FIXE") == std::string::npos) {
    markup = header + markup + footer;
  } else {
    if (zone != std::string::npos) markup.insert(zone + 19, header);
    markup += footer;
  }
  markup = Trim(markup);
  return true;
}

bool TPdfTopicRenderer::Render(const std::string& name, int number) {
  LastError.clear();
  topic_ = number < 1 && number != -7 ? std::string() : name;
  std::string markup, pageName;
  if (!ReadMarkup(name, number, markup, pageName)) return false;
  // A generated page whose script writes nothing (a glossary without terms
  // or popup topics) would be a blank page with a bookmark: it is left out.
  if (number < 0 && number != -7 && Trim(markup).empty()) return true;
  TLog* log = source_.Log();
  if (log != nullptr) log->BeginTopic(pageName);

  // Frame script: the publication's, or the topic's own, which plain pages keep too.
  frameScript_.clear();
  frameParameters_.clear();
  if (!param_.PlainPages && !w_.Background.empty()) source_.FindScript(w_.Background, frameScript_, frameParameters_);
  if (!topic_.empty() && number != -7) {
    if (const std::string own = Trim(source_.TopicProperty(topic_, "_PDF_BACKGROUND_")); !own.empty()) {
      frameScript_.clear();
      frameParameters_.clear();
      source_.FindScript(own, frameScript_, frameParameters_);
      if (!FileExists(frameScript_)) frameScript_.clear();
    }
    // The topic's own style sheet joins the project's for its length.
    const std::string css = source_.TopicStyleSheet(topic_);
    if (!css.empty() || topicSheet_) source_.LoadStyleSheets(css);
    topicSheet_ = !css.empty();
  }

  // A screen background shows on pages that are not plain and that no frame script draws.
  screen_ = !param_.PlainPages && frameScript_.empty() && !topic_.empty() && number != -7
                ? source_.TopicScreen(topic_)
                : 0;

  w_.TopicTop = 0;
  m_.PdfOutput = true;
  m_.NoDesignMarks = true;
  m_.LayoutState().LeftMarginOverride = w_.LeftMargin + 5;
  m_.LayoutState().RightMarginOverride = std::max(0, w_.RightMargin - 5);
  m_.TopicName = topic_;
  // The topic's notes are read before its text is laid out: the references
  // are numbered from them and the notes component lists them.
  source_.BeginTopic(topic_);
  m_.SetText(PrepareMarkup(markup));
  if (progress_ != nullptr) {
    progress_->ShowTopic(pageName);
    progress_->ProcessMessages();
  }

  FitPictures();
  m_.Layout(0, w_.PageWidth);
  int fixed = 0, bottom = 0, widest = 0;
  m_.GetExtent(fixed, bottom, widest);
  w_.TopicHeight = bottom;

  s_ = 0;
  d_ = 0;
  spans_.clear();
  visible_ = true;
  tableRow_ = -1;
  tableIndex_ = -1;
  divisionColor_ = clNone;
  divisionColors_.assign(1, clNone);

  w_.NewPage(number < 1 && number != -7 ? pageName : topic_, true);
  if (number == -3) w_.GlossaryPage = w_.PageCount() - 1;
  if (number == -2) w_.IndexPage = w_.PageCount() - 1;
  if (number == -1) w_.ContentsPage = w_.PageCount() - 1;
  w_.BeginText();
  pageUsed_ = false;
  FirstPage(fixed);

  for (currentItem_ = 0; currentItem_ < m_.GetItemCount(); ++currentItem_) {
    if (w_.Cancelled || (progress_ != nullptr && progress_->Cancelled())) break;
    DrawItem(currentItem_);
  }

  w_.EndText();
  w_.MergeDrawing();
  DrawPageFrame();
  w_.MergeDrawing();
  w_.DrawingBuffer = w_.DeferredBuffer;
  w_.DeferredBuffer.clear();
  w_.EndPage();
  w_.SetOrigin(0, 0);
  if (log != nullptr) log->EndTopic();
  if (progress_ != nullptr) progress_->ProcessMessages();
  return true;
}

void TPdfTopicRenderer::FitPictures() {
  fits_.assign(static_cast<std::size_t>(m_.GetItemCount()), PictureFit{});
  fitsByCode_.clear();
  const int bodyWidth = w_.PageWidth - w_.LeftMargin - w_.RightMargin;
  const int bodyHeight = w_.GetBodyHeight();
  // A picture sits 5 points inside the body: that, not its place on the
  // page, is what must leave room for it (the left margin is already out of
  // the body's width).
  const int x = 5;
  const int zoom = w_.ImageZoom > 0 ? w_.ImageZoom : 100;
  for (int i = 0; i < m_.GetItemCount(); ++i) {
    TVrnObjet& item = *m_.GetItem(i);
    if (!IsPicture(item.Kind)) continue;
    const std::string file = ItemPictureFile(item);
    PictureFit& fit = fits_[static_cast<std::size_t>(i)];
    if (file.empty() || !FileExists(file)) continue;
    fit.File = file;
    fitsByCode_[item.Content] = fit;
    int width = item.LayoutValues[item_layout::NaturalWidth] > 0 ? item.LayoutValues[item_layout::NaturalWidth] : item.Width;
    int height = item.LayoutValues[item_layout::NaturalHeight] > 0 ? item.LayoutValues[item_layout::NaturalHeight] : item.Height;
    fit.Width = width;
    fit.Height = height;
    fitsByCode_[item.Content] = fit;
    const bool tooWide = x + width > bodyWidth;
    // Reducing keeps a picture within one body height too, so that it never
    // runs off the foot of its page.
    const bool tooTall = w_.ImageFitMode == 0 && height > bodyHeight - kPictureDrop;
    if ((!tooWide && !tooTall && zoom >= 100) || width <= 0 || height <= 0) continue;
    QImage picture = PdfLoadPicture(file);
    if (picture.isNull()) continue;
    if (picture.width() != width || picture.height() != height)
      picture = ResampleLanczos3(picture, width, height);
    int newWidth = tooWide ? bodyWidth - x - 7 : width * zoom / 100;
    if (newWidth <= 0) continue;
    int newHeight = 0;
    QImage result;
    if (tooWide && (w_.ImageFitMode == 1 || w_.ImageFitMode == 2)) {
      newHeight = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * newWidth / width)));
      newHeight = std::min(newHeight, height);
      const int left = w_.ImageFitMode == 2 ? (width - newWidth) / 2 : 0;
      const int top = w_.ImageFitMode == 2 ? (height - newHeight) / 2 : 0;
      result = picture.copy(left, top, newWidth, newHeight);
    } else {
      if (tooWide || tooTall) {
        // Reduced to the body, its height kept within one body height too
        // (less the drop of pictures below their line's top).
        newHeight = height;
        int w = width, h = height;
        const double scale =
            std::min(static_cast<double>(newWidth) / w, static_cast<double>(bodyHeight - kPictureDrop) / h);
        newWidth = std::max(1, static_cast<int>(w * scale));
        newHeight = std::max(1, static_cast<int>(h * scale));
      } else {
        newHeight = std::max(1, height * zoom / 100);
      }
      result = ResampleLanczos3(picture, newWidth, newHeight);
    }
    if (result.isNull()) continue;
    const std::string temp = TempFile("pdf_" + std::to_string(i) + "_" + ChangeFileExt(ExtractFileName(file), ".bmp"));
    if (!result.save(QString::fromStdString(temp), "BMP")) continue;
    fit.File = temp;
    fit.Width = result.width();
    fit.Height = result.height();
    item.LayoutValues[item_layout::NaturalWidth] = fit.Width;
    item.LayoutValues[item_layout::NaturalHeight] = fit.Height;
    item.Width = fit.Width;
    item.Height = fit.Height;
    fitsByCode_[item.Content] = fit;
  }
}

std::string TPdfTopicRenderer::ItemPictureFile(const TVrnObjet& item) const {
  const std::string name = PictureName(item);
  if (name.empty()) return {};
  return source_.ResolvePicture(name);
}

void TPdfTopicRenderer::FirstPage(int fixedZoneHeight) {
  TColor fixedColour = clNone, windowColour = clNone;
  if (!topic_.empty()) source_.TopicWindowColours(topic_, fixedColour, windowColour);
  bodyColor_ = windowColour == clNone ? clWhite : windowColour;
  TColor css = clNone;
  if (m_.Context().CssColorToColor(PdfCssPropertyValue("body", "background-color"), css)) bodyColor_ = css;
  w_.PageColor = bodyColor_;
  if (frameScript_.empty() && !param_.PlainPages && bodyColor_ != clWhite && bodyColor_ != clNone)
    w_.FillRect(w_.LeftMargin + 2, fixedZoneHeight, bodyColor_, bodyColor_, w_.GetBodyHeight() - fixedZoneHeight,
                w_.PageWidth - w_.RightMargin - w_.LeftMargin - 4);
  DrawScreen();
  if (frameScript_.empty() && !param_.PlainPages && fixedZoneHeight > 1 && fixedColour != clWhite &&
      fixedColour != clNone)
    w_.FillRect(w_.LeftMargin + 2, 0, fixedColour, fixedColour, fixedZoneHeight,
                w_.PageWidth - w_.LeftMargin - w_.RightMargin - 2);
}

void TPdfTopicRenderer::DrawScreen() {
  if (screen_ <= 0) return;
  std::string& file = screens_[screen_];
  if (file.empty()) {
    // Painted once a run on a white page of the page's size, a point a pixel.
    QImage page(std::max(1, w_.PageWidth), std::max(1, w_.PageHeight), QImage::Format_RGB32);
    page.fill(Qt::white);
    // Loading a background sets the page's left margin for the layout: the
    // topic's own is kept.
    const int margin = PageLeftMargin();
    m_.LoadBackgroundNumber(static_cast<std::uint8_t>(std::min(screen_, 255)));
    {
      QPainter painter(&page);
      m_.PaintBackground(painter, 0, 0);
    }
    SetPageLeftMargin(margin);
    const std::string path = TempFile("fond" + std::to_string(screen_) + ".jpg");
    if (!page.save(QString::fromStdString(path), "JPEG", 100)) return;
    file = path;
  }
  if (FileExists(file)) w_.DrawImageAbs(file, 0, w_.PageHeight, w_.PageWidth, 0);
}

// In PDF mode the layout sets a text item's top so that its bottom less its
// descent is the line's bottom; the baseline is one descent above that.
int TPdfTopicRenderer::Baseline(const TVrnObjet& item) const { return item.Y + item.Height - 2 * item.Descent - s_; }

void TPdfTopicRenderer::SelectFont(const TVrnObjet& item, TColor color) {
  const TTopicFont font = m_.FontOf(item.FontIndex);
  std::string style;
  if (font.Bold) style += "g";
  if (font.Italic) style += "i";
  if (param_.PlainPages && color == clWhite) color = clBlack;
  w_.SetTextColor(color);
  w_.SetFont(LowerCase(font.Name), style, font.Size);
}

void TPdfTopicRenderer::TextItem(const TVrnObjet& item, const std::string& text, TColor color) {
  SelectFont(item, color);
  if (!text.empty()) BreakIfNeeded(item);
  w_.TextLineAt(text, item.X + item.Paddings[0], 0, Baseline(item));
  if (!text.empty()) pageUsed_ = true;
}

void TPdfTopicRenderer::DrawItem(int index) {
  TVrnObjet& item = *m_.GetItem(index);
  const int kind = item.Kind;
  if (!item.Shown) return;
  // The codes of a table draw no box: a cell's class box is drawn by the
  // division that the cell opens, at the cell's place in the table.
  const bool tablePart = kind >= mk::TableStart && kind <= mk::RowEnd;
  if (!item.Class.empty() && visible_ && !tablePart && kind != mk::ParagraphEnd && kind != mk::ParagraphFormat) {
    if (IsCellDivision(index)) {
      DrawCellBox(item);
    } else {
      BreakIfNeeded(item);
      if (kind == mk::EmptyFontLine) DrawSpanBoxes(index, index, 0);
      else DrawClassBox(item);
    }
  }
  switch (kind) {
    case mk::FNT:
    case mk::Text: {
      if (!visible_) return;
      std::string text = item.Content;
      if (kind == mk::FNT) {
        const std::size_t colon = text.find(':');
        text = colon == std::string::npos ? std::string() : text.substr(colon + 1);
      }
      if (item.HasField || text.find("[#") != std::string::npos) text = SubstituteFields(text);
      TColor color = m_.FontOf(item.FontIndex).Color;
      if (!item.LinkTarget.empty() && !item.PlainLink && AddTopicLink(item))
        color = divisionColor_ != clNone ? divisionColor_ : w_.LinkColor;
      TextItem(item, text, color);
      break;
    }
    case mk::JMP:
    case mk::MCR: {
      if (!visible_) return;
      std::string text = item.Content.substr(0, item.Content.find('^'));
      if (item.HasField || text.find("[#") != std::string::npos) text = SubstituteFields(text);
      if (kind == mk::MCR)
        if (const std::size_t pc = text.find('%'); pc != std::string::npos) text = text.substr(pc + 1);
      TColor color = m_.FontOf(item.FontIndex).Color;
      if (!item.LinkTarget.empty() && AddTopicLink(item))
        color = divisionColor_ != clNone ? divisionColor_ : w_.LinkColor;
      TextItem(item, text, color);
      break;
    }
    case mk::EmptyFontLine:
      SelectFont(item, m_.FontOf(item.FontIndex).Color);
      break;
    case mk::BMP:
    case mk::P256:
    case mk::MAP: {
      if (!visible_) return;
      PictureFit fit;
      if (index < static_cast<int>(fits_.size())) fit = fits_[static_cast<std::size_t>(index)];
      if (fit.File.empty()) {
        const auto found = fitsByCode_.find(item.Content);
        if (found != fitsByCode_.end()) fit = found->second;
      }
      if (fit.File.empty()) return;
      // A picture that runs below the body starts a new page, unless it is
      // already at the top of one.
      if (BreaksAllowed && item.Y + fit.Height - s_ > w_.GetBodyHeight() && item.Y > s_) BreakPage(w_.GetBodyHeight() + s_ - item.Y);
      const int x = std::max(item.X, w_.LeftMargin) + item.Margins[0] + item.BorderWidths[0] + item.Paddings[0];
      // Pictures sit 3 points below the top the layout gives them, their bottom on the line's.
      const int y = item.Y + kPictureDrop + item.Margins[1] + item.BorderWidths[1] + item.Paddings[1];
      w_.DrawImage(fit.File, x, fit.Height, fit.Width, y + fit.Height - s_);
      pageUsed_ = true;
      if (kind == mk::MAP) {
        const std::string map = ChangeFileExt(ItemPictureFile(item), ".map");
        AddImageMapLinks(w_, map, x, y, s_, [this](const std::string& macro) {
          std::string text;
          return source_.ReadTopic(macro, text) ? macro : std::string();
        });
      } else if (!item.LinkTarget.empty()) {
        AddTopicLink(item);
      }
      break;
    }
    case mk::If:
      visible_ = EvalCondition(item.Content);
      break;
    case mk::Else:
      visible_ = !visible_;
      break;
    case mk::EndIf:
      visible_ = true;
      break;
    case mk::Break:
      if (visible_ && BreaksAllowed) BreakIfNeeded(item);
      break;
    case mk::ICB:
      if (visible_) w_.AddDestination(item.Content, item.Y - s_);
      break;
    case mk::Division:
      if (!SameText(Trim(item.Content), "END")) {
        divisionColors_.push_back(divisionColor_);
        divisionColor_ = m_.GetSubSelectorColor(item, "a", clNone);
      } else if (!divisionColors_.empty()) {
        divisionColor_ = divisionColors_.back();
        divisionColors_.pop_back();
      }
      break;
    case mk::PDF: {
      if (!visible_) return;
      TPdfCommandPlace place{item.X, item.Y, item.Width, item.Height, item.Descent, s_};
      TPdfCommandHost host;
      host.BreakPage = [this](int shortening) { BreakPage(shortening); };
      host.BreaksAllowed = &BreaksAllowed;
      host.Substitute = [](const std::string& t) { return SubstituteFields(t); };
      RunPdfCommand(w_, item.Content, place, host);
      break;
    }
    case mk::GBL:
      GlobalBlockFlag = item.Content.empty();
      break;
    case mk::BPG: {
      // What follows the topic's text (the project's footer) ends at the
      // foot of the page when it fits there: the rest is laid out again
      // from this point, that much lower.
      const int moved = s_ + w_.GetBodyHeight() - w_.BottomMargin - w_.TopicHeight + item.Y;
      if (moved > item.Y) {
        m_.LayoutState().StartHeightOverride = moved;
        m_.LayoutNeeded = true;
        m_.Layout(index, w_.PageWidth);
        m_.LayoutState().StartHeightOverride = -1;
      }
      break;
    }
    case mk::TableStart: {
      TTableau* table = m_.GetTable(item.TableIndex);
      if (table == nullptr) break;
      tableIndex_ = item.TableIndex;
      TTableau::TPdfPage page{s_ - w_.TopMargin, w_.TopMargin + w_.GetBodyHeight(), w_.PageHeight};
      std::string fitting, breaking;
      tableRow_ = table->BuildPdfCellOperators(m_.Context(), page, 0, fitting, breaking);
      w_.DrawingBuffer += fitting;
      w_.DeferredBuffer += breaking;
      break;
    }
    default:
      if (IsDrawnObject(kind) && visible_ && m_.ObjectsShown) {
        const int width = std::max(1, item.Width), height = std::max(1, item.Height);
        bool isNew = false;
        const std::string file = objects_->FileFor(item.Content + "|" + std::to_string(width) + "x" +
                                                       std::to_string(height), isNew);
        if (isNew) {
          QImage image(width, height, QImage::Format_RGB32);
          image.fill(Qt::white);
          {
            QPainter painter(&image);
            const int x = item.X, y = item.Y;
            item.X = 0;
            item.Y = 0;
            m_.DrawObjectItem(painter, 0, item, 0);
            item.X = x;
            item.Y = y;
          }
          image.save(QString::fromStdString(file), "BMP");
        }
        BreakIfNeeded(item);
        if (FileExists(file)) w_.DrawImage(file, item.X, height, width, item.Y + height - s_);
        pageUsed_ = true;
        if (!item.LinkTarget.empty()) AddTopicLink(item);
      }
      break;
  }
}

namespace {

// The writer's view of an item's box: its class, and the borders and
// paddings that the topic model read from the class (sides left, top,
// bottom, right there; top, left, bottom, right here).
TPdfBoxItem BoxOf(const TVrnObjet& item, const std::string& cls, int referenceWidth) {
  TPdfBoxItem box;
  box.Kind = item.Kind;
  box.CssClass = cls;
  box.ReferenceWidth = item.LayoutValues[0] > 0 ? item.LayoutValues[0] : referenceWidth;
  constexpr int kSide[4] = {1, 0, 2, 3};
  for (int i = 0; i < 4; ++i) {
    box.BorderWidth[i] = item.BorderWidths[static_cast<std::size_t>(kSide[i])];
    box.BorderColor[i] = item.BorderColors[static_cast<std::size_t>(kSide[i])];
  }
  box.PaddingLeft = item.Paddings[0];
  box.PaddingTop = item.Paddings[1];
  return box;
}

}  // namespace

void TPdfTopicRenderer::DrawClassBox(const TVrnObjet& item) {
  const int bodyWidth = w_.PageWidth - w_.LeftMargin - w_.RightMargin;
  TPdfBoxItem box = BoxOf(item, item.Class, bodyWidth);
  int x = item.X, y = item.Y, width = item.Width, height = item.Height;
  if (IsPicture(item.Kind)) {
    // A picture's size already holds its margins, borders and paddings; it
    // sits a little below its line's top.
    x = std::max(item.X, w_.LeftMargin) + item.Margins[0];
    y += kPictureDrop + item.Margins[1];
    width -= item.Margins[0] + item.Margins[3];
    height -= item.Margins[1] + item.Margins[2];
  } else if (item.Kind == mk::FNT || item.Kind == mk::Text || item.Kind == mk::JMP || item.Kind == mk::MCR) {
    // A run is laid out where its box starts, its size its text's: the
    // paddings and borders go around the glyphs, which stand one descent
    // above the run's top.
    width += item.Paddings[0] + item.Paddings[3] + item.BorderWidths[0] + item.BorderWidths[3];
    y -= item.Descent + item.Paddings[1] + item.BorderWidths[1];
    height += item.Paddings[1] + item.Paddings[2] + item.BorderWidths[1] + item.BorderWidths[2];
  }
  box.Width = width;
  w_.DrawCssBox(x, y - s_, box, bodyWidth - 2, height, width);
}

bool TPdfTopicRenderer::IsCellDivision(int index) const {
  const TVrnObjet& item = *m_.GetItem(index);
  if (item.Kind != mk::Division || index == 0 || item.TableIndex < 0 || item.Column < 0) return false;
  const TVrnObjet& before = *m_.GetItem(index - 1);
  return before.Kind == mk::CellStart && before.TableIndex == item.TableIndex && before.Row == item.Row &&
         before.Column == item.Column;
}

void TPdfTopicRenderer::DrawCellBox(const TVrnObjet& item) {
  int x = 0, y = 0, width = 0, height = 0;
  if (!m_.GetCellBox(item.TableIndex, item.Row, item.Column, x, y, width, height)) return;
  // A row that runs below the body goes on the next page with its box, as
  // its text does; one taller than the page stays where it starts.
  if (BreaksAllowed && y + height - s_ > w_.GetBodyHeight() && y > s_) BreakPage(w_.GetBodyHeight() + s_ - y);
  const int bodyWidth = w_.PageWidth - w_.LeftMargin - w_.RightMargin;
  TPdfBoxItem box = BoxOf(item, item.Class, bodyWidth);
  box.Kind = mk::RowStart;  // filled edge to edge, as the table fills its cells
  box.Width = width;
  w_.DrawCssBox(x, y - s_, box, bodyWidth - 2, height, width);
}

void TPdfTopicRenderer::DrawSpanBoxes(int span, int from, int depth) {
  const int bodyWidth = w_.PageWidth - w_.LeftMargin - w_.RightMargin;
  // The span start's own box: the layout reads it for font codes with text only.
  TVrnObjet start = *m_.GetItem(span);
  m_.ApplyItemBox(start, bodyWidth);
  const int count = m_.GetItemCount();
  for (int i = from; i < count; ++i) {
    const TVrnObjet& item = *m_.GetItem(i);
    if (i == span) {
      depth = 1;
      continue;
    }
    if (item.Kind == mk::EmptyFontLine) {
      ++depth;
      continue;
    }
    if (item.Kind == mk::FontEnd && --depth <= 0) return;
    if (item.Kind == mk::FontEnd || item.Kind == mk::BMP) continue;
    if (item.Y + item.Height - s_ > w_.GetBodyHeight()) {
      spans_.push_back({span, i, depth});
      return;
    }
    if (item.Width <= 0 || item.Height <= 0 || item_layout::IsHidden(item)) continue;
    // Each run of the span gets the span's box around its glyphs.
    TPdfBoxItem box = BoxOf(start, start.Class, bodyWidth);
    box.Kind = item.Kind;
    box.Width = item.Width;
    w_.DrawCssBox(item.X, item.Y - item.Descent - s_, box, bodyWidth - 2, item.Height, item.Width);
  }
}

void TPdfTopicRenderer::BreakIfNeeded(const TVrnObjet& item) {
  if (item.Kind == mk::Division) return;
  const std::string v = item.Class.empty() ? std::string() : LowerCase(PdfCssPropertyValue(item.Class, "page-break-before"));
  if (v == "avoid") return;
  if (item.Kind == mk::BMP && !v.empty() && v != "always") return;
  if (!BreaksAllowed && v != "always") return;
  // An item at the top of its page does not break it again.
  if ((item.Y + item.Height - s_ > w_.GetBodyHeight() && item.Y > s_) || (v == "always" && pageUsed_))
    BreakPage(w_.GetBodyHeight() + s_ - item.Y);
}

void TPdfTopicRenderer::BreakPage(int shortening) {
  d_ = shortening;
  w_.EndText();
  w_.MergeDrawing();
  DrawPageFrame();
  w_.MergeDrawing();
  w_.EndPage();
  w_.NewPage("", true);
  pageUsed_ = false;
  // The page's colour and background first: what the last page left for
  // this one (the rest of a table's rows) is drawn over them.
  std::string deferred;
  deferred.swap(w_.DeferredBuffer);
  w_.DrawingBuffer.clear();
  w_.BeginText();
  if (!param_.PlainPages && frameScript_.empty() && bodyColor_ != clWhite && bodyColor_ != clNone)
    w_.FillRect(w_.LeftMargin, 0, bodyColor_, bodyColor_, w_.GetBodyHeight(),
                w_.PageWidth - w_.RightMargin - w_.LeftMargin);
  // The background over the colour, as on the topic's first page.
  DrawScreen();
  w_.DrawingBuffer += deferred;
  if (currentItem_ < m_.GetItemCount()) {
    const TVrnObjet& item = *m_.GetItem(currentItem_);
    const TTopicFont font = m_.FontOf(item.PreviousFontIndex >= 0 ? item.PreviousFontIndex : item.FontIndex);
    std::string style;
    if (font.Bold) style += "g";
    if (font.Italic) style += "i";
    w_.SetTextColor(param_.PlainPages && font.Color == clWhite ? clBlack : font.Color);
    w_.SetFont(LowerCase(font.Name), style, font.Size);
  }
  w_.SetLineWidth(w_.LineWidth);
  w_.TopicTop = s_ + w_.GetBodyHeight();
  s_ = s_ + w_.GetBodyHeight() - d_;
  d_ = 0;
  // The spans that ran below the last page go on here.
  std::vector<SpanContinuation> pending;
  pending.swap(spans_);
  for (const SpanContinuation& c : pending) DrawSpanBoxes(c.Span, c.From, c.Depth);
  if (tableRow_ >= 0) {
    if (TTableau* table = m_.GetTable(tableIndex_); table != nullptr) {
      TTableau::TPdfPage page{s_ - w_.TopMargin, w_.TopMargin + w_.GetBodyHeight(), w_.PageHeight};
      std::string fitting, breaking;
      tableRow_ = table->BuildPdfCellOperators(m_.Context(), page, tableRow_, fitting, breaking);
      w_.DrawingBuffer += fitting;
      w_.DeferredBuffer += breaking;
    } else {
      tableRow_ = -1;
    }
  }
  if (progress_ != nullptr) progress_->ProcessMessages();
}

void TPdfTopicRenderer::DrawPageFrame() {
  if (frameScript_.empty()) return;
  w_.WriteLn("q");
  w_.WriteLn("BT");
  w_.SaveTextState();
  IncludeScriptOrSource(frameScript_, frameParameters_);
  w_.RestoreTextState();
  w_.WriteLn("ET");
  w_.WriteLn("Q");
}

bool TPdfTopicRenderer::AddTopicLink(const TVrnObjet& item) {
  std::string target = item.LinkTarget;
  bool web = false, file = false;
  if (StartsText("!", target)) target.erase(0, 1);
  if (StartsText("%!", target)) target.erase(0, 2);
  if (StartsText("EF(", target)) {
    // A web address or a file opened by the reader.
    target = target.substr(3);
    if (!target.empty() && target.back() == ')') target.pop_back();
    web = StartsText("http://", target) || StartsText("https://", target) || StartsText("www.", target) ||
          StartsText("mailto:", target) || StartsText("ftp://", target);
    file = !web;
  } else if (item.Kind == mk::MCR || item.MacroLink) {
    // Another macro leads somewhere only when it names a topic.
    const std::string resolved = ResolveMacroTarget(target);
    std::string text;
    target = !resolved.empty() && source_.ReadTopic(resolved, text) ? resolved : std::string();
  } else if (item.External) {
    web = StartsText("http", target) || StartsText("www.", target) || StartsText("mailto:", target);
    file = !web;
  }
  if (target.empty()) return false;
  if (!web && !file) {
    const std::string popup = source_.PopupText(target);
    if (!popup.empty()) {
      if (!GlossaryWanted || source_.HasGlossaryKeyword(target)) return false;
      TStringList& lines = w_.PopupTopics.Add(target, popup);
      if (!topic_.empty() && lines.IndexOf(topic_) < 0) lines.Add(topic_);
      target = "pdfg_" + target;
    }
  }
  w_.AddLink(item.X, item.Y + item.Height - item.Descent - s_, file, web, target, item.Height, item.Width);
  return true;
}
