#include "Ss_memory.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// A zero-terminated text ends at its first zero byte.
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

TSS_String::TSS_String(TReallocate reallocate)
    : Reallocate_(reallocate != nullptr ? reallocate : &std::realloc) {
  Resize(kDefaultSize);
  Buffer_[0] = '\0';
}

TSS_String::~TSS_String() { std::free(Buffer_); }

void TSS_String::Resize(std::int32_t n) {
  Failed_ = false;
  void* block = n > 0 ? Reallocate_(Buffer_, static_cast<std::size_t>(n)) : nullptr;
  if (block == nullptr) {
    Failed_ = true;
    if (ThrowOnError) throw ESS_String_Error();
    return;
  }
  Buffer_ = static_cast<char*>(block);
  Capacity_ = n;
  // Storage smaller than the text cuts it: the buffer always holds a terminated
  // text. A shorter text already ends before this byte.
  Buffer_[n - 1] = '\0';
}

bool TSS_String::Reserve(std::size_t n) {
  if (n <= static_cast<std::size_t>(Capacity_)) return true;
  // A text of 2 GB or more does not fit the 32-bit capacity: as when memory is out.
  if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    Failed_ = true;
    if (ThrowOnError) throw ESS_String_Error();
    return false;
  }
  Resize(static_cast<std::int32_t>(n));
  return !Failed_;
}

std::size_t TSS_String::Length() const { return std::strlen(Buffer_); }

std::string_view TSS_String::Text() const { return {Buffer_, Length()}; }

void TSS_String::SetSize(std::int32_t n, bool truncate) {
  if (n < 1) n = 1;
  Size_ = n;
  if (truncate) {
    Resize(n);  // keeps the first n - 1 characters
  } else if (Length() < static_cast<std::size_t>(n)) {
    Resize(n);
  }
}

const char* TSS_String::Assign(std::string_view text) {
  text = UpToZero(text);
  if (Reserve(text.size() + 1)) {
    // memmove: the text may be a part of this very buffer.
    std::memmove(Buffer_, text.data(), text.size());
    Buffer_[text.size()] = '\0';
  }
  return Buffer_;
}

TSS_String& TSS_String::operator=(std::string_view text) {
  Assign(text);
  return *this;
}

TSS_String& TSS_String::operator=(const TSS_String& other) {
  if (&other != this) Assign(other.Text());
  return *this;
}

TSS_String& TSS_String::Append(std::string_view text) {
  text = UpToZero(text);
  const std::size_t length = Length();
  // A text inside this buffer moves when the storage does: keep its offset.
  const bool inside = text.data() >= Buffer_ && text.data() < Buffer_ + Capacity_;
  const std::size_t offset = inside ? static_cast<std::size_t>(text.data() - Buffer_) : 0;
  if (!Reserve(length + text.size() + 1)) return *this;
  const char* from = inside ? Buffer_ + offset : text.data();
  std::memmove(Buffer_ + length, from, text.size());
  Buffer_[length + text.size()] = '\0';
  return *this;
}

TSS_String& TSS_String::AppendInt(std::int32_t value) {
  // 12 bytes hold any 32-bit value with its sign and a terminator.
  char digits[12];
  char* end = digits + sizeof digits;
  char* at = end;
  // In 64 bits, so that the lowest value has a positive counterpart.
  std::int64_t rest = value < 0 ? -static_cast<std::int64_t>(value) : value;
  do {
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--at = '-';
  if (!Reserve(Length() + 12)) return *this;
  return Append(std::string_view(at, static_cast<std::size_t>(end - at)));
}

std::int32_t TSS_String::Find(std::string_view text) const {
  const auto at = Text().find(UpToZero(text));
  return at == std::string_view::npos ? -1 : static_cast<std::int32_t>(at);
}

void TSS_String::Delete(std::int32_t start, std::int32_t count) {
  const auto length = static_cast<std::int64_t>(Length());
  if (start < 0 || start >= length || count < 1) return;
  if (start + static_cast<std::int64_t>(count) > length)
    count = static_cast<std::int32_t>(length - start);
  // The rest of the text moves down, its terminator included.
  std::memmove(Buffer_ + start, Buffer_ + start + count,
               static_cast<std::size_t>(length - start - count + 1));
}
