#pragma once
// TSS_String: the export's growable buffer for one zero-terminated byte text.
//
// Storage grows to exactly the size an operation needs (no doubling), so the one
// line buffer of an export run stays as small as its longest line. A failed
// allocation keeps the text as it was, sets Failed and, while ThrowOnError is on
// (always so in the program), throws ESS_String_Error.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

// Thrown when a TSS_String cannot get the storage it needs. It carries no text:
// its type alone says what failed.
class ESS_String_Error : public std::exception {
 public:
  const char* what() const noexcept override { return "ESS_String_Error"; }
};

class TSS_String {
 public:
  // Gets storage as std::realloc does: the block moved to n bytes with its first
  // bytes kept, or null (the old block untouched) when there is no room.
  using TReallocate = void* (*)(void* block, std::size_t n);

  static constexpr std::int32_t kDefaultSize = 32;

  // `reallocate` is where the storage comes from; tests pass one that fails.
  explicit TSS_String(TReallocate reallocate = nullptr);
  TSS_String(const TSS_String&) = delete;  // never copied by value
  virtual ~TSS_String();

  // The storage to n bytes (n larger than the text, or SetSize's truncation).
  void Resize(std::int32_t n);
  // Size becomes n (at least 1). With truncate the storage becomes exactly n bytes
  // and the text keeps at most n - 1 characters; without, the storage becomes n
  // bytes only when the text is shorter than n.
  void SetSize(std::int32_t n, bool truncate);

  // The text becomes `text` up to its first zero byte; the buffer's text comes back.
  const char* Assign(std::string_view text);
  TSS_String& operator=(std::string_view text);
  TSS_String& operator=(const TSS_String& other);
  // Appends `text` up to its first zero byte.
  TSS_String& Append(std::string_view text);
  TSS_String& operator+=(std::string_view text) { return Append(text); }
  // Appends the value in decimal: a minus sign when negative, no leading zeros.
  TSS_String& AppendInt(std::int32_t value);
  TSS_String& operator+=(std::int32_t value) { return AppendInt(value); }

  // Position of the first occurrence of `text`, or -1.
  std::int32_t Find(std::string_view text) const;
  // Removes count characters from start on (fewer at the end of the text; a count
  // of 10000 deletes to the end). A negative start, a start at or beyond the end
  // or a count below 1 changes nothing.
  void Delete(std::int32_t start, std::int32_t count);

  std::string_view Text() const;
  // The storage itself, Capacity bytes, for a line-file record to read into. It
  // moves when the buffer grows: take it again after every change.
  char* Buffer() { return Buffer_; }
  std::int32_t Capacity() const { return Capacity_; }
  std::int32_t Size() const { return Size_; }
  bool Failed() const { return Failed_; }

  bool ThrowOnError = true;

 private:
  std::size_t Length() const;
  // Resize(n) unless the storage already holds n bytes; false when it failed.
  bool Reserve(std::size_t n);

  TReallocate Reallocate_;
  char* Buffer_ = nullptr;
  std::int32_t Capacity_ = 0;
  std::int32_t Size_ = kDefaultSize;
  bool Failed_ = false;
};
