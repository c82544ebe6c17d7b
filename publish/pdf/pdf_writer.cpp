// TPdf: document model, object numbering, pages, text and the drawing
// operators. The objects written after the last page are in pdf_trailer.cpp,
// the CSS boxes in pdf_css_box.cpp.
#include "publish/pdf/pdf_writer.h"

#include <ctime>

#include "platform/vcl/sysutils.h"
#include "project/containers/zstream.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"

namespace {

// A bare carriage return ends every line written.
constexpr char CR = '\r';

// The general floating-point text with a point, but never in exponent form,
// which PDF does not read.
std::string RealText(double v) {
  std::string s = FloatToTextDot(v);
  if (s.find('E') == std::string::npos) return s;
  // For example, 1.5E-7 becomes "0.0000001500" and is trimmed to "0.00000015"; a value too small
  // for ten decimals trims to "-0" or to empty, and either one becomes "0".
  s = Format("%.10f", v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s.empty() || s == "-0") s = "0";
  return s;
}

std::string I(long long v) { return std::to_string(v); }

}  // namespace

// An indirect reference with generation 0, the only generation the writer uses.
std::string PdfObjRef(int number) { return I(number) + " 0 R"; }

// A name seen before returns its existing list without adding the text; names_ and lines_ run in
// parallel by index.
TStringList& TPdfPopupTopics::Add(const std::string& name, const std::string& text) {
  const int i = names_.IndexOf(name);
  if (i >= 0) return *lines_[static_cast<std::size_t>(i)];
  names_.Add(name);
  lines_.push_back(std::make_unique<TStringList>());
  lines_.back()->Add(text);
  return *lines_.back();
}

void TPdfPopupTopics::Clear() {
  names_.Clear();
  lines_.clear();
}

// ---------------------------------------------------------------- lifecycle

TPdf::TPdf(TPdfOutlineTree* outline) : outline_(outline) {
  // Capacity hints only; the containers still grow beyond 500.
  offsets_.reserve(500);
  pages_.reserve(500);
  imageFiles_.reserve(500);
  fonts_.reserve(20);
  // The canvas takes the page size at construction; later changes to PageWidth or PageHeight need
  // another ResetCanvas.
  ResetCanvas();
}

// A document never saved leaves no file: the sink is discarded.
TPdf::~TPdf() { CloseSink(false); }

void TPdf::ResetCanvas() {
  canvas_ = TPdfCanvas{};
  canvas_.Width = PageWidth;
  canvas_.Height = PageHeight;
}

// Must come before WriteHeader: it resets numbering to 0, so the info and catalog objects become 1
// and 2.
void TPdf::BeginDocument(const std::string& fileName) {
  FileName = fileName;
  const std::string folder = ExtractFilePath(fileName);
  if (!folder.empty()) ForceFolder(folder);
  // A sink left over from an earlier document is discarded before the counters are reset.
  CloseSink(false);
  body_.clear();
  flushed_ = 0;
  offsets_.clear();
  lastObject_ = 0;
  inPage_ = false;
  // The body goes to a temporary file beside the target as it grows, so that
  // memory stays flat however long the document; Save renames it into place.
  // When it cannot be made now, the body stays in memory and Save reports
  // the error.
  try {
    OpenSink();
  } catch (const Exception&) {
    // Save tries again and reports it.
  }
}

// Every body byte passes through here; without a sink, bytes only accumulate in memory until Save
// opens one.
void TPdf::Out(std::string_view bytes) {
  body_.append(bytes);
  if (sink_.IsOpen() && body_.size() >= (1u << 20)) SpillBody(false);
}

// Records the offset at the moment of numbering. Objects numbered ahead of writing (page tree,
// outlines, resources, annotation arrays) get their real offset later through SetOffset.
int TPdf::NewObject() {
  ++lastObject_;
  offsets_.push_back(BodyPosition());
  return lastObject_;
}

// Numbers outside the recorded range are ignored.
void TPdf::SetOffset(int obj) {
  if (obj >= 1 && obj <= static_cast<int>(offsets_.size())) offsets_[static_cast<std::size_t>(obj - 1)] = BodyPosition();
}

// Names the latest object number, so it must follow the NewObject it belongs to.
std::string TPdf::ObjHeader() const { return I(lastObject_) + " 0 obj"; }

std::string TPdf::ObjOpen() const { return ObjHeader() + CR + "<<"; }

std::string TPdf::GetCreationDate() {
  // The time is taken in UTC via POSIX gmtime_r and written as year through second with no
  // time-zone suffix.
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  return Format("D:%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                t.tm_sec);
}

// Outside a page, the text goes to the body and the result is the new position. Inside one,
// leading bytes up to space are dropped and a space is added unless the buffer ends in a space or
// CR, so operators never run together; the result is then 0.
std::int64_t TPdf::Write(std::string_view text) {
  if (!inPage_) {
    Out(text);
    return BodyPosition();
  }
  std::string_view t = text;
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= 32) t.remove_prefix(1);
  if (!ContentBuffer.empty() && ContentBuffer.back() != ' ' && ContentBuffer.back() != CR) ContentBuffer += ' ';
  ContentBuffer.append(t);
  return 0;
}

std::int64_t TPdf::WriteLn(std::string_view text) {
  std::string t(text);
  t += CR;
  return Write(t);
}

void TPdf::BeginText() { WriteLn("BT"); }

void TPdf::EndText() { Write("ET"); }

// The drawing operators are put before the page's text in the stream, so shapes and images are
// painted first and text lies over them.
void TPdf::MergeDrawing() {
  if (DrawingBuffer.empty()) return;
  ContentBuffer.insert(0, DrawingBuffer);
  DrawingBuffer.clear();
}

// ---------------------------------------------------------------- header

void TPdf::WriteHeader() {
  // Numbering order: info 1, catalog 2, page tree 3, outlines 4 when wanted, then one object per
  // font, then the reserved resource object.
  Out("%PDF-" + Version + CR);
  NewObject();
  std::string info = ObjOpen() + CR;
  // An explicit CreationDate wins over the current time.
  info += "/CreationDate(" + (CreationDate.empty() ? GetCreationDate() : CreationDate) + ")" + CR;
  const std::pair<const char*, const std::string*> values[] = {
      {"/Title(", &Title},       {"/Subject(", &Subject}, {"/Author(", &Author},
      {"/Keywords(", &Keywords}, {"/Creator(", &Creator}, {"/Producer(", &Producer},
  };
  // Empty fields are left out of the dictionary.
  for (const auto& [key, value] : values)
    if (!value->empty()) info += key + EscapePdfString(*value) + ")" + CR;
  info += ">>\rendobj\r";
  Out(info);
  WriteCatalog();
  WriteFonts();
  ReserveResources();
}

void TPdf::WriteCatalog() {
  NewObject();
  std::string s = ObjOpen() + CR;
  // The page tree and outline numbers are reserved here; Save writes those objects and corrects
  // their offsets.
  pagesObj_ = NewObject();
  s += "/Type/Catalog\r";
  s += "/Pages " + PdfObjRef(pagesObj_) + CR;
  outlinesObj_ = 0;
  if (OutlinesWanted) {
    outlinesObj_ = NewObject();
    s += "/Outlines " + PdfObjRef(outlinesObj_) + CR;
    s += "/PageMode/UseOutlines\r";
  }
  s += ">>\rendobj\r";
  Out(s);
}

void TPdf::WriteFonts() {
  fonts_.clear();
  int n = 0;
  // One Type1 font object per base font, in list order; the resource names SetFont builds ("F"
  // plus a number) must name these resources.
  for (const TPdfBaseFont& f : PdfBaseFonts) {
    ++n;
    const int obj = NewObject();
    fonts_.push_back({f.BaseFont, f.Resource, obj});
    std::string s = ObjOpen() + CR;
    s += Format("/Type/Font\r/Subtype/%s\r/Name/F%d\r/BaseFont/%s\r/Encoding /WinAnsiEncoding", "Type1", n,
                f.BaseFont);
    s += "\r>>\rendobj\r";
    Out(s);
  }
}

// Written later by WriteResources once the image objects exist.
void TPdf::ReserveResources() { resourcesObj_ = NewObject(); }

// ---------------------------------------------------------------- pages

void TPdf::NewPage(const std::string& name, bool hasAnnotations) {
  // A page left open would leave its content stream without an end.
  if (inPage_) EndPage();
  // The annotation array is numbered before the page so the page can refer to it; WriteAnnotations
  // writes it.
  const int annots = hasAnnotations ? NewObject() : -1;
  pages_.push_back(std::make_unique<TPdfPage>(name));
  TPdfPage* page = pages_.back().get();
  // The page is p, its content stream p + 1 and the stream's length p + 2; this holds only while
  // nothing else is numbered before EndPage.
  const int p = NewObject();
  page->PageObj = p;
  page->AnnotsObj = annots;
  currentPage_ = page;
  currentPageObj_ = p;
  // Only named pages are registered, and emplace keeps the first page of a name; unnamed pages
  // count as continuations in PageCountOf.
  if (!name.empty()) {
    currentTopic_ = name;
    pageByName_.emplace(name, static_cast<int>(pages_.size()) - 1);
  }
  std::string s = ObjOpen() + CR;
  s += "/Type/Page\r";
  s += "/Parent " + PdfObjRef(pagesObj_) + CR;
  if (hasAnnotations) s += "/Annots " + PdfObjRef(annots) + CR;
  s += "/Contents " + PdfObjRef(p + 1) + CR;
  s += ">>\rendobj\r";
  Out(s);

  contentObj_ = NewObject();
  s = ObjOpen() + CR;
  if (Compress) {
    s += "/Filter /FlateDecode \r";
  }
  s += "/Length " + PdfObjRef(contentObj_ + 1) + CR;
  s += ">>\rstream\r\n";
  Out(s);
  // The stream length counts from here, just after "stream\r\n".
  streamStart_ = BodyPosition();
  inPage_ = true;
  ContentBuffer.clear();
}

// With Compress, the content is zlib-packed to match the /FlateDecode filter declared in NewPage;
// if packing an empty page fails, packed is cleared and only the CR follows.
void TPdf::FlushContent() {
  if (Compress) {
    TMemoryStream packed;
    Tzstream z;
    if (ContentBuffer.empty()) {
      // An empty page still needs a whole zlib stream, or readers reject it.
      TMemoryStream nothing;
      try {
        z.CompressStream(nothing, packed);
      } catch (const Exception&) {
        packed.Clear();
      }
    } else {
      z.CompressText(ContentBuffer, packed);
    }
    Out(packed.Bytes());
  } else {
    Out(ContentBuffer);
  }
  Out(std::string_view("\r", 1));
}

void TPdf::EndPage() {
  if (!inPage_) return;
  inPage_ = false;
  // inPage_ is cleared first so that no later Write lands in the buffer being flushed.
  FlushContent();
  const std::int64_t length = BodyPosition() - streamStart_;
  Out("endstream\rendobj\r");
  NewObject();
  Out(ObjHeader() + CR + I(length) + CR + "endobj" + CR);
  ContentBuffer.clear();
  // A new content stream starts in the default graphics state, so cached operators must be written
  // again rather than skipped.
  ForgetOperators();
}

void TPdf::ForgetOperators() {
  fontOp_.clear();
  fontSizeOp_.clear();
  fillOp_.clear();
  lineWidthOp_.clear();
  strokeOp_.clear();
}

// ---------------------------------------------------------------- fonts and text

int TPdf::GetLeading(int size) {
  // Size 0 counts as 10; for example, 10 gives 10 × 14.5 / 12 ≈ 12.08 before PdfRound.
  if (size == 0) size = 10;
  return PdfRound(size * 14.5 / 12.0);
}

void TPdf::SetFont(const std::string& family, const std::string& styleLetters, int size) {
  const std::string fam = LowerCase(family);
  const std::string st = LowerCase(styleLetters);
  const bool bold = st.find('g') != std::string::npos;
  const bool italic = st.find('i') != std::string::npos;
  // "g" marks bold and "i" italic, giving a style offset of 0 to 3; for example, Times New Roman
  // bold italic is F13, Courier italic F3, and any other family F5 to F8.
  const int style = bold && italic ? 3 : bold ? 1 : italic ? 2 : 0;
  // Only the fourteen standard fonts are defined in the file: every other
  // family, Verdana included, is set in Helvetica.
  const int base = fam == "courier" ? 1 : fam == "times new roman" ? 10 : 5;
  fontResource_ = "F" + I(base + style);
  // A size of 0 or less keeps the size part from the previous call.
  if (size > 0) {
    fontSizePart_ = I(size) + " Tf " + I(GetLeading(size)) + " TL ";
  } else if (fontSizePart_.empty()) {
    // A font operator needs a size: the default text size until one is given.
    fontSizePart_ = "10 Tf " + I(GetLeading(10)) + " TL ";
  }
  const std::string op = "/" + fontResource_ + " " + fontSizePart_;
  // Nothing is written when the operator matches the last one.
  if (op == fontOp_) return;
  canvas_.Font.Name = family;
  if (size > 0) canvas_.Font.Size = size;
  fontOp_ = op;
  Write(op);
}

void TPdf::SetFontSize(int size) {
  const std::string op = "/" + fontResource_ + " " + I(size) + " Tf " + I(GetLeading(size)) + " TL ";
  fontSizeOp_ = op;
  // The size now differs from the last font operator: the next SetFont must be written.
  fontOp_.clear();
  Write(op);
}

void TPdf::SetTextColor(TColor color) {
  const std::string op = PdfColorOperator(color, true);
  if (op == fillOp_) return;
  Write(op);
  fillOp_ = op;
  // Text colour goes through Write into the content; fill colours for shapes go to DrawingBuffer
  // instead.
  TextColor = color;
}

void TPdf::SaveTextState() {
  // Snapshots the five cached operators; RestoreTextState writes the non-empty ones back and
  // restores the caches, so later duplicates are skipped correctly.
  savedOps_[0] = fontOp_;
  savedOps_[1] = fontSizeOp_;
  savedOps_[2] = fillOp_;
  savedOps_[3] = lineWidthOp_;
  savedOps_[4] = strokeOp_;
}

void TPdf::RestoreTextState() {
  for (const std::string& op : savedOps_)
    if (!op.empty()) Write(op);
  fontOp_ = savedOps_[0];
  fontSizeOp_ = savedOps_[1];
  fillOp_ = savedOps_[2];
  lineWidthOp_ = savedOps_[3];
  strokeOp_ = savedOps_[4];
}

void TPdf::TextAt(const std::string& text, int x, int y) {
  if (text.empty()) return;
  // y runs from the page top without TopMargin and is flipped to PDF's bottom-up axis, with the
  // origin shift added.
  Write(Format(" 1 0 0 1 %d %d Tm ", x + originX_, PageHeight - y - originY_));
  WriteLn("(" + EscapePdfString(text) + ") Tj ");
}

void TPdf::TextLineAt(const std::string& text, int x, int wordSpacing, int y) {
  if (text.empty()) return;
  // Here y runs from the body top, below TopMargin; the baseline is kept in lastBaseline_.
  const int b = PageHeight - TopMargin - y - originY_;
  lastBaseline_ = b;
  // Word spacing is written only when positive, so an earlier Tw stays in effect otherwise.
  if (wordSpacing > 0) Write(Format(" %d Tw ", wordSpacing));
  Write(Format(" 1 0 0 1 %d %d Tm ", x + originX_, b));
  WriteLn("(" + EscapePdfString(text) + ") Tj ");
}

// ---------------------------------------------------------------- drawing

void TPdf::SetFillColor(TColor color) { DrawingBuffer += PdfColorOperator(color, true) + CR; }

void TPdf::SetStrokeColor(TColor color) {
  // Only stroke colours are cached; SetFillColor writes its operator every time.
  const std::string op = PdfColorOperator(color, false);
  if (op == strokeOp_) return;
  DrawingBuffer += op + CR;
  strokeOp_ = op;
}

void TPdf::SetLineWidth(int width) {
  LineWidth = width;
  const std::string op = I(width) + " w";
  if (op == lineWidthOp_) return;
  DrawingBuffer += op + CR;
  lineWidthOp_ = op;
}

void TPdf::MoveTo(int x, int y) { DrawingBuffer += I(x + originX_) + " " + I(PdfY(y)) + " m" + CR; }

void TPdf::LineTo(int x, int y) { DrawingBuffer += I(x + originX_) + " " + I(PdfY(y)) + " l" + CR; }

void TPdf::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  auto px = [&](double x) { return RealText(x + originX_); };
  auto py = [&](double y) { return RealText(PageHeight - y - originY_); };
  DrawingBuffer += px(x1) + " " + py(y1) + " " + px(x2) + " " + py(y2) + " " + px(x3) + " " + py(y3) + " c" + CR;
}

void TPdf::Circle(int x, int y, int r) {
  // 0.552284749 is the standard circle constant 4(√2 − 1)/3, which lets four cubic Béziers
  // approximate the circle, one per quarter.
  const double k = r * 0.552284749;
  MoveTo(x + r, y);
  CurveTo(x + r, y + k, x + k, y + r, x, y + r);
  CurveTo(x - k, y + r, x - r, y + k, x - r, y);
  CurveTo(x - r, y - k, x - k, y - r, x, y - r);
  CurveTo(x + k, y - r, x + r, y - k, x + r, y);
}

// "s" closes and strokes the path; "b" closes, fills and strokes it.
void TPdf::CloseStroke() { DrawingBuffer += "s\r"; }

void TPdf::CloseFillStroke() { DrawingBuffer += "b\r"; }

void TPdf::Line(int x1, int y1, int x2, int y2) {
  DrawingBuffer += I(x1 + originX_) + " " + I(PdfY(y1)) + " m" + CR + I(x2 + originX_) + " " + I(PdfY(y2)) +
                   " l S" + CR;
}

// Takes its arguments in (x1, y1, y2, x2) order and reorders them for Line.
void TPdf::LineAbs(int x1, int y1, int y2, int x2) { Line(x1, y1, x2, y2); }

void TPdf::DashLine(int x1, int y1, int gap, int dash, int y2, int x2) {
  // Both y values run from the body top; the end x adds LeftMargin but the start x does not. q/Q
  // keep the dash, black and 1-point width local.
  const int by1 = PageHeight - TopMargin - y1 - originY_;
  const int by2 = PageHeight - TopMargin - y2 - originY_;
  DrawingBuffer += " q 0 g 1 w\r[" + I(dash) + " " + I(gap) + "] 0 d\r" + I(x1 + originX_) + " " + I(by1) + " m\r" +
                   I(LeftMargin + x2 + originX_) + " " + I(by2) + " l\rS\rQ\r";
}

void TPdf::DashLineAbs(int x1, int y1, int gap, int dash, int y2, int x2) {
  DrawingBuffer += " q [" + I(dash) + " " + I(gap) + "] 0 d\r" + I(x1 + originX_) + " " + I(PdfY(y1)) + " m\r" +
                   I(x2 + originX_) + " " + I(PdfY(y2)) + " l \rS Q\r";
}

void TPdf::RectOperators(int x, int y, TColor fill, TColor stroke, int height, int width) {
  const std::string strokeOp = PdfColorOperator(stroke, false);
  // y is already a bottom-up coordinate; the fill operator is written every time, and the stroke
  // operator is written and cached so SetStrokeColor can skip a repeat.
  DrawingBuffer += PdfColorOperator(fill, true) + strokeOp + I(x + originX_) + " " + I(y - originY_) + " " + I(width) +
                   " " + I(height) + " re f" + CR;
  strokeOp_ = strokeOp;
}

void TPdf::FillRect(int x, int y, TColor fill, TColor stroke, int height, int width) {
  // y is the rectangle's top in body coordinates; for example, PageHeight 842, TopMargin 50, y 100
  // and height 20 give a bottom at 672.
  RectOperators(x, PageHeight - TopMargin - y - height, fill, stroke, height, width);
}

void TPdf::FillRectBody(int x, int y, TColor fill, TColor stroke, int height, int width) {
  RectOperators(x, PageHeight - TopMargin - y - height, fill, stroke, height, width);
}

void TPdf::FillRectAbs(int x, int y, TColor fill, TColor stroke, int height, int width) {
  // Measures from the page top without TopMargin.
  RectOperators(x, PageHeight - y - height, fill, stroke, height, width);
}

int TPdf::ImageIndex(const std::string& file) {
  // Keyed by the exact path: two different files never share an entry.
  auto [it, added] = imageIndex_.emplace(file, static_cast<int>(imageFiles_.size()));
  if (added) imageFiles_.push_back(file);
  // Repeated paths get their first index, so each image is stored once however often it is drawn.
  return it->second;
}

void TPdf::DrawImage(const std::string& file, int x, int height, int width, int bottomY) {
  const int n = ImageIndex(file);
  const int y = PageHeight - TopMargin - bottomY - originY_;
  lastBaseline_ = y;
  // bottomY is the image's bottom edge in body coordinates; the cm matrix scales the unit image
  // square to width × height.
  DrawingBuffer += Format("q %d 0 0 %d %d %d cm /I%d Do Q", width, height, x + originX_, y, n) + CR;
}

void TPdf::DrawImageAbs(const std::string& file, int x, int height, int width, int y) {
  const int n = ImageIndex(file);
  y -= originY_;
  lastBaseline_ = y;
  DrawingBuffer += Format("q %d 0 0 %d %d %d cm /I%d Do Q", width, height, x + originX_, y, n) + CR;
}

// ---------------------------------------------------------------- links, destinations, look-ups

void TPdf::AddLink(int x, int y, bool launch, bool uri, const std::string& target, int height, int width) {
  // Links before any page are dropped. y is the link's bottom in body coordinates, because the
  // rectangle runs upward from Y by Height.
  if (currentPage_ == nullptr) return;
  TpdfLink link;
  link.X = x;
  link.Y = PageHeight - TopMargin - y;
  link.Width = width;
  link.Height = height;
  link.Target = target;
  link.Uri = uri;
  link.Launch = launch;
  currentPage_->Links.push_back(std::move(link));
}

void TPdf::AddDestination(const std::string& name, int height) {
  // Outside any page a destination would name no page object.
  if (currentPageObj_ == 0) return;
  // The destination keeps PageHeight - height, which WriteAnnotations uses as the top of an /XYZ
  // view.
  destinations_.push_back({name, TpdfLinksignet{currentPageObj_, PageHeight - height}});
  // Names are matched in lower case, and the first destination of a name wins.
  destinationIndex_.emplace(AnsiLowerCase(name), static_cast<int>(destinations_.size()) - 1);
}

bool TPdf::FindDestination(const std::string& name, int& pageObj, int& y) const {
  auto it = destinationIndex_.find(AnsiLowerCase(name));
  if (it == destinationIndex_.end()) return false;
  const TpdfLinksignet& d = destinations_[static_cast<std::size_t>(it->second)].second;
  pageObj = d.PageObj;
  y = d.Y;
  return true;
}

int TPdf::PageIndexOf(const std::string& name) const {
  auto it = pageByName_.find(name);
  // Returns 0 for an unknown name.
  return it == pageByName_.end() ? 0 : it->second;
}

int TPdf::PageObjOf(const std::string& name) const {
  auto it = pageByName_.find(name);
  return it == pageByName_.end() ? 0 : pages_[static_cast<std::size_t>(it->second)]->PageObj;
}

// Finds the page k places after the name's first page, or 0 when the name is unknown or the result
// falls outside the pages.
int TPdf::PageObjAfter(const std::string& name, int k) const {
  auto it = pageByName_.find(name);
  if (it == pageByName_.end()) return 0;
  const long long j = static_cast<long long>(it->second) + k;
  if (j < 0 || j >= static_cast<long long>(pages_.size())) return 0;
  return pages_[static_cast<std::size_t>(j)]->PageObj;
}

// Counts the name's first page plus the unnamed pages after it; for example, "A" at 4 with pages 5
// and 6 unnamed and page 7 named gives 3. An unknown name gives 0.
int TPdf::PageCountOf(const std::string& name) const {
  auto it = pageByName_.find(name);
  if (it == pageByName_.end()) return 0;
  std::size_t j = static_cast<std::size_t>(it->second) + 1;
  while (j < pages_.size() && pages_[j]->Name.empty()) ++j;
  return static_cast<int>(j - static_cast<std::size_t>(it->second));
}
