/*
 * Turns read requests and replies into bytes and back. Write and Read hand a record to a
 * TWireWriter or TWireReader, whose overloads call Fields for a nested record and end at texts and
 * numbers. The bytes carry no field names, so both sides must be built with the same fields in the
 * same order. A reader that fails once stays failed, and the caller gets an empty optional instead
 * of a half-filled record.
 */
#include "ImportWire.h"

#include <charconv>
#include <concepts>
#include <type_traits>

namespace {

// Each record lists its fields once, in Fields(); the writer and the reader both walk
// that list, so a new field is one line there. A text is its length, ":" and its
// bytes; a number is its digits and ";"; a list is its count, ":" and its elements.

template <class T, class U>
concept Is = std::same_as<std::remove_const_t<T>, U>;

// T is deduced as const when writing and as plain when reading. Is ignores that const, so one list
// serves both directions.
template <class W, Is<TImportOptions> T>
void Fields(W& wire, T& options) {
  wire(options.includes);
  wire(options.defines);
  wire(options.flags);
}

template <class W, Is<TReadRequest> T>
void Fields(W& wire, T& request) {
  wire(request.headers);
  wire(request.options);
  wire(request.together);
}

template <class W, Is<TImportedItem> T>
void Fields(W& wire, T& item) {
  wire(item.name);
  wire(item.text);
  wire(item.section);
  wire(item.declarations);
}

// A value named Solid with the value 1 and an empty brief becomes "5:Solid1:10:". The lengths
// alone separate the fields, so a text may itself contain digits, colons or semicolons.
template <class W, Is<TEnumValue> T>
void Fields(W& wire, T& value) {
  wire(value.name);
  wire(value.value);
  wire(value.brief);
}

template <class W, Is<TClassEnum> T>
void Fields(W& wire, T& classEnum) {
  wire(classEnum.name);
  wire(classEnum.brief);
  wire(classEnum.values);
}

template <class W, Is<TImportedClass> T>
void Fields(W& wire, T& imported) {
  wire(imported.name);
  wire(imported.place);
  wire(imported.includeName);
  wire(imported.definedIn);
  wire(imported.introduction);
  wire(imported.functions);
  wire(imported.properties);
  wire(imported.events);
  wire(imported.bases);
  wire(imported.enums);
}

template <class W, Is<THeaderImport> T>
void Fields(W& wire, T& read) {
  wire(read.classes);
  wire(read.notes);
  wire(read.failure);
  wire(read.failureCode);
  wire(read.missingInclude);
  wire(read.specializations);
}

template <class W, Is<TUnreadableFile> T>
void Fields(W& wire, T& file) {
  wire(file.path);
  wire(file.error);
}

template <class W, Is<TReadReply> T>
void Fields(W& wire, T& reply) {
  wire(reply.read);
  wire(reply.dropped);
  wire(reply.unreadable);
}

class TWireWriter {
 public:
  void operator()(const std::string& text) {
    Number(text.size(), ':');
    bytes_ += text;
  }
  // A negative number wraps to a large unsigned one here, and the reader's cast back to the same
  // type restores it.
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  void operator()(const T& value) { Number(static_cast<unsigned long long>(value), ';'); }
  template <class T>
  void operator()(const std::vector<T>& list) {
    Number(list.size(), ':');
    for (const auto& element : list) (*this)(element);
  }
  template <class T>
  void operator()(const T& record) {
    Fields(*this, record);
  }
  std::string Bytes() && { return std::move(bytes_); }

 private:
  void Number(unsigned long long value, char end) {
    bytes_ += std::to_string(value);
    bytes_ += end;
  }
  std::string bytes_;
};

class TWireReader {
 public:
  explicit TWireReader(std::string_view bytes) : rest_(bytes) {}

  // The length is compared with what is left before anything is cut off, because remove_prefix
  // past the end is undefined. For "3:abc", Number consumes "3:" and the text takes the next three
  // bytes.
  void operator()(std::string& text) {
    const auto size = Number(':');
    if (!size || *size > rest_.size()) return Fail();
    text.assign(rest_.substr(0, *size));
    rest_.remove_prefix(*size);
  }
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  void operator()(T& value) {
    const auto number = Number(';');
    if (!number) return Fail();
    value = static_cast<T>(*number);
  }
  template <class T>
  void operator()(std::vector<T>& list) {
    const auto count = Number(':');
    // Every element takes at least two bytes: a count larger than that is damage.
    if (!count || *count > rest_.size()) return Fail();
    list.resize(*count);
    for (auto& element : list) {
      // After a failure the remaining elements would read nothing, so the walk ends here.
      if (!ok_) return;
      (*this)(element);
    }
  }
  template <class T>
  void operator()(T& record) {
    if (ok_) Fields(*this, record);
  }
  // Whether every field was read and nothing is left over.
  bool Whole() const { return ok_ && rest_.empty(); }

 private:
  // For "12;" from_chars stops at the semicolon, and three bytes are consumed. Missing digits and
  // a number too large for the type come back as an error. The test for the end must stay ahead of
  // *at, which would otherwise read past the bytes.
  std::optional<unsigned long long> Number(char end) {
    if (!ok_) return std::nullopt;
    unsigned long long value = 0;
    const auto [at, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
    if (error != std::errc() || at == rest_.data() + rest_.size() || *at != end) {
      Fail();
      return std::nullopt;
    }
    rest_.remove_prefix(static_cast<std::size_t>(at - rest_.data()) + 1);
    return value;
  }
  void Fail() { ok_ = false; }

  std::string_view rest_;
  bool ok_ = true;
};

template <class T>
std::string Write(const T& record) {
  TWireWriter writer;
  writer(record);
  return std::move(writer).Bytes();
}

// Whole() also refuses bytes left over after the last field, so a longer input does not pass as a
// valid record.
template <class T>
std::optional<T> Read(std::string_view bytes) {
  T record;
  TWireReader reader(bytes);
  reader(record);
  if (!reader.Whole()) return std::nullopt;
  return record;
}

}  // namespace

std::string WireOf(const TReadRequest& request) { return Write(request); }
std::string WireOf(const TReadReply& reply) { return Write(reply); }
std::optional<TReadRequest> RequestFromWire(std::string_view bytes) {
  return Read<TReadRequest>(bytes);
}
std::optional<TReadReply> ReplyFromWire(std::string_view bytes) { return Read<TReadReply>(bytes); }
