/*
 * Wraps libjpeg so that a codec error becomes a false return instead of a call to exit. The error
 * manager's error_exit longjmps back into the helper that armed it. Each public function follows
 * the same steps: it creates the codec object, runs one setjmp-guarded helper, then destroys the
 * object whether or not the helper succeeded. Encoding writes through a destination manager that
 * appends to the caller's string in 64 KiB steps and trims the unused tail at the end.
 */
#include "publish/pdf/pdf_jpeg.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <csetjmp>
#include <cstring>

#include "topic/pictures/picture_loader.h"

namespace {

struct ErrorManager {
  // Must stay the first member: OnError casts the jpeg_error_mgr pointer back to the whole
  // ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  // Never returns to libjpeg. Control lands in the setjmp of the helper now running, which then
  // returns false.
  std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr) {}  // warnings of damaged data are not shown

void InitErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.output_message = OnMessage;
}

// Appends the encoder's output straight to a string, growing it in steps.
struct StringDestination {
  // First member, so the callbacks can cast cinfo->dest back to the whole struct.
  jpeg_destination_mgr pub;
  std::string* out;
  // Length of the string before this encoding began. Output is appended after it, and a failed
  // encode cuts the string back to it.
  std::size_t start;
};

constexpr std::size_t kStep = 64 * 1024;

void DestInit(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<StringDestination*>(cinfo->dest);
  // Example: a string holding 10 bytes grows to 10 + 65536, and the encoder writes from offset 10.
  d->out->resize(d->start + kStep);
  d->pub.next_output_byte = reinterpret_cast<JOCTET*>(d->out->data() + d->start);
  d->pub.free_in_buffer = kStep;
}

boolean DestEmpty(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<StringDestination*>(cinfo->dest);
  // libjpeg calls this only when the whole buffer is full, so the string's size is exactly the end
  // of the data written. The pointer is taken from data() again because resize may move the
  // storage.
  const std::size_t used = d->out->size();
  d->out->resize(used + kStep);
  d->pub.next_output_byte = reinterpret_cast<JOCTET*>(d->out->data() + used);
  d->pub.free_in_buffer = kStep;
  return TRUE;
}

void DestTerm(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<StringDestination*>(cinfo->dest);
  // Removes the bytes of the last step that the encoder did not fill.
  d->out->resize(d->out->size() - d->pub.free_in_buffer);
}

bool ReadHeader(jpeg_decompress_struct& cinfo, ErrorManager& err, std::string_view bytes, TJpegInfo& info) {
  // Armed in this frame so that any libjpeg error during the call returns false here; the caller
  // still destroys cinfo.
  if (setjmp(err.jump)) return false;
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
  info.Width = static_cast<int>(cinfo.image_width);
  info.Height = static_cast<int>(cinfo.image_height);
  info.Components = cinfo.num_components;
  return true;
}

bool Decode(jpeg_decompress_struct& cinfo, ErrorManager& err, std::string_view bytes, QImage& picture) {
  if (setjmp(err.jump)) return false;
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
  // CMYK and other component counts are refused, so only grey and colour data reach the RGB
  // conversion.
  if (cinfo.num_components != 1 && cinfo.num_components != 3) return false;
  // A frame header may claim any size: the budget is checked before the
  // decoder allocates anything for it.
  if (!WithinPixelBudget(cinfo.image_width, cinfo.image_height)) return false;
  // Grey data is expanded to three equal channels by libjpeg, which matches the three bytes per
  // pixel of RGB888.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // output_width and output_height are known only after jpeg_start_decompress.
  picture = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), QImage::Format_RGB888);
  if (picture.isNull()) return false;
  while (cinfo.output_scanline < cinfo.output_height) {
    // Each scanline is decoded straight into the picture's row, with no intermediate buffer.
    JSAMPROW row = picture.scanLine(static_cast<int>(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

bool Encode(jpeg_compress_struct& cinfo, ErrorManager& err, const QImage& rgb, int quality, StringDestination& dest) {
  if (setjmp(err.jump)) return false;
  cinfo.dest = &dest.pub;
  cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
  cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so that field is set first. The quality is set
  // afterwards so the defaults do not replace it.
  jpeg_set_defaults(&cinfo);
  // TRUE limits the quantisation values to the baseline range.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg's API takes non-const rows but only reads them when compressing.
    auto row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

}  // namespace

bool ReadJpegInfo(std::string_view bytes, TJpegInfo& info) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  InitErrors(err);
  cinfo.err = &err.pub;
  jpeg_create_decompress(&cinfo);
  const bool ok = ReadHeader(cinfo, err, bytes, info);
  jpeg_destroy_decompress(&cinfo);
  // A header that reports a width or height of zero also counts as a failure.
  return ok && info.Width > 0 && info.Height > 0;
}

bool DecodeJpegToRgb(std::string_view bytes, QImage& picture) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  InitErrors(err);
  cinfo.err = &err.pub;
  jpeg_create_decompress(&cinfo);
  const bool ok = Decode(cinfo, err, bytes, picture);
  jpeg_destroy_decompress(&cinfo);
  // Drops any partly decoded picture, so on failure the caller gets a null image.
  if (!ok) picture = QImage();
  return ok;
}

bool EncodeJpeg(const QImage& picture, int quality, std::string& out) {
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return false;
  QImage rgb;
  if (picture.format() == QImage::Format_RGB888) {
    // Already RGB888, so the picture is used without conversion.
    rgb = picture;
  } else if (picture.hasAlphaChannel()) {
    // Transparent parts show the white of the page.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < src.height(); ++y) {
      const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
      auto* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
      for (int x = 0; x < src.width(); ++x) {
        const int a = qAlpha(s[x]);
        // Premultiplied channels hold colour × a / 255, so adding 255 − a gives the colour laid
        // over white. Example: half-transparent red (128, 0, 0, alpha 128) becomes (255, 127,
        // 127). A channel never exceeds a, so no sum passes 255.
        d[x] = qRgb(qRed(s[x]) + 255 - a, qGreen(s[x]) + 255 - a, qBlue(s[x]) + 255 - a);
      }
    }
    rgb = flat.convertToFormat(QImage::Format_RGB888);
  } else {
    rgb = picture.convertToFormat(QImage::Format_RGB888);
  }
  // Out-of-range qualities are clamped to 0..100 rather than refused.
  if (quality < 0) quality = 0;
  if (quality > 100) quality = 100;
  jpeg_compress_struct cinfo;
  ErrorManager err;
  InitErrors(err);
  cinfo.err = &err.pub;
  jpeg_create_compress(&cinfo);
  StringDestination dest;
  dest.pub.init_destination = DestInit;
  dest.pub.empty_output_buffer = DestEmpty;
  dest.pub.term_destination = DestTerm;
  dest.out = &out;
  // Records where this encoding's data starts, so a failure removes only what this call appended.
  dest.start = out.size();
  const bool ok = Encode(cinfo, err, rgb, quality, dest);
  jpeg_destroy_compress(&cinfo);
  if (!ok) out.resize(dest.start);
  return ok;
}

QImage ToGrey24(const QImage& picture) {
  QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  for (int y = 0; y < rgb.height(); ++y) {
    uchar* p = rgb.scanLine(y);
    for (int x = 0; x < rgb.width(); ++x, p += 3) {
      // A plain average, not weighted by luminance. The sum is at most 765, so the result stays
      // within 0..255.
      const auto m = static_cast<uchar>((p[0] + p[1] + p[2]) / 3);
      p[0] = p[1] = p[2] = m;
    }
  }
  return rgb;
}
