/*
 * Reads and writes segmented hypergraphic files, which hold a picture and the hotspot rectangles
 * on it. TShgInput is a cursor over the bytes that throws EInvalidShgFile on any read past the
 * end, and every parser here reads through it. LoadFromBytes walks the file header to the first
 * picture and reads its fields as compressed integers, then the colour table. It unpacks the
 * pixels (run-length, LZ77 or both) into TDib bottom-up rows, joining planes for device-dependent
 * pictures, and finally reads the hotspot block. SaveToBytes writes a single uncompressed
 * device-independent picture followed by the hotspot block. Loads assign Bitmap and Hotspots only
 * at the end, so a throw leaves both unchanged.
 */
#include "shg/qorshg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "util/fileio.h"

namespace qm {

namespace {

constexpr std::uint16_t kMagic = 0x706C;        // "lp": the form this program writes
constexpr std::uint16_t kMagicEditor = 0x506C;  // "lP": the platform's own hotspot editor
constexpr std::uint8_t kTypeDdb = 5;
constexpr std::uint8_t kTypeDib = 6;
// Compressed dwords keep one bit for their length flag, which leaves 31 bits for the value.
constexpr std::uint32_t kMaxField = 0x7FFFFFFF;  // the largest compressed dword
// One hotspot record: type, attribute and a spare byte, four 16-bit coordinates and a dword.
constexpr std::size_t kRecordSize = 15;
constexpr std::size_t kBlockHeaderSize = 7;
constexpr std::int32_t kMaxHotspots = 0x7FFF;  // the count is read as signed 16 bits

void PutU16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// A record stores each coordinate in 16 unsigned bits.
std::uint32_t ClampCoord(std::int32_t v) {
    // Values outside 0..65535 are pinned to the nearest end rather than wrapped.
    if (v < 0) return 0;
    if (v > 0xFFFF) return 0xFFFF;
    return static_cast<std::uint32_t>(v);
}

// Cut at the first NUL: the file separates its strings with NUL.
std::string_view UpToNul(std::string_view s) {
    auto p = s.find('\0');
    return p == std::string_view::npos ? s : s.substr(0, p);
}

// Builds the 256 per-byte weights that ContextHash adds. Byte 0 weighs 0, and a letter weighs the
// same in either case.
std::array<std::uint8_t, 256> MakeHashTable() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        int v = 0;
        if (c == 0)
            v = 0;
        else if (c <= 0x2F)
            v = c == '!' ? 11 : c == '.' ? 12 : c + 208;
        else if (c == '0')
            v = 10;
        else if (c <= '9')
            v = c - '0';
        else if (c <= 0x40)
            v = c - 48;
        else if (c <= 'Z')
            v = c - 'A' + 17;
        else if (c <= 0x60) {
            static const int punct[6] = {11, 12, 13, 14, 13, 16};  // [ \ ] ^ _ `
            v = punct[c - '['];
        } else if (c <= 'z')
            v = c - 'a' + 17;
        else if (c <= 0x7F)
            v = c - '{' + 43;
        else
            v = c == 0xB4 ? 11 : c - 48;
        // Every value fits a byte; the largest, 255, comes from byte 0x2F.
        t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(v);
    }
    return t;
}

// Pixel `x` of a row packed at `bits` (1, 4 or 8) bits a pixel, the leftmost
// in the high bits of a byte.
std::uint32_t PackedValue(const char* row, std::size_t x, std::uint32_t bits) {
    const auto byte = static_cast<std::uint8_t>(row[x * bits / 8]);
    // Shift to the pixel's field. At 4 bits, x = 3 is in byte 1 with shift 0, the low nibble; at 1
    // bit, x = 9 is in byte 1 with shift 6.
    const std::uint32_t shift = 8 - bits - (x * bits) % 8;
    return (byte >> shift) & ((1u << bits) - 1);
}

void SetPackedValue(char* row, std::size_t x, std::uint32_t bits, std::uint32_t value) {
    auto& byte = reinterpret_cast<std::uint8_t&>(row[x * bits / 8]);
    const std::uint32_t shift = 8 - bits - (x * bits) % 8;
    const std::uint32_t mask = ((1u << bits) - 1) << shift;
    // Only the pixel's own bits change; its neighbours in the byte are kept.
    byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

// The rows of a device-dependent picture with several planes (top row first,
// each row the planes' rows in turn) as `dib`'s bottom-up rows: bits p x
// `bits` and up of a pixel's colour index come from plane p.
void JoinPlanes(std::string_view pixels, std::uint32_t planes, std::uint32_t bits, std::size_t planeStride, TDib& dib) {
    const auto width = static_cast<std::size_t>(dib.Width);
    const auto rows = static_cast<std::size_t>(dib.Height);
    const auto dst = static_cast<std::size_t>(dib.Stride());
    // Zeroed first, so any padding at the end of each row is 0.
    dib.Bits.assign(dst * rows, '\0');
    for (std::size_t r = 0; r < rows; ++r) {
        // Row r holds each plane's row in turn, each planeStride bytes long.
        const char* source = pixels.data() + r * planeStride * planes;
        // Source rows run top to bottom and Bits bottom to top, so the row is flipped.
        char* target = &dib.Bits[(rows - 1 - r) * dst];
        for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t index = 0;
            // With 4 planes of 1 bit, plane bits 1, 0, 1, 1 give index 1 + 4 + 8 = 13.
            for (std::uint32_t p = 0; p < planes; ++p)
                index |= PackedValue(source + p * planeStride, x, bits) << (p * bits);
            SetPackedValue(target, x, dib.BitsPerPixel, index);
        }
    }
}

// The most bytes one packed byte can turn into, for each packing: none,
// run-length (2 bytes give 127), LZ77 (17 bytes give 144), run-length in LZ77.
std::uint64_t MaxExpansion(std::uint8_t packing) {
    // These bound how much output the packed data could produce, so that sizes are rejected before
    // any buffer is reserved.
    switch (packing) {
        case 0: return 1;
        case 1: return 64;
        case 2: return 9;
        default: return 9 * 64;
    }
}

}  // namespace

// ---- TShgInput --------------------------------------------------------------

std::uint8_t TShgInput::ReadByte() {
    // Every read checks what is left first, so a truncated file throws instead of reading past the
    // end.
    if (remaining() < 1) throw EInvalidShgFile();
    return static_cast<std::uint8_t>(data_[pos_++]);
}

// Little-endian, low byte first.
std::uint16_t TShgInput::ReadWord() {
    std::uint16_t lo = ReadByte();
    std::uint16_t hi = ReadByte();
    return static_cast<std::uint16_t>(lo | (hi << 8));
}

std::string_view TShgInput::ReadBytes(std::size_t n) {
    if (n > remaining()) throw EInvalidShgFile();
    // The view points into the input, so it is valid only while that input lives.
    std::string_view s = data_.substr(pos_, n);
    pos_ += n;
    return s;
}

std::string TShgInput::ReadString() {
    auto end = data_.find('\0', pos_);
    // A string with no terminating NUL before the end of the data is an error.
    if (end == std::string_view::npos) throw EInvalidShgFile();
    std::string s(data_.substr(pos_, end - pos_));
    // Moves past the NUL, so the next read starts at the next string.
    pos_ = end + 1;
    return s;
}

// ---- resolution -------------------------------------------------------------

std::int32_t PelsPerMeterToDpi(std::int32_t pelsPerMeter) {
    // 0 or a negative figure means no resolution. Otherwise 3780 ppm gives (960120 + 5000) / 10000
    // = 96 dpi.
    if (pelsPerMeter <= 0) return 0;
    // 1 inch = 0.0254 m, rounded to the nearest dot.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(pelsPerMeter) * 254 + 5000) / 10000);
}

std::int32_t DpiToPelsPerMeter(std::uint32_t dpi) {
    // Rounded back: 96 dpi gives 960127 / 254 = 3780 ppm. The clamp catches dots-per-inch figures
    // near 2^31, whose product leaves the int32 range.
    std::int64_t ppm = (static_cast<std::int64_t>(dpi) * 10000 + 127) / 254;
    return ppm > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                          : static_cast<std::int32_t>(ppm);
}

// ---- THotspots --------------------------------------------------------------

THotspot& THotspots::Add(const THotspot& hotspot) {
    // Stores its own copy on the heap, so the returned reference stays valid through later Adds
    // until that hotspot is deleted.
    items_.push_back(std::make_unique<THotspot>(hotspot));
    return *items_.back();
}

THotspot& THotspots::GetItem(std::int32_t index) {
    // Any index outside 0..Count() - 1 throws rather than indexing the vector.
    if (index < 0 || index >= Count()) throw Error("Hotspot index out of range.");
    return *items_[static_cast<std::size_t>(index)];
}

const THotspot& THotspots::GetItem(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw Error("Hotspot index out of range.");
    return *items_[static_cast<std::size_t>(index)];
}

void THotspots::Delete(std::int32_t index) {
    if (index < 0 || index >= Count()) throw Error("Hotspot index out of range.");
    items_.erase(items_.begin() + index);
}

std::int32_t THotspots::HitTest(std::int32_t x, std::int32_t y) const {
    // Searches from the last hotspot, so the latest one wins where hotspots overlap. Rectangles
    // are half-open: Right and Bottom are outside.
    for (std::int32_t i = Count() - 1; i >= 0; --i) {
        const THotspot& h = *items_[static_cast<std::size_t>(i)];
        if (h.Left <= x && x < h.Right && h.Top <= y && y < h.Bottom) return i;
    }
    // -1 means no hotspot contains the point.
    return -1;
}

bool THotspots::operator==(const THotspots& other) const {
    if (items_.size() != other.items_.size()) return false;
    // Compares the hotspots themselves, in order, not the pointers.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!(*items_[i] == *other.items_[i])) return false;
    return true;
}

std::int32_t THotspots::ContextHash(std::string_view name) {
    static const std::array<std::uint8_t, 256> table = MakeHashTable();
    std::uint32_t h = 0;  // wraps in 32 bits
    // h = h * 43 + weight, wrapping at 32 bits. An empty name hashes to 0, "A" to 17, and "AB" to
    // 17 x 43 + 18 = 749.
    for (char c : name) h = h * 43 + table[static_cast<std::uint8_t>(c)];
    return static_cast<std::int32_t>(h);
}

void THotspots::SaveToStream(std::string& stream) const {
    // The count is read back as a signed 16-bit value, so a larger one could not be loaded.
    if (Count() > kMaxHotspots) throw Error("A picture can hold at most 32767 hotspots.");
    std::string records;
    std::string strings;  // macro data first, then the ID and target strings
    std::uint32_t macroOffset = 0;
    for (const auto& p : items_) {
        const THotspot& h = *p;
        std::uint8_t type = 0;
        switch (h.Kind) {
            case THotspotKind::Popup: type = h.Visible ? 0xE2 : 0xE6; break;
            case THotspotKind::Jump: type = h.Visible ? 0xE3 : 0xE7; break;
            case THotspotKind::Macro: type = h.Visible ? 0xC8 : 0xCC; break;
        }
        records.push_back(static_cast<char>(type));
        // The attribute byte: 0 for visible, 4 for hidden; LoadFromStream tests only for 0.
        records.push_back(static_cast<char>(h.Visible ? 0 : 4));
        records.push_back('\0');
        // A rectangle dragged up or left is stored the right way round.
        std::uint32_t l = ClampCoord(std::min(h.Left, h.Right));
        std::uint32_t r = ClampCoord(std::max(h.Left, h.Right));
        std::uint32_t t = ClampCoord(std::min(h.Top, h.Bottom));
        std::uint32_t b = ClampCoord(std::max(h.Top, h.Bottom));
        PutU16(records, l);
        PutU16(records, t);
        PutU16(records, r - l);
        PutU16(records, b - t);
        if (h.Kind == THotspotKind::Macro) {
            std::string_view macro = UpToNul(h.Macro);
            // The macro's offset in the macro data: macros "A" and "BC" get offsets 0 and 2.
            PutU32(records, macroOffset);
            strings.append(macro);
            strings.push_back('\0');
            macroOffset += static_cast<std::uint32_t>(macro.size() + 1);
        } else {
            // Jumps and popups store the hash of their target instead of an offset.
            PutU32(records, static_cast<std::uint32_t>(ContextHash(UpToNul(h.Context))));
        }
    }
    // A second pass stores the ID and target of every hotspot in record order, repeating each
    // macro's text.
    for (const auto& p : items_) {
        const THotspot& h = *p;
        strings.append(UpToNul(h.ID));
        strings.push_back('\0');
        strings.append(UpToNul(h.Kind == THotspotKind::Macro ? h.Macro : h.Context));
        strings.push_back('\0');
    }
    // The block header: marker 1, hotspot count, and the size of the macro data that follows the
    // records.
    stream.push_back('\x01');
    PutU16(stream, static_cast<std::uint32_t>(Count()));
    PutU32(stream, macroOffset);
    stream += records;
    stream += strings;
}

void THotspots::LoadFromStream(std::string_view block) {
    TShgInput in(block);
    in.ReadByte();  // block marker
    // Signed, so a count of 0x8000 or above reads as negative and no records are read.
    auto n = static_cast<std::int16_t>(in.ReadWord());
    // Signed too: a negative size skips nothing.
    auto macroSize = static_cast<std::int32_t>(TShg::ReadDword(in));
    std::vector<std::unique_ptr<THotspot>> items;
    if (n > 0) {
        // Checks that all the records fit before any are made, so a huge count cannot cause
        // allocations.
        if (static_cast<std::size_t>(n) * kRecordSize > in.remaining()) throw EInvalidShgFile();
        for (std::int16_t i = 0; i < n; ++i) {
            auto h = std::make_unique<THotspot>();
            std::uint8_t type = in.ReadByte();
            std::uint8_t attr = in.ReadByte();
            in.ReadByte();
            // Coordinates are unsigned 16 bits, so Right and Bottom can reach 131070.
            std::int32_t x = in.ReadWord(), y = in.ReadWord(), w = in.ReadWord(), hh = in.ReadWord();
            TShg::ReadDword(in);  // hash or macro offset: the strings repeat what is needed
            h->Left = x;
            h->Top = y;
            h->Right = x + w;
            h->Bottom = y + hh;
            // Only attribute 0 counts as visible.
            h->Visible = attr == 0;
            // Any type not listed as a macro or popup loads as a jump.
            if (type == 0xC8 || type == 0xCC)
                h->Kind = THotspotKind::Macro;
            else if (type == 0xE2 || type == 0xE6 || type == 0xEA || type == 0xEE)
                h->Kind = THotspotKind::Popup;
            else
                h->Kind = THotspotKind::Jump;
            items.push_back(std::move(h));
        }
    }
    // The macro data is skipped, since the strings below hold each macro's text again.
    if (macroSize > 0) in.ReadBytes(static_cast<std::size_t>(macroSize));
    for (auto& h : items) {
        // Read whole: long macros must survive a load and a save.
        h->ID = in.ReadString();
        std::string target = in.ReadString();
        if (h->Kind == THotspotKind::Macro)
            h->Macro = std::move(target);
        else
            h->Context = std::move(target);
    }
    // Replaces the list only after the whole block has parsed.
    items_ = std::move(items);
}

// ---- TShg: integers and unpacking -----------------------------------------

int TShg::WriteCompressedWord(std::string& stream, std::uint32_t value) {
    // The low bit flags the length. 5 becomes the byte 10; 200 becomes 401, stored as 0x91 0x01.
    // Only values below 32768 survive the 2-byte form.
    if (value < 128) {
        stream.push_back(static_cast<char>(value * 2));
        return 1;
    }
    PutU16(stream, (value * 2 + 1) & 0xFFFF);
    return 2;
}

int TShg::WriteCompressedDword(std::string& stream, std::uint32_t value) {
    // The same scheme in 2 or 4 bytes; only values up to kMaxField round-trip.
    if (value < 32768) {
        PutU16(stream, value * 2);
        return 2;
    }
    PutU32(stream, value * 2 + 1);
    return 4;
}

std::uint32_t TShg::ReadCompressedWord(TShgInput& stream) {
    std::uint32_t b = stream.ReadByte();
    // An even first byte is a whole 1-byte value.
    if ((b & 1) == 0) return b >> 1;
    std::uint32_t hi = stream.ReadByte();
    // 0x91 0x01 gives 0x191 >> 1 = 200.
    return (b | (hi << 8)) >> 1;
}

std::uint32_t TShg::ReadCompressedDword(TShgInput& stream) {
    std::uint32_t lo = stream.ReadWord();
    if ((lo & 1) == 0) return lo >> 1;
    std::uint32_t hi = stream.ReadWord();
    return (lo | (hi << 16)) >> 1;
}

std::uint32_t TShg::ReadDword(TShgInput& stream) {
    std::uint32_t lo = stream.ReadWord();
    std::uint32_t hi = stream.ReadWord();
    return lo | (hi << 16);
}

// Appends to `target` and counts only its own output against `limit`. A control byte with the high
// bit set copies the next n & 0x7F bytes; otherwise the next byte is repeated n times. So 0x83 a b
// c 0x04 x gives "abcxxxx". A control byte of 0x00 or 0x80 copies nothing.
std::size_t TShg::UnpackRunLength(std::string_view packed, std::string& target, std::size_t limit) {
    std::size_t start = target.size();
    std::uint32_t n = 0;
    for (char ch : packed) {
        if (target.size() - start >= limit) break;
        auto c = static_cast<std::uint8_t>(ch);
        if ((n & 0x7F) == 0) {
            n = c;
        } else if (n & 0x80) {
            target.push_back(static_cast<char>(c));
            --n;
        } else {
            // A repeat is cut to the bytes left under the limit.
            std::size_t k = std::min<std::size_t>(n, limit - (target.size() - start));
            target.append(k, static_cast<char>(c));
            n = 0;
        }
    }
    return target.size() - start;
}

std::size_t TShg::UnpackLz77(std::string_view packed, std::string& target, std::size_t limit) {
    std::size_t start = target.size();
    std::size_t i = 0;
    while (i < packed.size() && target.size() - start < limit) {
        // Each flag byte covers up to eight items, low bit first: 0 is a literal byte, 1 a
        // two-byte back-reference.
        auto flags = static_cast<std::uint8_t>(packed[i++]);
        for (int bit = 0; bit < 8 && i < packed.size() && target.size() - start < limit; ++bit) {
            if ((flags & (1u << bit)) == 0) {
                target.push_back(packed[i++]);
                continue;
            }
            if (packed.size() - i < 2) throw EInvalidShgFile();
            std::uint32_t code = static_cast<std::uint8_t>(packed[i]) |
                                 (static_cast<std::uint32_t>(static_cast<std::uint8_t>(packed[i + 1])) << 8);
            i += 2;
            // The low 12 bits give distance - 1 and the high 4 bits give length - 3, so code
            // 0x2003 copies 5 bytes from 4 back.
            std::size_t distance = (code & 0x0FFF) + 1;
            std::size_t length = (code >> 12) + 3;
            // A reference must point inside the output of this call; it can never reach bytes that
            // were already in `target`.
            if (distance > target.size() - start) throw EInvalidShgFile();
            length = std::min(length, limit - (target.size() - start));
            // Byte by byte: a reference may overlap what it produces.
            for (std::size_t k = 0; k < length; ++k) target.push_back(target[target.size() - distance]);
        }
    }
    return target.size() - start;
}

// ---- TShg: files ----------------------------------------------------------

std::string TShg::SaveToBytes() const {
    // Throws when there is no bitmap.
    if (!Bitmap) throw Error("There is no picture to save.");
    const TDib& dib = *Bitmap;
    dib.CheckValid();
    // CheckValid accepts empty Bits; a saved picture needs every row.
    if (dib.Bits.size() != dib.ImageSize()) throw EInvalidBitmap();
    // Every reader expects the palette that the colours-used figure announces,
    // and 0 would announce a full one: always store and count the real table.
    std::vector<TRgbQuad> palette = dib.Palette;
    if (palette.empty() && dib.BitsPerPixel <= 8) palette = DefaultPalette(dib.BitsPerPixel);
    auto colors = static_cast<std::uint32_t>(palette.size());
    auto imageSize = static_cast<std::uint32_t>(dib.Bits.size());

    std::string hotspots;
    // An empty hotspot block is left out, and its offset is written as 0.
    if (Hotspots.Count() > 0) Hotspots.SaveToStream(hotspots);

    std::string out;
    // File header: magic, one picture, and its offset, 8, just past this header and its
    // single-entry offset table.
    PutU16(out, kMagic);
    PutU16(out, 1);
    PutU32(out, 8);
    out.push_back(static_cast<char>(kTypeDib));
    // Packing 0 means the pixels are stored unpacked.
    out.push_back('\0');  // stored as is
    // Sums the bytes of the variable-length fields, since the image offset depends on them.
    std::uint32_t counted = 0;
    counted += WriteCompressedDword(out, static_cast<std::uint32_t>(PelsPerMeterToDpi(dib.XPelsPerMeter)));
    counted += WriteCompressedDword(out, static_cast<std::uint32_t>(PelsPerMeterToDpi(dib.YPelsPerMeter)));
    // Compressed words keep only 15 bits.
    counted += WriteCompressedWord(out, std::min<std::uint32_t>(dib.Planes, 0x7FFF));
    counted += WriteCompressedWord(out, dib.BitsPerPixel);
    // CheckValid ensures both sizes are positive and within 31 bits, so the casts keep their
    // values.
    counted += WriteCompressedDword(out, static_cast<std::uint32_t>(dib.Width));
    counted += WriteCompressedDword(out, static_cast<std::uint32_t>(dib.Height));
    counted += WriteCompressedDword(out, colors);
    counted += WriteCompressedDword(out, std::min(dib.ColorsImportant, kMaxField));
    counted += WriteCompressedDword(out, imageSize);
    counted += WriteCompressedDword(out, static_cast<std::uint32_t>(hotspots.size()));
    // Offsets are measured from the picture's start: 2 bytes for type and packing, the compressed
    // fields, 8 bytes for the two offsets, then the colour table.
    std::uint32_t imageOffset = counted + 10 + 4 * colors;
    PutU32(out, imageOffset);
    // The hotspots follow the pixels directly.
    PutU32(out, hotspots.empty() ? 0 : imageOffset + imageSize);
    for (const TRgbQuad& q : palette) {
        out.push_back(static_cast<char>(q.Blue));
        out.push_back(static_cast<char>(q.Green));
        out.push_back(static_cast<char>(q.Red));
        out.push_back(static_cast<char>(q.Reserved));
    }
    out += dib.Bits;
    out += hotspots;
    return out;
}

bool TShg::SaveToFile(const DiskPath& fileName) const {
    WriteFileAtomic(fileName, SaveToBytes());
    // Failures throw, so it returns true whenever it returns.
    return true;
}

void TShg::LoadFromBytes(std::string_view data) {
    TShgInput file(data);
    std::uint16_t magic = file.ReadWord();
    // Both magics share one layout.
    if (magic != kMagic && magic != kMagicEditor) throw EInvalidShgFile();
    std::uint16_t pictures = file.ReadWord();
    std::uint32_t pictureOffset = ReadDword(file);
    // The first picture sits where the header says, past the offset table.
    if (pictures == 0 || pictureOffset < 4u + 4u * pictures || pictureOffset >= data.size()) throw EInvalidShgFile();
    // Offsets inside the picture are relative to its start.
    std::string_view picture = data.substr(pictureOffset);
    TShgInput in(picture);

    std::uint8_t type = in.ReadByte();
    std::uint8_t packing = in.ReadByte();
    if (type != kTypeDib && type != kTypeDdb)
        throw EInvalidShgFile("This segmented hypergraphic holds a picture of type " + std::to_string(type) +
                              ", which cannot be read: only bitmaps (types 5 and 6) are supported.");
    if (packing > 3)
        throw EInvalidShgFile("This segmented hypergraphic uses the unknown packing method " + std::to_string(packing) +
                              ".");

    auto dib = std::make_unique<TDib>();
    // The fields come in the order SaveToBytes writes them.
    std::uint32_t xDpi = ReadCompressedDword(in);
    std::uint32_t yDpi = ReadCompressedDword(in);
    std::uint32_t planes = ReadCompressedWord(in);
    std::uint32_t bits = ReadCompressedWord(in);
    std::uint32_t width = ReadCompressedDword(in);
    std::uint32_t height = ReadCompressedDword(in);
    std::uint32_t colorsUsed = ReadCompressedDword(in);
    std::uint32_t colorsImportant = ReadCompressedDword(in);
    std::uint32_t imageSize = ReadCompressedDword(in);
    std::uint32_t hotspotSize = ReadCompressedDword(in);
    std::uint32_t imageOffset = ReadDword(in);
    std::uint32_t hotspotOffset = ReadDword(in);
    // Zero sizes and unsupported bit counts are rejected before any sizes are used.
    if (width == 0 || height == 0 || !(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32))
        throw EInvalidShgFile();
    // Before anything of the picture's size is made.
    CheckPictureSize(width, height);
    // A device-dependent picture may hold its colours in planes of a few bits
    // each: it becomes a device-independent one of their joint depth.
    const std::uint32_t planeCount = type == kTypeDdb ? std::max<std::uint32_t>(planes, 1) : 1;
    std::uint32_t depth = bits;
    if (planeCount > 1) {
        if (planeCount * bits > 8)
            throw EInvalidShgFile("This segmented hypergraphic holds a picture of " + std::to_string(planeCount) +
                                  " planes of " + std::to_string(bits) +
                                  " bits, which cannot be read: planes of 8 bits together at most are supported.");
        // 3 planes of 1 bit become a 4-bit picture, and 2 planes of 4 bits an 8-bit one.
        depth = planeCount * bits <= 4 ? 4 : 8;
    }
    dib->XPelsPerMeter = DpiToPelsPerMeter(xDpi);
    dib->YPelsPerMeter = DpiToPelsPerMeter(yDpi);
    // A device-independent picture has one plane, whatever the device had.
    dib->Planes = static_cast<std::uint16_t>(type == kTypeDdb ? 1 : planes);
    dib->BitsPerPixel = static_cast<std::uint16_t>(depth);
    dib->Width = static_cast<std::int32_t>(width);
    dib->Height = static_cast<std::int32_t>(height);
    dib->ColorsImportant = colorsImportant;

    if (type == kTypeDib) {
        // Colours used 0 means a full table for 8 bits or fewer.
        std::uint64_t count = colorsUsed != 0 ? colorsUsed : (bits <= 8 ? (1u << bits) : 0);
        if (bits <= 8 && count > 256) throw EInvalidShgFile();
        // Dividing keeps the test free of overflow.
        if (count > in.remaining() / 4) throw EInvalidShgFile();
        // The colour table follows the header fields directly, not at the image offset.
        std::string_view raw = in.ReadBytes(static_cast<std::size_t>(count) * 4);
        dib->Palette.resize(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < dib->Palette.size(); ++i) {
            TRgbQuad& q = dib->Palette[i];
            q.Blue = static_cast<std::uint8_t>(raw[i * 4]);
            q.Green = static_cast<std::uint8_t>(raw[i * 4 + 1]);
            q.Red = static_cast<std::uint8_t>(raw[i * 4 + 2]);
            q.Reserved = static_cast<std::uint8_t>(raw[i * 4 + 3]);
        }
        // The stored figure is kept; SaveToBytes writes the real table length instead.
        dib->ColorsUsed = colorsUsed;
    } else {
        // A device-dependent bitmap stores no palette: the device's standard
        // colours, by the index its planes make.
        dib->Palette = DefaultPalette(static_cast<std::uint16_t>(depth));
        dib->ColorsUsed = 0;
    }

    // The packed data must lie wholly inside the picture.
    if (imageOffset > picture.size() || imageSize > picture.size() - imageOffset) throw EInvalidShgFile();
    std::string_view packed = picture.substr(imageOffset, imageSize);
    // Device-dependent rows are padded to 2 bytes and run top to bottom; a
    // row holds the row of each plane in turn, plane 0 first.
    const std::uint64_t planeStride = ((static_cast<std::uint64_t>(width) * bits + 15) / 16) * 2;
    std::uint64_t sourceStride = type == kTypeDib ? TDib::RowBytes(width, bits) : planeStride * planeCount;
    std::uint64_t bound =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(imageSize) * MaxExpansion(packing), kMaxField);
    // Rejects pictures the packed data could not fill before reserving memory. For example, 100
    // bytes of run-length data bound the output at 6400 bytes.
    if (sourceStride > bound || height > bound / sourceStride) throw EInvalidShgFile();
    // The converted rows must still fit a 31-bit size.
    if (dib->Stride() * height > kMaxField) throw EInvalidShgFile();
    auto expected = static_cast<std::size_t>(sourceStride * height);

    std::string pixels;
    pixels.reserve(expected);
    switch (packing) {
        // Bytes past the picture's rows are ignored.
        case 0: pixels.assign(packed.substr(0, expected)); break;
        case 1: UnpackRunLength(packed, pixels, expected); break;
        case 2: UnpackLz77(packed, pixels, expected); break;
        default: {
            std::string runs;
            // The LZ77 stage is bounded by its own expansion, then the run-length stage cuts the
            // result to the picture's size.
            UnpackLz77(packed, runs, std::min<std::uint64_t>(static_cast<std::uint64_t>(imageSize) * 9, kMaxField));
            UnpackRunLength(runs, pixels, expected);
            break;
        }
    }
    // Data that ends early is an error rather than a picture padded with zeros.
    if (pixels.size() < expected) throw EInvalidShgFile();

    if (type == kTypeDib) {
        // Device-independent rows are already bottom-up and padded to 4 bytes.
        dib->Bits = std::move(pixels);
    } else if (planeCount == 1) {
        auto src = static_cast<std::size_t>(sourceStride);
        auto dst = static_cast<std::size_t>(dib->Stride());
        auto rows = static_cast<std::size_t>(height);
        // Zeroed first: 2-byte-padded source rows can be shorter than 4-byte-padded ones, and only
        // the shorter length is copied.
        dib->Bits.assign(dst * rows, '\0');
        for (std::size_t r = 0; r < rows; ++r)
            std::memcpy(&dib->Bits[(rows - 1 - r) * dst], pixels.data() + r * src, std::min(src, dst));
    } else {
        JoinPlanes(pixels, planeCount, bits, static_cast<std::size_t>(planeStride), *dib);
    }

    THotspots hotspots;
    // A zero offset or a zero size both mean no hotspots.
    if (hotspotOffset != 0 && hotspotSize != 0) {
        if (hotspotOffset > picture.size() || hotspotSize > picture.size() - hotspotOffset) throw EInvalidShgFile();
        hotspots.LoadFromStream(picture.substr(hotspotOffset, hotspotSize));
    }

    // Committed only after everything has parsed.
    Bitmap = std::move(dib);
    Hotspots = std::move(hotspots);
}

bool TShg::LoadFromFile(const DiskPath& fileName) {
    std::string data = ReadWholeFile(fileName);
    LoadFromBytes(data);
    // The name and IsShg are set only after a successful load.
    FileName = fileName;
    IsShg = true;
    return true;
}

bool TShg::ImportBitmap(const DiskPath& fileName) {
    // The bitmap is loaded before anything changes, so a failed import leaves the object as it
    // was.
    auto dib = std::make_unique<TDib>(TDib::LoadFromFile(fileName));
    FileName = fileName;
    IsShg = false;
    // An imported bitmap starts with no hotspots.
    Hotspots.Clear();
    Bitmap = std::move(dib);
    return true;
}

}  // namespace qm
