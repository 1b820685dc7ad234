/*
 * Converts between Windows-1252 bytes, UTF-8, UTF-16 and the escaped message text that cp1252.h
 * describes. Each conversion decodes its input one character at a time into a code point, using
 * DecodeUtf8, DecodeUtf16, or kHigh for bytes 0x80..0x9F. It then re-encodes that code point with
 * AppendUtf8, AppendUtf16 or CodePointToCp1252. A malformed sequence yields kInvalid, and callers
 * replace it with '?' or U+FFFD, return false, or keep the byte as it is. MessageToUtf16 reads
 * back what AppendMessageChar writes: the escape byte followed by a sequence of two or more UTF-8
 * bytes.
 */
#include "util/cp1252.h"

#include <array>

namespace qm {

namespace {
// Code points of bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes by range: below 0x80 one byte, below 0x800 two, below 0x10000 three, else four; e.g.
// 0xE9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Marks a failed decode; no decoder here returns a value above 0x10FFFF, so this never collides
// with a character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at s[i]; advances i. kInvalid for a malformed
// sequence, in which case i moves past the first byte only.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0, min = 0;
    // len is the sequence length read from the lead byte's high bits, and min is the smallest code
    // point that needs that many bytes, so an overlong form such as C0 80 (decoding to 0) is
    // refused below.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        // A continuation byte (10xxxxxx) or a byte from 0xF8 up cannot start a sequence.
        ++i;
        return kInvalid;
    }
    // A sequence cut off by the end of the input is malformed; only the lead byte is consumed, so
    // the bytes after it are decoded afresh.
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return kInvalid;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // Each following byte must be 10xxxxxx, and its six low bits are appended: C3 A9 gives
        // (0x03 << 6) | 0x29 = 0xE9.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, values past U+10FFFF and surrogate halves are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

// Decodes one UTF-16 character at s[i] (a surrogate pair is one); advances
// i. kInvalid for a lone surrogate.
char32_t DecodeUtf16(std::u16string_view s, std::size_t& i) {
    const char16_t u = s[i++];
    if (u < 0xD800 || u > 0xDFFF) return u;
    // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. A lone low surrogate, or a high one at the end or before a non-low unit, is
    // invalid, and only that unit is consumed.
    if (u <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
        return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i++]) - 0xDC00);
    return kInvalid;
}
}  // namespace

char32_t Cp1252ToCodePoint(unsigned char b) {
    // Only 0x80..0x9F differ from Latin-1, so every other byte is its own code point.
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    return b;
}

char CodePointToCp1252(char32_t cp) {
    // ASCII and 0xA0..0xFF map to their own byte; anything else is looked up by a linear scan of
    // the 32 kHigh entries, and an unmatched code point becomes '?', the same byte that U+003F
    // gives.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t k = 0; k < kHigh.size(); ++k)
        if (kHigh[k] == cp) return static_cast<char>(0x80 + k);
    return '?';
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    // Bytes from 0x80 up need two or three UTF-8 bytes; the extra quarter is only a capacity
    // guess.
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (char c : cp1252) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = DecodeUtf8(utf8, i);
        out += cp == kInvalid ? '?' : CodePointToCp1252(cp);
    }
    return out;
}

std::u16string Cp1252ToUtf16(std::string_view cp1252) {
    std::u16string out;
    out.reserve(cp1252.size());
    // Every kHigh entry is below 0x10000, so one UTF-16 unit holds each byte's character.
    for (char c : cp1252) out += static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToCp1252(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    std::size_t i = 0;
    while (i < utf16.size()) {
        // A pair is one character outside the code page.
        const char32_t cp = DecodeUtf16(utf16, i);
        out += cp == kInvalid ? '?' : CodePointToCp1252(cp);
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size())
        if (DecodeUtf8(s, i) == kInvalid) return false;
    return true;
}

namespace {

// One character as message text: its byte where the code page has one (the
// escape byte's own character excepted), else the escape and its UTF-8.
void AppendMessageChar(std::string& out, char32_t cp) {
    const char b = CodePointToCp1252(cp);
    // CodePointToCp1252 returns '?' both for '?' itself and for a missing character, so cp tells
    // the two apart. The escape byte is excluded because U+0081 maps to it; written bare,
    // MessageToUtf16 could take it for the start of an escape.
    if ((b != '?' || cp == U'?') && b != kMessageEscape) {
        out += b;
        return;
    }
    out += kMessageEscape;
    AppendUtf8(out, cp);
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    // Above U+FFFF, the value minus 0x10000 splits into a high surrogate (its top ten bits) and a
    // low one (its bottom ten).
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// Unicode text as message text, a character at a time by `decode`.
template <class Char>
std::string MessageOf(std::basic_string_view<Char> text,
                      char32_t (*decode)(std::basic_string_view<Char>, std::size_t&)) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = decode(text, i);
        if (cp == kInvalid)
            out += '?';
        else
            AppendMessageChar(out, cp);
    }
    return out;
}

}  // namespace

std::string Utf8ToMessage(std::string_view utf8) { return MessageOf(utf8, DecodeUtf8); }

std::string Utf16ToMessage(std::u16string_view utf16) { return MessageOf(utf16, DecodeUtf16); }

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Each UTF-8 byte yields at most one UTF-16 unit, since a four-byte sequence gives only two,
    // so the input size bounds the output.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = DecodeUtf8(utf8, i);
        // On kInvalid, i moved past one byte only, so each byte where decoding stopped gets its
        // own U+FFFD.
        AppendUtf16(out, cp == kInvalid ? U'\xFFFD' : cp);
    }
    return out;
}

std::u16string MessageToUtf16(std::string_view message) {
    std::u16string out;
    out.reserve(message.size());
    std::size_t i = 0;
    while (i < message.size()) {
        const char c = message[i];
        // A trailing escape byte has nothing after it and is shown as its own character.
        if (c == kMessageEscape && i + 1 < message.size()) {
            // An escape holds one character of two or more UTF-8 bytes.
            std::size_t next = i + 1;
            const char32_t cp = DecodeUtf8(message, next);
            // cp >= 0x80 because AppendMessageChar escapes only characters of two or more UTF-8
            // bytes. An escape followed by ASCII or by invalid bytes is therefore a literal byte,
            // and decoding resumes right after it.
            if (cp != kInvalid && cp >= 0x80) {
                AppendUtf16(out, cp);
                i = next;
                continue;
            }
        }
        out += static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c)));
        ++i;
    }
    return out;
}

}  // namespace qm
