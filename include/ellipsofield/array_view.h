// A pointer and a length over contiguous doubles, made from what holds them (a std::vector, a
// std::array, a C array) or given as such; a C++17 stand-in for std::span.
#pragma once

#include <cstddef>
#include <utility>

namespace ellipsofield {

template <typename T>
class ArrayView {
 public:
  constexpr ArrayView() = default;
  constexpr ArrayView(T* data, std::size_t size) : data_(data), size_(size) {}
  template <std::size_t N>
  constexpr ArrayView(T (&array)[N]) : data_(array), size_(N) {}
  // Any contiguous container with data() and size(): std::vector, std::array, another view.
  template <typename Container,
            typename = decltype(static_cast<T*>(std::declval<Container&>().data())),
            typename = decltype(std::declval<Container&>().size())>
  constexpr ArrayView(Container& container) : data_(container.data()), size_(container.size()) {}

  constexpr T* data() const { return data_; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr T& operator[](std::size_t i) const { return data_[i]; }
  constexpr T* begin() const { return data_; }
  constexpr T* end() const { return data_ + size_; }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace ellipsofield
