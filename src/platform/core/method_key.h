#pragma once
// Identity of a member function, so that "the same object and the same method" can be compared
// for listeners and delayed calls even though member pointers of different classes cannot be.

#include <array>
#include <cstring>
#include <typeindex>
#include <typeinfo>

namespace platform {

class MethodKey {
 public:
  template <class M>
  static MethodKey Of(M method) {
    static_assert(std::is_member_function_pointer_v<M>);
    static_assert(sizeof(M) <= 16, "member function pointers larger than two words are not expected");
    MethodKey key(typeid(M));
    std::memcpy(key.bytes_.data(), &method, sizeof(M));
    return key;
  }

  friend bool operator==(const MethodKey& a, const MethodKey& b) {
    return a.type_ == b.type_ && a.bytes_ == b.bytes_;
  }

 private:
  explicit MethodKey(const std::type_info& type) : type_(type) {}
  std::type_index type_;
  std::array<unsigned char, 16> bytes_{};
};

}  // namespace platform
