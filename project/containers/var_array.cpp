/*
 * Implements the growable array: SetCount alone sizes the raw block, keeping one scratch element
 * in front of data_ for Exchange, and runs the element hooks of a managed array as elements leave
 * or join. The sorts reach elements only through CompareAt and ExchangeAt, so overriding Compare
 * or Exchange changes how they order and move. Streams carry the raw bytes of count elements with
 * no header, and loading sizes the array from the stream's whole length.
 */
#include "project/containers/var_array.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "services/text/encoding.h"

// A size of zero or less becomes 1, so the divisions by the element size in the byte-count check
// and in LoadFromStream never divide by zero.
TVarArray::TVarArray(int elementSize, bool managed) : elementSize_(elementSize > 0 ? elementSize : 1), managed_(managed) {}

TVarArray::~TVarArray() { SetCount(-1); }

void TVarArray::SetDataVariable(void** variable) {
  dataVariable_ = variable;
  if (dataVariable_ != nullptr) *dataVariable_ = data_;
}

void TVarArray::SetCount(int n) {
  if (n == count_) return;
  int newCapacity;
  if (n < 0) {
    newCapacity = -1;
    n = 0;
  } else {
    // The step rounds the capacity up. For example, n = 40 gives step 6 and capacity (39 / 6 + 1)
    // × 6 = 42, while n = 10 gives step 4 and capacity 12.
    int step = n <= 16 ? 4 : n / 8 + 1;
    if (step > 4096) step = 4096;
    // Truncating division, so that n = 0 and n = 1 both give one step.
    long long cap = (static_cast<long long>(n - 1) / step + 1) * step;
    // The bound leaves room for the scratch element that the byte count below adds.
    if (cap > std::numeric_limits<int>::max() - 1) throw EOutOfMemory("Mémoire insuffisante"_a);
    newCapacity = static_cast<int>(cap);
    if (!Shrink && newCapacity < capacity_) newCapacity = capacity_;
  }
  if (newCapacity != capacity_) {
    void* block = nullptr;
    if (newCapacity >= 0) {
      // The block holds capacity + 1 elements, the scratch one first; the division check catches a
      // size_t product that wrapped.
      const std::size_t bytes = (static_cast<std::size_t>(newCapacity) + 1) * static_cast<std::size_t>(elementSize_);
      if (bytes / static_cast<std::size_t>(elementSize_) != static_cast<std::size_t>(newCapacity) + 1)
        throw EOutOfMemory("Mémoire insuffisante"_a);
      // realloc needs the start of the block, which lies one element before data_.
      void* old = data_ != nullptr ? static_cast<std::uint8_t*>(data_) - elementSize_ : nullptr;
      // Elements that leave a managed array are finalised before the block shrinks.
      if (managed_)
        for (int i = n; i < count_; ++i) FinalizeElement(ItemPtr(i));
      block = std::realloc(old, bytes);
      if (block == nullptr) throw EOutOfMemory("Mémoire insuffisante"_a);
      data_ = static_cast<std::uint8_t*>(block) + elementSize_;
    } else {
      if (managed_)
        for (int i = 0; i < count_; ++i) FinalizeElement(ItemPtr(i));
      if (data_ != nullptr) std::free(static_cast<std::uint8_t*>(data_) - elementSize_);
      data_ = nullptr;
    }
    capacity_ = newCapacity;
    if (dataVariable_ != nullptr) *dataVariable_ = data_;
  } else if (managed_) {
    for (int i = n; i < count_; ++i) FinalizeElement(ItemPtr(i));
  }
  const int old = count_;
  count_ = n;
  if (managed_)
    for (int i = old; i < n; ++i) InitializeElement(ItemPtr(i));
}

void TVarArray::Exchange(void* p, void* q) {
  if (p == q || data_ == nullptr) return;
  // The scratch element is the one just before element 0.
  void* scratch = static_cast<std::uint8_t*>(data_) - elementSize_;
  std::memcpy(scratch, p, elementSize_);
  std::memcpy(p, q, elementSize_);
  std::memcpy(q, scratch, elementSize_);
}

int TVarArray::Compare(const void* p, const void* q) const {
  const auto* a = static_cast<const std::uint8_t*>(p);
  const auto* b = static_cast<const std::uint8_t*>(q);
  for (int i = 0; i < elementSize_; ++i)
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
  return 0;
}

void TVarArray::SimpleSort() {
  int i = 1;
  while (i < count_) {
    // Stepping back after a swap lets a moved element keep sinking; equal neighbours are never
    // swapped.
    if (CompareAt(i - 1, i) > 0) {
      ExchangeAt(i - 1, i);
      if (i > 1) --i;
    } else {
      ++i;
    }
  }
}

void TVarArray::QuickSort() {
  if (count_ > 1) QuickSortRange(0, count_ - 1);
}

void TVarArray::QuickSortRange(int lo, int hi) {
  // Recurse into the smaller part and loop over the larger, so the depth stays
  // logarithmic whatever the data. The pivot is copied aside because the
  // exchanges move it.
  std::string pivot(static_cast<std::size_t>(elementSize_), '\0');
  while (lo < hi) {
    int i = lo, j = hi;
    std::memcpy(pivot.data(), ItemPtr(lo + (hi - lo) / 2), elementSize_);
    do {
      while (Compare(ItemPtr(i), pivot.data()) < 0) ++i;
      while (Compare(ItemPtr(j), pivot.data()) > 0) --j;
      if (i <= j) {
        ExchangeAt(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - lo < hi - i) {
      if (lo < j) QuickSortRange(lo, j);
      lo = i;
    } else {
      if (i < hi) QuickSortRange(i, hi);
      hi = j;
    }
  }
}

void TVarArray::SaveToStream(TStream& stream) const {
  if (count_ > 0) stream.WriteBuffer(data_, static_cast<std::int64_t>(count_) * elementSize_);
}

void TVarArray::LoadFromStream(TStream& stream) {
  const std::int64_t size = stream.Size();
  // Trailing bytes that do not fill a whole element are not loaded.
  const std::int64_t n = size / elementSize_;
  if (n > std::numeric_limits<int>::max() - 8) throw EOutOfMemory("Mémoire insuffisante"_a);
  SetCount(static_cast<int>(n));
  stream.SetPosition(0);
  if (n > 0) stream.ReadBuffer(data_, n * elementSize_);
}

TByteVArray::TByteVArray(int n) : TVarArray(1, false) {
  // Bytes is registered before SetCount so that it receives the first block's address.
  SetDataVariable(reinterpret_cast<void**>(&Bytes));
  SetCount(n);
}

std::string TByteVArray::AsString() const {
  return Count() > 0 ? std::string(reinterpret_cast<const char*>(Bytes), static_cast<std::size_t>(Count())) : std::string();
}

void TByteVArray::FromString(std::string_view s) {
  if (s.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() - 8)) throw EOutOfMemory("Mémoire insuffisante"_a);
  SetCount(static_cast<int>(s.size()));
  if (!s.empty()) std::memcpy(Bytes, s.data(), s.size());
}
