/*
 * Runs the qpdf and poppler command-line readers on a written PDF through RunCapture, and turns
 * their text or JSON output into maps, lists and strings that tests can compare. It also reads the
 * file's own bytes back. ReadXref locates the cross-reference table, and its offsets are the basis
 * for CheckXrefOffsets, ObjectText and StreamData; StreamData in turn works on what ObjectText
 * returns. The byte readers expect carriage returns after "startxref", "xref" and "endobj". The
 * outline and link readers parse qpdf's JSON with Qt. No state is shared: each call runs its tool
 * again, and ReadXref parses the table again.
 */
#include "pdf_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>

// The whole result is returned, so a test can show qpdf's messages along with the exit code.
TCommandResult QpdfCheck(const std::string& pdf) { return RunCapture("qpdf --check " + ShellQuote(pdf)); }

// Each line is split at its first colon, so a value that holds its own colons stays whole. For
// example, "Pages:          3" gives key "Pages" and value "3". Lines without a colon are skipped,
// and a repeated key keeps its last value.
std::map<std::string, std::string> PdfInfo(const std::string& pdf) {
  std::map<std::string, std::string> fields;
  std::istringstream in(RunCapture("pdfinfo " + ShellQuote(pdf)).output);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // Only spaces are skipped here, not tabs, and trailing text is kept as it is.
    std::size_t v = colon + 1;
    while (v < line.size() && line[v] == ' ') ++v;
    fields[line.substr(0, colon)] = line.substr(v);
  }
  return fields;
}

// The output file "-" sends the text to standard output, which RunCapture collects.
std::string PdfText(const std::string& pdf) { return RunCapture("pdftotext -layout " + ShellQuote(pdf) + " -").output; }

// Success is judged only by the tool's exit code; the PNG file is not checked. -singlefile with
// the same first and last page writes exactly that page, under the given root with no page-number
// suffix.
bool RenderPdfPage(const std::string& pdf, int page, const std::string& png) {
  // The suffix test is case-sensitive: "a.png" gives the root "a", while "a.PNG" is refused and
  // false is returned before anything runs.
  if (png.size() < 4 || png.compare(png.size() - 4, 4, ".png") != 0) return false;
  const std::string n = std::to_string(page);
  // pdftoppm adds ".png" to the root it is given.
  return RunCapture("pdftoppm -r 72 -png -singlefile -f " + n + " -l " + n + " " + ShellQuote(pdf) + " " +
                    ShellQuote(png.substr(0, png.size() - 4)))
             .exitCode == 0;
}

// k counts every line, blank ones included, so the first two lines are always dropped whatever
// they hold. Blank lines after them are dropped too.
std::vector<std::string> PdfImagesList(const std::string& pdf) {
  std::vector<std::string> lines;
  std::istringstream in(RunCapture("pdfimages -list " + ShellQuote(pdf)).output);
  std::string line;
  int k = 0;
  while (std::getline(in, line))
    if (k++ >= 2 && !line.empty()) lines.push_back(line);
  return lines;
}

// Only the first whitespace-separated word of each row is taken, so a name containing spaces comes
// back cut. A blank row yields nothing, because the extraction fails.
std::vector<std::string> PdfFontNames(const std::string& pdf) {
  std::vector<std::string> names;
  std::istringstream in(RunCapture("pdffonts " + ShellQuote(pdf)).output);
  std::string line;
  int k = 0;
  while (std::getline(in, line)) {
    if (k++ < 2) continue;
    std::istringstream words(line);
    std::string name;
    if (words >> name) names.push_back(name);
  }
  return names;
}

// The last "startxref\r" in the bytes wins. Only the first subsection is read, and it must start
// at object 0. Each entry is taken as 20 bytes. A table that cannot be located, or that is cut
// short, gives an empty vector rather than a partial one.
std::vector<long long> ReadXref(const std::string& bytes) {
  std::vector<long long> offsets;
  const std::size_t sx = bytes.rfind("startxref\r");
  if (sx == std::string::npos) return offsets;
  // The 10 skips "startxref\r". atoll skips leading whitespace, so "startxref\r\n1234" reads as
  // 1234.
  const long long x = std::atoll(bytes.c_str() + sx + 10);
  // An offset past the end, or one that does not land on "xref\r", means no table.
  if (x < 0 || static_cast<std::size_t>(x) >= bytes.size() || bytes.compare(static_cast<std::size_t>(x), 5, "xref\r") != 0)
    return offsets;
  std::size_t p = static_cast<std::size_t>(x) + 5;
  int first = 0, count = 0;
  // A header "0 7" gives first 0 and count 7. A count of 0 leaves the vector empty, which
  // CheckXrefOffsets reports as no table.
  if (std::sscanf(bytes.c_str() + p, "%d %d", &first, &count) != 2 || first != 0) return offsets;
  // Entries are read from the byte just after the first carriage return following the subsection
  // header.
  p = bytes.find('\r', p) + 1;
  for (int k = 0; k < count; ++k) {
    if (p + 20 > bytes.size()) return {};
    // Only the first ten bytes of each entry are read. Generation and type are ignored, so free
    // entries come back as their stored numbers too.
    offsets.push_back(std::atoll(bytes.substr(p, 10).c_str()));
    p += 20;
  }
  return offsets;
}

// Every entry from 1 up is checked against generation 0. Entry 0, the free-list head, is skipped.
// For example, entry 3 holding 500 needs "3 0 obj" at byte 500; otherwise "object 3 not at 500; "
// is appended. An empty string means all entries agree.
std::string CheckXrefOffsets(const std::string& bytes) {
  const std::vector<long long> offsets = ReadXref(bytes);
  if (offsets.empty()) return "no cross-reference table";
  std::string failures;
  for (std::size_t k = 1; k < offsets.size(); ++k) {
    const std::string head = std::to_string(k) + " 0 obj";
    // A negative offset cast to size_t becomes a very large number, so it fails the bounds test
    // below and is reported rather than read.
    const auto at = static_cast<std::size_t>(offsets[k]);
    if (at + head.size() > bytes.size() || bytes.compare(at, head.size(), head) != 0)
      failures += "object " + std::to_string(k) + " not at " + std::to_string(offsets[k]) + "; ";
  }
  return failures;
}

// The table is parsed again on every call. A k of 0 or below, or one past the table, gives an
// empty string, and so does an object with no "endobj\r" after it. With the offset at 100 and
// "endobj\r" at 150, the result is the 56 bytes from 100: the +6 keeps "endobj" and drops its
// carriage return.
std::string ObjectText(const std::string& bytes, int k) {
  const std::vector<long long> offsets = ReadXref(bytes);
  if (k <= 0 || static_cast<std::size_t>(k) >= offsets.size()) return {};
  const auto at = static_cast<std::size_t>(offsets[static_cast<std::size_t>(k)]);
  const std::size_t end = bytes.find("endobj\r", at);
  if (end == std::string::npos) return {};
  return bytes.substr(at, end + 6 - at);
}

// An object that cannot be found gives an empty text, so both searches fail and an empty string is
// returned.
std::string StreamData(const std::string& bytes, int k) {
  const std::string obj = ObjectText(bytes, k);
  const std::size_t s = obj.find("stream\r\n");
  // rfind takes the last "endstream" in the object. The data therefore ends just before it,
  // including any line end written ahead of it.
  const std::size_t e = obj.rfind("endstream");
  if (s == std::string::npos || e == std::string::npos || e < s + 8) return {};
  // With "stream" at 40 and "endstream" at 90, the data is the 42 bytes starting at 48.
  return obj.substr(s + 8, e - s - 8);
}

namespace {
// Builds "Title@2{Child@3;Other}" recursively: "@" and the page appear only when destpageposfrom1
// is not null, and braces appear only when there are children.
std::string OutlineEntries(const QJsonArray& entries) {
  std::string s;
  for (const QJsonValue& v : entries) {
    const QJsonObject o = v.toObject();
    // The separator goes only between siblings at the same level; each level of braces starts
    // again with an empty string.
    if (!s.empty()) s += ";";
    s += o["title"].toString().toStdString();
    if (!o["destpageposfrom1"].isNull()) s += "@" + std::to_string(o["destpageposfrom1"].toInt());
    const QJsonArray kids = o["kids"].toArray();
    if (!kids.isEmpty()) s += "{" + OutlineEntries(kids) + "}";
  }
  return s;
}
}  // namespace

// If the output is not a JSON object, the raw output is returned after "unreadable: ", so the
// failing assertion shows what qpdf said. A file with no outline gives an empty string.
std::string QpdfOutline(const std::string& pdf) {
  const TCommandResult r = RunCapture("qpdf --json --json-key=outlines " + ShellQuote(pdf));
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.output));
  if (!doc.isObject()) return "unreadable: " + r.output;
  return OutlineEntries(doc.object()["outlines"].toArray());
}

// The first line, the column heading, is skipped. On each row the page and type words are read,
// and the rest of the line, without its leading spaces, is the address, so an address with inner
// spaces stays whole. A blank row yields nothing.
std::vector<std::string> PdfUrls(const std::string& pdf) {
  std::vector<std::string> urls;
  std::istringstream in(RunCapture("pdfinfo -url " + ShellQuote(pdf)).output);
  std::string line;
  int k = 0;
  while (std::getline(in, line)) {
    if (k++ == 0) continue;
    std::istringstream words(line);
    std::string page, type, url;
    if (words >> page >> type) {
      std::getline(words, url);
      while (!url.empty() && url.front() == ' ') url.erase(0, 1);
      urls.push_back(url);
    }
  }
  return urls;
}

namespace {
// qpdf's JSON (version 2): a string value without its "u:" or "b:" prefix.
std::string JsonText(const QJsonValue& v) {
  const QString s = v.toString();
  return (s.startsWith("u:") || s.startsWith("b:") ? s.mid(2) : s).toStdString();
}
}  // namespace

std::vector<std::string> QpdfLinks(const std::string& pdf) {
  std::vector<std::string> links;
  const TCommandResult r = RunCapture("qpdf --json=2 --json-key=pages --json-key=qpdf " + ShellQuote(pdf));
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.output));
  if (!doc.isObject()) return {"unreadable: " + r.output};
  const QJsonArray qpdf = doc.object()["qpdf"].toArray();
  // Fewer than two elements means the object table is missing; a one-element vector "no objects"
  // is returned instead of links.
  if (qpdf.size() < 2) return {"no objects"};
  // Element 1 maps keys such as "obj:12 0 R" to objects whose "value" holds the object itself.
  const QJsonObject objects = qpdf[1].toObject();
  // An indirect reference "n 0 R" read through; any other value as it is.
  auto deref = [&objects](const QJsonValue& v) -> QJsonValue {
    const QString s = v.toString();
    // "12 0 R" is looked up as objects["obj:12 0 R"]["value"]. A direct array, dictionary or
    // number passes through unchanged.
    if (v.isString() && s.endsWith(" R")) return objects["obj:" + s].toObject()["value"];
    return v;
  };
  std::map<QString, int> pageNumbers;
  const QJsonArray pages = doc.object()["pages"].toArray();
  // Every page is numbered in a first pass, so that links to a later page can be resolved in the
  // second.
  for (const QJsonValue& p : pages) pageNumbers[p.toObject()["object"].toString()] = p.toObject()["pageposfrom1"].toInt();
  for (const QJsonValue& p : pages) {
    const QString ref = p.toObject()["object"].toString();
    const QJsonObject page = deref(ref).toObject();
    const std::string at = "p" + std::to_string(pageNumbers[ref]) + ">";
    // /Annots may be an array or a reference to one; deref handles both. A page without it gives
    // an empty array and adds no links.
    for (const QJsonValue& a : deref(page["/Annots"]).toArray()) {
      const QJsonObject annot = deref(a).toObject();
      // Annotations of any other subtype are skipped, not reported as "other".
      if (annot["/Subtype"].toString() != "/Link") continue;
      const QJsonObject action = deref(annot["/A"]).toObject();
      const QJsonValue dest = deref(annot["/Dest"]);
      // The checks run in order: a URI action, then a remote or launch file, then a /Dest array,
      // then a GoTo action with an array destination. So a /Dest array is used before a GoTo
      // action's /D.
      if (action["/S"].toString() == "/URI") {
        links.push_back(at + "uri:" + JsonText(deref(action["/URI"])));
      } else if (action["/S"].toString() == "/GoToR" || action["/S"].toString() == "/Launch") {
        links.push_back(at + "file:" + JsonText(deref(action["/F"])));
      } else if (dest.isArray()) {
        // The first element of a destination array is the target page's reference. A reference
        // that is not one of the pages gives "?".
        const auto found = pageNumbers.find(dest.toArray().first().toString());
        links.push_back(at + "page:" + (found == pageNumbers.end() ? std::string("?") : std::to_string(found->second)));
      } else if (action["/S"].toString() == "/GoTo" && deref(action["/D"]).isArray()) {
        const auto found = pageNumbers.find(deref(action["/D"]).toArray().first().toString());
        links.push_back(at + "page:" + (found == pageNumbers.end() ? std::string("?") : std::to_string(found->second)));
      } else {
        links.push_back(at + "other");
      }
    }
  }
  return links;
}

// pdffonts rows are read from the end, because the type column is one or two words. The last five
// words are emb, sub, uni, object and id, so emb is always the fifth from the end. For example,
// "Arial TrueType WinAnsi yes no no 12 0" has 8 words and w[3] is "yes"; with "Type 1" there are 9
// words and w[4]. Rows of fewer than 7 words are skipped.
std::vector<std::pair<std::string, bool>> PdfFontsEmbedded(const std::string& pdf) {
  std::vector<std::pair<std::string, bool>> fonts;
  std::istringstream in(RunCapture("pdffonts " + ShellQuote(pdf)).output);
  std::string line;
  int k = 0;
  while (std::getline(in, line)) {
    if (k++ < 2) continue;
    // name, type (one or two words), encoding, emb, sub, uni, object, id
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() < 7) continue;
    fonts.emplace_back(w[0], w[w.size() - 5] == "yes");
  }
  return fonts;
}
