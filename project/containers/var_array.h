#pragma once
// A growable array of fixed-size elements kept in one raw block, and its byte
// variant. The block holds one extra element in front of the data: the scratch
// element through which Exchange swaps two elements, so that swapping needs no
// allocation whatever the element size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vcl/classes.h"

class TVarArray {
 public:
  // count 0, capacity -1 (nothing allocated), shrinking on.
  TVarArray(int elementSize, bool managed);
  virtual ~TVarArray();
  TVarArray(const TVarArray&) = delete;
  TVarArray& operator=(const TVarArray&) = delete;

  int ElementSize() const { return elementSize_; }
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  void* Data() const { return data_; }
  bool Managed() const { return managed_; }
  // When on (the default), every change of count recomputes the capacity, so a
  // shrinking array gives memory back; when off the capacity only grows.
  bool Shrink = true;
  // When set, receives the data pointer after every reallocation.
  void SetDataVariable(void** variable);

  // A negative n frees everything (count 0, capacity -1, data none). Raises
  // EOutOfMemory when the block cannot be had; the array is then unchanged.
  virtual void SetCount(int n);
  void Clear() { SetCount(0); }
  // Called for each element leaving (shrink) or joining (growth) a managed array.
  virtual void FinalizeElement(void* element) {}
  virtual void InitializeElement(void* element) {}
  // Swaps two elements through the scratch element.
  virtual void Exchange(void* p, void* q);
  // Byte-wise unsigned comparison over the element size: the difference of the
  // first differing pair, 0 when equal.
  virtual int Compare(const void* p, const void* q) const;
  // Exchange sort stepping back after each swap (stable, for short arrays).
  virtual void SimpleSort();
  // Recursive quicksort on the middle element.
  virtual void QuickSort();

  // Address of element i; the caller keeps i within the capacity.
  void* ItemPtr(int i) const { return static_cast<std::uint8_t*>(data_) + static_cast<std::ptrdiff_t>(i) * elementSize_; }
  int CompareAt(int i, int j) const { return Compare(ItemPtr(i), ItemPtr(j)); }
  void ExchangeAt(int i, int j) { Exchange(ItemPtr(i), ItemPtr(j)); }

  // count × element size bytes of data at the stream's position.
  void SaveToStream(TStream& stream) const;
  // The stream's whole content (from its start) becomes the data; count is its
  // size divided by the element size.
  void LoadFromStream(TStream& stream);

 private:
  void QuickSortRange(int lo, int hi);
  int elementSize_;
  int count_ = 0;
  int capacity_ = -1;
  void* data_ = nullptr;   // first element; the block begins one element earlier
  bool managed_;
  void** dataVariable_ = nullptr;
};

class EOutOfMemory : public Exception {
  using Exception::Exception;
};

// Element size 1, not managed; `Bytes` follows every reallocation.
class TByteVArray : public TVarArray {
 public:
  explicit TByteVArray(int n = 0);
  std::uint8_t* Bytes = nullptr;
  // No bound test: the caller keeps i below Count().
  std::uint8_t GetByte(int i) const { return Bytes[i]; }
  void SetByte(int i, std::uint8_t b) { Bytes[i] = b; }
  std::string AsString() const;
  void FromString(std::string_view s);
};
