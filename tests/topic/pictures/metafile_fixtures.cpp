#include "metafile_fixtures.h"

namespace {

void Put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::int64_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

constexpr std::uint32_t kRed = 0x0000FF;  // COLORREF 0x00BBGGRR

// A WMF record: its size in 16-bit words, the function, the parameters.
std::string WmfRecord(int function, std::initializer_list<int> params) {
  std::string r;
  Put32(r, 3 + static_cast<std::int64_t>(params.size()));
  Put16(r, function);
  for (int p : params) Put16(r, p);
  return r;
}

std::string WmfBody(int unitsWide, int unitsHigh) {
  std::string records;
  records += WmfRecord(0x020B, {0, 0});                  // SETWINDOWORG y, x
  records += WmfRecord(0x020C, {unitsHigh, unitsWide});  // SETWINDOWEXT y, x
  // CREATEBRUSHINDIRECT: solid, red, no hatch.
  records += WmfRecord(0x02FC, {0, static_cast<int>(kRed & 0xFFFF), static_cast<int>(kRed >> 16), 0});
  records += WmfRecord(0x012D, {0});                                    // SELECTOBJECT 0
  records += WmfRecord(0x041B, {unitsHigh, unitsWide / 2, 0, 0});       // RECTANGLE b, r, t, l
  records += WmfRecord(0x0000, {});                                     // EOF
  std::string header;
  Put16(header, 1);      // memory metafile
  Put16(header, 9);      // header words
  Put16(header, 0x0300);
  Put32(header, (18 + static_cast<std::int64_t>(records.size())) / 2);
  Put16(header, 1);      // objects
  Put32(header, 7);      // largest record, in words
  Put16(header, 0);
  return header + records;
}

}  // namespace

std::string MakeWmf(int width, int height, int inch) {
  const int unitsWide = width * inch / 96, unitsHigh = height * inch / 96;
  std::string placeable;
  Put32(placeable, 0x9AC6CDD7);
  Put16(placeable, 0);
  Put16(placeable, 0);
  Put16(placeable, 0);
  Put16(placeable, unitsWide);
  Put16(placeable, unitsHigh);
  Put16(placeable, inch);
  Put32(placeable, 0);
  int checksum = 0;
  for (std::size_t i = 0; i < placeable.size(); i += 2)
    checksum ^= static_cast<unsigned char>(placeable[i]) | (static_cast<unsigned char>(placeable[i + 1]) << 8);
  Put16(placeable, checksum);
  return placeable + WmfBody(unitsWide, unitsHigh);
}

std::string MakeStandardWmf(int width, int height) { return WmfBody(width, height); }

std::string MakeEmf(int width, int height) {
  std::string records;
  // CREATEBRUSHINDIRECT: handle 1, solid red.
  Put32(records, 39);
  Put32(records, 24);
  Put32(records, 1);
  Put32(records, 0);
  Put32(records, kRed);
  Put32(records, 0);
  // SELECTOBJECT 1.
  Put32(records, 37);
  Put32(records, 12);
  Put32(records, 1);
  // RECTANGLE over the left half.
  Put32(records, 43);
  Put32(records, 24);
  Put32(records, 0);
  Put32(records, 0);
  Put32(records, width / 2);
  Put32(records, height);
  // EOF.
  Put32(records, 14);
  Put32(records, 20);
  Put32(records, 0);
  Put32(records, 16);
  Put32(records, 20);

  std::string header;
  Put32(header, 1);
  Put32(header, 88);
  Put32(header, 0);  // bounds, in device pixels
  Put32(header, 0);
  Put32(header, width - 1);
  Put32(header, height - 1);
  Put32(header, 0);  // frame, in hundredths of a millimetre
  Put32(header, 0);
  Put32(header, static_cast<std::int64_t>(width) * 2540 / 96);
  Put32(header, static_cast<std::int64_t>(height) * 2540 / 96);
  Put32(header, 0x464D4520);
  Put32(header, 0x10000);
  Put32(header, 88 + static_cast<std::int64_t>(records.size()));
  Put32(header, 5);  // records
  Put16(header, 2);  // handles
  Put16(header, 0);
  Put32(header, 0);  // description
  Put32(header, 0);
  Put32(header, 0);  // palette entries
  Put32(header, 3780);  // device size in pixels (one metre)...
  Put32(header, 3780);
  Put32(header, 1000);  // ...and in millimetres, so one pixel is 1/96 inch
  Put32(header, 1000);
  return header + records;
}
