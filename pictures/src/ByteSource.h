// The bytes of a picture, from a file descriptor or from memory, for the decoders. Reads never
// throw and never longjmp (the decoders call them from inside libpng and libjpeg); a failed
// read says why through error().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pictures {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`; 0 at the end or on an error (then error() is set).
    virtual std::size_t read(uint8_t* buffer, std::size_t size) = 0;
    // Empty, or the reason the last read failed, as strerror gives it.
    const std::string& error() const { return error_; }

  protected:
    std::string error_;
};

class MemorySource final : public ByteSource {
  public:
    MemorySource(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t read(uint8_t* buffer, std::size_t size) override;

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Reads an open descriptor it does not own.
class FileSource final : public ByteSource {
  public:
    explicit FileSource(int fd) : fd_(fd) {}
    std::size_t read(uint8_t* buffer, std::size_t size) override;

  private:
    int fd_;
};

// Fills `buffer` as far as the source goes; fewer than `size` bytes only at its end.
std::size_t readFully(ByteSource& source, uint8_t* buffer, std::size_t size);

} // namespace pictures
