#pragma once

// Included before every C++ file of the browser build: what the toolchain's libc++ (13) lacks of
// C++20 and the code uses, with the standard's meaning: std::bit_cast, std::make_unique_for_overwrite,
// and the floating-point std::to_chars / std::from_chars (shortest round-trip text, and reading
// in the C locale).

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
  return __builtin_bit_cast(To, from);
}

template <class T>
  requires(!is_array_v<T>)
unique_ptr<T> make_unique_for_overwrite() {
  return unique_ptr<T>(new T);
}
template <class T>
  requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t n) {
  return unique_ptr<T>(new remove_extent_t<T>[n]);
}

namespace bananorbit_gaps {

template <class Real>
Real Parse(const char* text, char** end) {
  if constexpr (is_same_v<Real, float>) {
    return std::strtof(text, end);
  } else if constexpr (is_same_v<Real, double>) {
    return std::strtod(text, end);
  } else {
    return std::strtold(text, end);
  }
}

template <class Real>
from_chars_result FromChars(const char* first, const char* last, Real& value, chars_format fmt) {
  // strtod also takes leading spaces, a '+' and hexadecimal; from_chars takes none of them.
  if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
    return {first, errc::invalid_argument};
  const char* digits = first + (*first == '-' ? 1 : 0);
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    // "0x1" reads as 0 followed by "x1", as from_chars does.
    value = *first == '-' ? -Real(0) : Real(0);
    return {digits + 1, errc{}};
  }
  string copy(first, last);
  if (fmt == chars_format::fixed) {
    const size_t e = copy.find_first_of("eE");
    if (e != string::npos) copy.resize(e);
  }
  errno = 0;
  char* end = nullptr;
  const Real parsed = Parse<Real>(copy.c_str(), &end);
  if (end == copy.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - copy.c_str());
  // strtod says ERANGE for a subnormal result too, which from_chars reads as a value; out of
  // range is only what overflows or underflows to zero.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == Real(0))) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

template <class Real>
to_chars_result ToChars(char* first, char* last, Real value) {
  // The shortest text that reads back as the same value.
  char text[64];
  int n = 0;
  for (int precision = 1; precision <= 21; ++precision) {
    n = std::snprintf(text, sizeof text, "%.*Lg", precision, static_cast<long double>(value));
    char* end = nullptr;
    if (Parse<Real>(text, &end) == value || std::isnan(value)) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<size_t>(n));
  return {first + n, errc{}};
}

}  // namespace bananorbit_gaps

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  return bananorbit_gaps::FromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  return bananorbit_gaps::FromChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return bananorbit_gaps::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return bananorbit_gaps::ToChars(first, last, value);
}

}  // namespace std
