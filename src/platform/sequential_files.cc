#include "platform/sequential_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

// Tests may stand in for the write of an appending file, to slow it down or
// to make it fail partway; the game itself leaves this undefined.
extern "C" [[gnu::weak]] ssize_t NoughtsAppendWriteForTests(int fd, const void* bytes, size_t size);

namespace noughts {

namespace {

constexpr int kLowestNumber = 1;
constexpr int kHighestNumber = 255;
constexpr int kNoByte = -1;               // the end of the readable data
constexpr unsigned char kEndOfData = 26;  // nothing after this byte is read
constexpr uint64_t kInt64Max = std::numeric_limits<int64_t>::max();

bool IsFileNumber(int number) {
  return number >= kLowestNumber && number <= kHighestNumber;
}
constexpr bool IsLineEnd(int c) {
  return c == '\r' || c == '\n';
}

// Whether a byte ends an unquoted field (a comma or a line end), as a table so
// that a scan tests one entry per byte.
constexpr std::array<bool, 256> kEndsField = [] {
  std::array<bool, 256> ends{};
  for (int c = 0; c < 256; ++c) ends[c] = c == ',' || IsLineEnd(c);
  return ends;
}();

// The first `byte` in [from, to), or `to`. A field is mostly shorter than
// 16 bytes: one vector compare finds its end without a call or a branch.
const char* FindByte(const char* from, const char* to, char byte) {
#ifdef __SSE2__
  if (to - from >= 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    auto hits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
    if (hits != 0) return from + __builtin_ctz(hits);
    from += 16;
  }
#endif
  const void* found = std::memchr(from, byte, static_cast<size_t>(to - from));
  return found == nullptr ? to : static_cast<const char*>(found);
}

// A stretch of bytes already in the buffer, read like the file itself. Its
// end reads as the end of the data and is remembered: a field that ran into
// it is read again from the file.
class SpanCursor {
 public:
  SpanCursor(const char* begin, const char* end) : at_(begin), end_(end) {}

  int Peek() {
    if (at_ != end_) return static_cast<unsigned char>(*at_);
    ranOut_ = true;
    return kNoByte;
  }
  void Take() { ++at_; }
  void TakeIf(bool take) { at_ += take ? 1 : 0; }
  // Takes bytes up to the end of an unquoted field.
  void TakeFieldText(std::string& into) {
    const char* start = at_;
    while (at_ != end_ && !kEndsField[static_cast<unsigned char>(*at_)]) ++at_;
    ranOut_ = ranOut_ || at_ == end_;
    into.append(start, static_cast<size_t>(at_ - start));
  }
  void TakeUntilByte(char stop, std::string& into) {
    const char* start = at_;
    at_ = FindByte(at_, end_, stop);
    ranOut_ = ranOut_ || at_ == end_;
    into.append(start, static_cast<size_t>(at_ - start));
  }

  bool ranOut() const { return ranOut_; }
  const char* at() const { return at_; }

 private:
  const char* at_;
  const char* end_;
  bool ranOut_ = false;
};

// The field grammar, written once over either cursor: a span of the buffer
// (the quick way) or the open file itself (across refills).

// Each step is given the next byte, already peeked, and gives back the one
// after it: a field looks at each byte once.

// Takes blanks and tabs from `c` on; for a number field, blanks only.
template <typename Cursor>
int SkipBlanks(Cursor& in, int c, bool tabsToo = true) {
  while (c == ' ' || (tabsToo && c == '\t')) {
    in.Take();
    c = in.Peek();
  }
  return c;
}

// Takes bytes from `c` up to a separator or the end of the data.
template <typename Cursor>
int SkipRestOfField(Cursor& in, int c) {
  while (c != kNoByte && !kEndsField[c]) {
    in.Take();
    c = in.Peek();
  }
  return c;
}

// Takes the separator `c`: a comma or one line end: CR LF, LF CR, CR or LF.
template <typename Cursor>
void TakeSeparator(Cursor& in, int c) {
  if (c == ',') {
    in.Take();
  } else if (IsLineEnd(c)) {
    in.Take();
    if (in.Peek() == (c == '\r' ? '\n' : '\r')) in.Take();
  }
}

// A text field and its separator into `field` (which starts empty). False
// when the data ended before the field began.
template <typename Cursor>
bool ScanTextField(Cursor& in, std::string& field) {
  int c = SkipBlanks(in, in.Peek());
  if (c == kNoByte) return false;
  if (c == '"') {
    in.Take();
    in.TakeUntilByte('"', field);
    c = in.Peek();
    if (c == '"') {
      in.Take();
      c = SkipRestOfField(in, in.Peek());
    }
  } else {
    in.TakeFieldText(field);
    field.erase(field.find_last_not_of(" \t") + 1);
    c = in.Peek();
  }
  TakeSeparator(in, c);
  return true;
}

struct NumberScan {
  bool found = false;     // the data did not end before the field began
  bool overflow = false;  // the digits exceed the 64-bit range
  int64_t value = 0;
};

// A number field and its separator.
template <typename Cursor>
NumberScan ScanNumberField(Cursor& in) {
  NumberScan scan;
  int c = SkipBlanks(in, in.Peek(), false);
  if (c == kNoByte) return scan;
  scan.found = true;
  bool negative = c == '-';
  // Weights are as often negative as not: no branch on the sign.
  in.TakeIf(c == '-' || c == '+');
  uint64_t limit = negative ? kInt64Max + 1 : kInt64Max;
  uint64_t magnitude = 0;
  for (c = in.Peek(); c >= '0' && c <= '9'; c = in.Peek()) {
    auto digit = static_cast<uint64_t>(c - '0');
    // Without branches: once it overflows the magnitude is never used.
    scan.overflow |= magnitude > (limit - digit) / 10;
    magnitude = magnitude * 10 + digit;
    in.Take();
  }
  TakeSeparator(in, SkipRestOfField(in, c));
  // Two's complement: the negation of 2^63 is the lowest value.
  if (!scan.overflow) scan.value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
  return scan;
}

int OpenErrorNumber(int err, FileMode mode) {
  switch (err) {
    case ENOENT:
      return mode == FileMode::kInput ? kErrFileNotFound : kErrPathAccess;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
      return kErrDiskFull;
    default:  // EISDIR, ENOTDIR, ENXIO, ELOOP, ENAMETOOLONG, ...
      return kErrPathAccess;
  }
}

// What opening for appending does with the end of a file.
struct TailMend {
  off_t keep;         // the file's length after the mend
  bool lineEndFirst;  // what is appended starts with CR LF
};

struct TailScan {
  off_t start = 0;  // just after the last line end; 0 when there is none
  off_t end = 0;    // the first byte 26 after it, else the file's end
};

// Finds the bytes after the last line end, reading backwards. False when the
// file cannot be read.
bool ScanTail(int reader, off_t size, TailScan& tail) {
  std::array<char, 4096> chunk;
  tail = {0, size};
  for (off_t to = size; to > 0;) {
    off_t from = std::max<off_t>(to - static_cast<off_t>(chunk.size()), 0);
    if (::pread(reader, chunk.data(), static_cast<size_t>(to - from), from) != to - from) {
      return false;
    }
    for (off_t at = to; at > from; --at) {
      char c = chunk[static_cast<size_t>(at - 1 - from)];
      if (IsLineEnd(c)) {
        tail.start = at;
        return true;
      }
      if (c == static_cast<char>(kEndOfData)) tail.end = at - 1;
    }
    to = from;
  }
  return true;
}

// A killed process can leave part of its last write behind: the kernel stops
// a write between two pages once the kill is pending. Only such a torn write
// is cut off; a byte 26 goes with what follows it, as nothing after it is
// ever read. Every other byte after the last line end is readable data, kept
// whole: the next write starts on a new line instead.
TailMend PlanTailMend(const std::string& path, off_t size, TornTailTest isTorn) {
  TailMend keepAll{size, false};
  if (size == 0) return keepAll;
  int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (reader < 0) return keepAll;
  TailScan tail;
  bool read = ScanTail(reader, size, tail);
  off_t length = tail.end - tail.start;
  std::string bytes;
  if (read && isTorn != nullptr && length > 0 && length <= static_cast<off_t>(kLongestTornTail)) {
    bytes.resize(static_cast<size_t>(length));
    read = ::pread(reader, bytes.data(), bytes.size(), tail.start) == length;
  }
  ::close(reader);
  if (!read) return keepAll;
  if (length == 0) return {tail.end, false};
  if (!bytes.empty() && isTorn(bytes)) return {tail.start, false};
  return {tail.end, true};
}

ssize_t AppendBytes(int fd, const void* bytes, size_t size) {
  if (NoughtsAppendWriteForTests != nullptr) return NoughtsAppendWriteForTests(fd, bytes, size);
  return ::write(fd, bytes, size);
}

// Cuts the `count` bytes just written off again. O_APPEND left the offset
// just past them; bytes another program appended after them are never cut,
// so then ours stay. False with errno when the cut failed.
bool CutOffLastBytes(int fd, ssize_t count) {
  off_t end = ::lseek(fd, 0, SEEK_CUR);
  struct stat info {};
  if (end < count || ::fstat(fd, &info) != 0 || info.st_size != end) return true;
  return ::ftruncate(fd, end - count) == 0;
}

int WriteErrorNumber(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermissionDenied;
    default:
      return kErrDeviceIo;
  }
}

}  // namespace

FileError MakeFileError(int number) {
  switch (number) {
    case 0:
      return {};
    case kErrOverflow:
      return {number, "Overflow"};
    case kErrBadFileNumber:
      return {number, "Bad file name or number"};
    case kErrFileNotFound:
      return {number, "File not found"};
    case kErrDeviceIo:
      return {number, "Device I/O error"};
    case kErrDiskFull:
      return {number, "Disk full"};
    case kErrInputPastEnd:
      return {number, "Input past end of file"};
    case kErrPermissionDenied:
      return {number, "Permission denied"};
    case kErrPathAccess:
      return {number, "Path/File access error"};
    default:
      return {number, "Unprintable error"};
  }
}

// One open file. For reading it keeps a buffer of bytes not yet taken.
struct SequentialFiles::OpenFile {
  OpenFile(int descriptor, FileMode openMode) : fd(descriptor), mode(openMode) {}
  ~OpenFile() { ::close(fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // The next byte without taking it; kNoByte at the end of the data, at a
  // byte 26, or when the device failed (see readFault).
  int Peek() {
    if (pos == limit && !Refill()) return kNoByte;
    return static_cast<unsigned char>(buffer[pos]);
  }
  void Take() { ++pos; }
  void TakeIf(bool take) { pos += take ? 1 : 0; }

  // The span cursor's scans, carried on across refills until they stop
  // short of the buffer's end.
  void TakeFieldText(std::string& into) {
    TakeAcrossRefills([&into](SpanCursor& span) { span.TakeFieldText(into); });
  }
  void TakeUntilByte(char stop, std::string& into) {
    TakeAcrossRefills([stop, &into](SpanCursor& span) { span.TakeUntilByte(stop, into); });
  }
  template <typename Scan>
  void TakeAcrossRefills(Scan scan) {
    for (bool more = true; more && (pos < limit || Refill());) {
      SpanCursor span = Span();
      scan(span);
      TakeSpan(span);
      more = span.ranOut();
    }
  }

  // Reads the next bytes into the buffer; false at the end of the data. The
  // readable bytes end at a byte 26, found here once for the whole buffer.
  bool Refill() {
    if (readFault != 0 || endOfData) return false;
    for (;;) {
      ssize_t got = ::read(fd, buffer.data(), buffer.size());
      if (got > 0) {
        pos = 0;
        auto len = static_cast<size_t>(got);
        const void* mark = std::memchr(buffer.data(), kEndOfData, len);
        endOfData = mark != nullptr;
        limit =
            endOfData ? static_cast<size_t>(static_cast<const char*>(mark) - buffer.data()) : len;
        return limit > 0;
      }
      if (got == 0) return false;
      if (errno != EINTR) {
        readFault = errno;
        return false;
      }
    }
  }

  // The error of a read that met the end: the device's failure once it has
  // happened, else `atEnd`.
  int EndError(int atEnd) {
    if (readFault == 0) return atEnd;
    faultReported = true;
    return kErrDeviceIo;
  }

  // The bytes not yet taken from the buffer, to be read without refills.
  SpanCursor Span() const { return {buffer.data() + pos, buffer.data() + limit}; }
  void TakeSpan(const SpanCursor& span) { pos = static_cast<size_t>(span.at() - buffer.data()); }

  int fd;
  FileMode mode;
  std::array<char, kReadBufferSize> buffer;
  size_t pos = 0;
  size_t limit = 0;            // readable bytes in the buffer: up to a byte 26
  bool endOfData = false;      // a byte 26 was met: nothing after it is read
  bool lineEndFirst = false;   // appending: the file ends in a line without a line end
  int readFault = 0;           // errno of a failed read; reading stops there
  bool faultReported = false;  // that failure was returned to a reader
};

SequentialFiles::SequentialFiles(std::filesystem::path folder) : folder_(std::move(folder)) {
  // A write beyond the file-size limit then fails as a full disk (61)
  // instead of killing the program.
  ::signal(SIGXFSZ, SIG_IGN);
}

SequentialFiles::~SequentialFiles() {
  UnlockAll();
}

bool SequentialFiles::FileExists(const std::string& name) const {
  if (name.empty()) return false;
  struct stat info {};
  return ::stat((folder_ / name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

FileError SequentialFiles::Open(const std::string& name, FileMode mode, int number,
                                TornTailTest isTorn) {
  if (!IsFileNumber(number) || open_[number] != nullptr) {
    return MakeFileError(kErrBadFileNumber);
  }
  // Non-blocking, so that a pipe or device of that name cannot hold the game.
  int flags = O_NONBLOCK | O_CLOEXEC;
  flags |= mode == FileMode::kInput ? O_RDONLY : O_WRONLY | O_APPEND | O_CREAT;
  std::string path = folder_ / name;
  int fd = name.empty() ? -1 : ::open(path.c_str(), flags, 0666);
  if (fd < 0) return MakeFileError(name.empty() ? kErrBadFileNumber : OpenErrorNumber(errno, mode));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return MakeFileError(kErrPathAccess);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  auto file = std::make_unique<OpenFile>(fd, mode);
  if (mode == FileMode::kAppend) {
    TailMend mend = PlanTailMend(path, info.st_size, isTorn);
    if (mend.keep < info.st_size) (void)!::ftruncate(fd, mend.keep);
    file->lineEndFirst = mend.lineEndFirst;
  }
  open_[number] = std::move(file);
  return {};
}

inline SequentialFiles::OpenFile* SequentialFiles::Find(int number, FileMode mode) {
  if (!IsFileNumber(number) || open_[number] == nullptr || open_[number]->mode != mode) {
    return nullptr;
  }
  return open_[number].get();
}

FileError SequentialFiles::WriteText(int number, std::string_view text, bool lineEnd) {
  OpenFile* file = Find(number, FileMode::kAppend);
  if (file == nullptr) return MakeFileError(kErrBadFileNumber);
  std::string bytes = file->lineEndFirst ? "\r\n" : "";
  bytes += text;
  if (lineEnd) bytes += "\r\n";
  ssize_t written;
  do {
    written = AppendBytes(file->fd, bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  if (written == static_cast<ssize_t>(bytes.size())) {
    file->lineEndFirst = false;
    return {};
  }
  int err = written < 0 ? errno : ENOSPC;
  if (written > 0 && !CutOffLastBytes(file->fd, written)) err = errno;
  return MakeFileError(WriteErrorNumber(err));
}

namespace {

// The slow way, across refills of the buffer: 0 or the error number.
[[gnu::noinline]] int ReadAcrossRefills(SequentialFiles::OpenFile& file, std::string& field) {
  field.clear();
  bool found = ScanTextField(file, field);
  if (found && file.readFault == 0) return 0;
  field.clear();
  return file.EndError(kErrInputPastEnd);
}

[[gnu::noinline]] int ReadAcrossRefills(SequentialFiles::OpenFile& file, NumberScan& scan) {
  scan = ScanNumberField(file);
  return scan.found && file.readFault == 0 ? 0 : file.EndError(kErrInputPastEnd);
}

void ClearField(const SequentialFiles::FieldTarget& field) {
  if (field.text != nullptr) field.text->clear();
  if (field.number != nullptr) *field.number = 0;
}

// One field: from `span` when it lies whole in it, else from the file across
// refills, after which the span starts again at the file's buffer. Returns 0
// or the error number.
int ReadField(SpanCursor& span, SequentialFiles::OpenFile& file,
              const SequentialFiles::FieldTarget& field) {
  const SpanCursor fieldStart = span;
  if (field.text != nullptr) {
    field.text->clear();
    if (ScanTextField(span, *field.text) && !span.ranOut()) return 0;
    file.TakeSpan(fieldStart);
    int error = ReadAcrossRefills(file, *field.text);
    span = file.Span();
    return error;
  }
  NumberScan scan = ScanNumberField(span);
  if (span.ranOut()) {
    file.TakeSpan(fieldStart);
    int error = ReadAcrossRefills(file, scan);
    span = file.Span();
    if (error != 0) return error;
  }
  if (scan.overflow) return kErrOverflow;
  *field.number = scan.value;
  return 0;
}

}  // namespace

FileError SequentialFiles::ReadFields(int number, std::span<const FieldTarget> fields,
                                      int& fieldsRead) {
  fieldsRead = 0;
  OpenFile* file = Find(number, FileMode::kInput);
  int error = file == nullptr ? kErrBadFileNumber : 0;
  if (file != nullptr) {
    // Nearly every line lies whole in the buffer: its fields are read there.
    SpanCursor span = file->Span();
    for (const FieldTarget& field : fields) {
      error = ReadField(span, *file, field);
      if (error != 0) break;
      ++fieldsRead;
    }
    file->TakeSpan(span);
  }
  // The failing field and those after it are left cleared.
  for (const FieldTarget& field : fields.subspan(static_cast<size_t>(fieldsRead))) {
    ClearField(field);
  }
  return MakeFileError(error);
}

FileError SequentialFiles::ReadTextField(int number, std::string& field) {
  const FieldTarget target[] = {field};
  int fieldsRead = 0;
  return ReadFields(number, target, fieldsRead);
}

FileError SequentialFiles::ReadNumberField(int number, int64_t& field) {
  const FieldTarget target[] = {field};
  int fieldsRead = 0;
  return ReadFields(number, target, fieldsRead);
}

bool SequentialFiles::AtEndOfFile(int number) {
  OpenFile* file = Find(number, FileMode::kInput);
  if (file == nullptr) return true;
  if (file->Peek() != kNoByte) return false;
  // A failure not yet reported lets the next read report it.
  return file->readFault == 0 || file->faultReported;
}

void SequentialFiles::Close(int number) {
  if (IsFileNumber(number)) open_[number].reset();
}

void SequentialFiles::CloseAll() {
  for (auto& file : open_) file.reset();
  UnlockAll();
}

LockResult SequentialFiles::TryLock(const std::string& name, bool createMissing) {
  if (name.empty()) return LockResult::kNotLockable;
  // Any open will do for the lock; reading also serves a read-only file.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (createMissing ? O_CREAT : 0);
  int fd = ::open((folder_ / name).c_str(), flags, 0666);
  if (fd < 0) return LockResult::kNotLockable;
  struct stat info {};
  LockResult result = LockResult::kNotLockable;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    result = locked == 0            ? LockResult::kLocked
             : errno == EWOULDBLOCK ? LockResult::kBusy
                                    : LockResult::kNotLockable;
  }
  if (result == LockResult::kLocked) {
    locks_.push_back(fd);
  } else {
    ::close(fd);
  }
  return result;
}

void SequentialFiles::UnlockAll() {
  // Closing the descriptor releases its lock.
  for (; !locks_.empty(); locks_.pop_back()) ::close(locks_.back());
}

}  // namespace noughts
