// Decoded pixels held without copying: either a vector's bytes or a buffer a decoder
// allocated with malloc, taken over as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  // Takes the vector's bytes.
  PixelBuffer(std::vector<std::uint8_t>&& bytes)
      : vector_(std::move(bytes)), data_(vector_.data()), size_(vector_.size()) {}
  PixelBuffer(PixelBuffer&& other) noexcept { *this = std::move(other); }
  PixelBuffer& operator=(PixelBuffer&& other) noexcept {
    vector_ = std::move(other.vector_);
    malloced_ = std::move(other.malloced_);
    data_ = other.data_;
    size_ = other.size_;
    other.vector_.clear();
    other.data_ = nullptr;
    other.size_ = 0;
    return *this;
  }
  // Takes a malloc'd buffer of size bytes; it is freed with the buffer.
  static PixelBuffer adopt(std::uint8_t* data, std::size_t size) {
    PixelBuffer b;
    b.malloced_.reset(data);
    b.data_ = data;
    b.size_ = data ? size : 0;
    return b;
  }

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::uint8_t operator[](std::size_t i) const { return data_[i]; }
  // Frees the bytes.
  void clear() { *this = PixelBuffer(); }

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::vector<std::uint8_t> vector_;
  std::unique_ptr<std::uint8_t, Free> malloced_;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace engine
