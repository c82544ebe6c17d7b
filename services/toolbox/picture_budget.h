#pragma once
// The pixel budget of one picture, shared by every path that decodes a
// picture (the picture loader, thumbnails, the PDF writer's JPEG decoder,
// animation frames, picture export): a small crafted header may claim any
// size, and the claim is checked before anything is allocated or decoded.
#include <QByteArray>
#include <QImage>
#include <string>

inline constexpr long long kMaxPicturePixels = 100'000'000;

// True when a picture of that size stays within the budget.
inline bool WithinPixelBudget(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxPicturePixels / height;
}

// The size a picture's header declares, read without decoding its pixels;
// false when the header gives none (the decoder then finds out).
bool DeclaredPictureSize(const QByteArray& bytes, int& width, int& height);

// The message that names a picture refused for its size.
std::string PictureTooLargeText(const std::string& fileName, long long width, long long height);

// An empty text when the picture's header declares a size within the budget
// (or none); else the message that refuses it.
std::string PictureBudgetRefusal(const QByteArray& bytes, const std::string& fileName);

// The picture decoded from its bytes, once its declared size passed the
// budget; a null picture, and `refusal` set when given, for one that did
// not. A picture that cannot be decoded is null with no refusal.
QImage DecodePictureWithinBudget(const QByteArray& bytes, const std::string& fileName, std::string* refusal = nullptr);
