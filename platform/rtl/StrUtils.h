#pragma once
// Text helpers on UTF-8 strings; positions and lengths count characters.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nrw {

std::string Trim(const std::string &s); // drops characters <= ' ' at both ends
std::string TrimLeft(const std::string &s);
std::string TrimRight(const std::string &s);
int Length(const std::string &s);                             // characters
int CharCount(std::string_view s);                            // Length of a view
size_t ByteOffset(std::string_view s, int index);             // of the 0-based character `index`; s.size() past the end
std::string Copy(const std::string &s, int index, int count); // 1-based (below 1 -> 1); past the end -> ""
int Pos(const std::string &sub, const std::string &s);        // 1-based character position, 0 when absent
std::string UpperCase(const std::string &s);                  // ASCII only
std::string LowerCase(const std::string &s);                  // ASCII only
std::string AnsiUpperCase(const std::string &s);              // Latin letters with accents too ("três" -> "TRÊS")
std::string AnsiLowerCase(const std::string &s);
// An ASCII letter in upper case; any other byte as it is.
inline int AsciiUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }
inline bool AsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool AsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
int CompareText(const std::string &a, const std::string &b); // ASCII case-insensitive, <0, 0, >0
bool SameText(const std::string &a, const std::string &b);

// Bytes of the well-formed UTF-8 character that starts at s[i] (1 for ASCII),
// 0 where the bytes there are no such character; `start` then receives how
// many bytes there began one (at least 1), to be replaced as one.
size_t Utf8CharBytes(std::string_view s, size_t i, size_t *start = nullptr);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
std::string StringReplace(const std::string &s, const std::string &oldPattern, const std::string &newPattern,
                          unsigned flags = 0);

// Simple printf-like filling: %d (integer), %s (text), %% ; arguments as texts.
// A %d argument must be an integer text, since these texts fill SQL; a wrong
// or missing argument or an unknown specifier raises EConvertError.
std::string Format(const std::string &fmt, const std::vector<std::string> &args);

} // namespace nrw
