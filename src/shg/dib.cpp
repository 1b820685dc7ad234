/*
 * Converts between the bytes of a .bmp file and a TDib, checks that a bitmap's figures fit its
 * data, and reads single pixels back as stored values or as colours. LoadFromBmp parses either
 * header form and reads the colour table. It then copies the rows, reverses top-down rows, or
 * decodes run-length data, so Bits always ends up as plain bottom-up rows. Pictures stored with
 * channel masks are rebuilt as 24-bit ones. SaveToBmp always writes a 40-byte header and
 * uncompressed rows, so a loaded picture can be written back as is. CheckValid is the shared gate
 * that Create, both loaders and the writer pass through.
 */
#include "shg/dib.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "util/fileio.h"

namespace qm {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
// The 12-byte core header holds 16-bit unsigned sizes and is followed by 3-byte colour entries.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;
// Far beyond any picture a help file shows; keeps sizes clear of overflow.
constexpr std::int64_t kMaxDimension = 0x7FFFFFFF;

bool SupportedBits(std::uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Little-endian; the caller must ensure that both bytes lie inside `d`.
std::uint16_t GetU16(std::string_view d, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(d[at]) | (static_cast<std::uint8_t>(d[at + 1]) << 8));
}

std::uint32_t GetU32(std::string_view d, std::size_t at) {
    return static_cast<std::uint32_t>(GetU16(d, at)) | (static_cast<std::uint32_t>(GetU16(d, at + 2)) << 16);
}

void PutU16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Extracts the channel selected by `mask` and scales it to 0..255.
std::uint8_t MaskedChannel(std::uint32_t value, std::uint32_t mask) {
    // A missing mask gives a channel of 0 rather than looping forever in the shift search below.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    // `m` is the channel's largest raw value, and the loop above stops because the mask has at
    // least one set bit.
    std::uint32_t m = mask >> shift;
    std::uint64_t v = (value & mask) >> shift;
    // Rounded scaling to 0..255. For the 5-bit mask 0x7C00, m is 31, so a raw 31 gives (7905 + 15)
    // / 31 = 255 and a raw 16 gives (4080 + 15) / 31 = 132.
    return static_cast<std::uint8_t>((v * 255 + m / 2) / m);
}

// Decodes run-length pixels (8 or 4 bits) into uncompressed bottom-up rows of
// `d`. Writes outside the picture are dropped; a stream that ends early leaves
// the rest of the picture at index 0, as other readers do.
void DecodeBmpRunLength(std::string_view in, TDib& d) {
    const bool four = d.BitsPerPixel == 4;
    const auto stride = static_cast<std::size_t>(d.Stride());
    const auto width = static_cast<std::size_t>(d.Width);
    const auto height = static_cast<std::size_t>(d.Height);
    // Zeroing first is what leaves any pixel the stream never reaches at index 0.
    d.Bits.assign(stride * height, '\0');
    auto put = [&](std::size_t x, std::size_t y, std::uint8_t v) {
        // Runs and moves may go past the row or the picture; such pixels are dropped instead of
        // written.
        if (x >= width || y >= height) return;
        // At 4 bits two pixels share a byte, and the even x takes the high nibble.
        char& b = d.Bits[y * stride + (four ? x / 2 : x)];
        if (!four)
            b = static_cast<char>(v);
        else if (x % 2 == 0)
            b = static_cast<char>((static_cast<std::uint8_t>(b) & 0x0F) | ((v & 0x0F) << 4));
        else
            b = static_cast<char>((static_cast<std::uint8_t>(b) & 0xF0) | (v & 0x0F));
    };
    std::size_t x = 0, y = 0, i = 0;
    auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(in[at]); };
    // Each step needs a full two-byte pair, and decoding stops once every row has been passed.
    while (i + 1 < in.size() && y < height) {
        std::uint8_t count = byte(i), value = byte(i + 1);
        i += 2;
        if (count > 0) {
            for (std::size_t k = 0; k < count; ++k, ++x)
                put(x, y, four ? ((k % 2 == 0) ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        if (value == 0) {  // end of line
            // Rows are counted from the bottom, matching the order of Bits, so the next line is y
            // + 1.
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // move right and up
            // A move needs two more bytes; without them the stream is treated as ended.
            if (i + 1 >= in.size()) break;
            x += byte(i);
            y += byte(i + 1);
            i += 2;
        } else {  // literal run, padded to a 2-byte boundary
            // The literal holds `value` pixels, packed two to a byte at 4 bits. For example, 5
            // pixels take 3 bytes.
            std::size_t bytes = four ? (value + 1u) / 2 : value;
            // A literal that runs past the input is cut to the bytes that are there.
            if (bytes > in.size() - i) bytes = in.size() - i;
            for (std::size_t k = 0; k < value; ++k, ++x) {
                std::size_t at = i + (four ? k / 2 : k);
                if (at >= i + bytes) break;
                put(x, y, four ? ((k % 2 == 0) ? byte(at) >> 4 : byte(at) & 0x0F) : byte(at));
            }
            // Skips the padding byte after an odd count: 3 bytes advance `i` by 4.
            i += bytes + (bytes & 1);
        }
    }
}

}  // namespace

EInvalidBitmap::EInvalidBitmap() : Error("Bitmap image is not valid.") {}

void CheckPictureSize(std::uint64_t width, std::uint64_t height) {
    // Dividing instead of multiplying keeps the test clear of overflow. For 32768 x 32768,
    // 50,000,000 / 32768 is 1525, and 32768 is larger, so it throws. A height of 0 always passes.
    if (height == 0 || width <= kMaxPicturePixels / height) return;
    auto grouped = [](std::uint64_t n) {
        std::string digits = std::to_string(n);
        // Inserts commas every three digits from the right: "50000000" becomes "50000,000" and
        // then "50,000,000".
        for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<std::size_t>(i), ",");
        return digits;
    };
    throw EPictureTooLarge("The picture is " + std::to_string(width) + " x " + std::to_string(height) +
                           " pixels; pictures larger than " + grouped(kMaxPicturePixels) + " pixels cannot be opened.");
}

std::vector<TRgbQuad> DefaultPalette(std::uint16_t bitsPerPixel) {
    static const std::uint8_t kStandard[16][3] = {
        {0, 0, 0},       {0x80, 0, 0},       {0, 0x80, 0},       {0x80, 0x80, 0},   {0, 0, 0x80}, {0x80, 0, 0x80},
        {0, 0x80, 0x80}, {0x80, 0x80, 0x80}, {0xC0, 0xC0, 0xC0}, {0xFF, 0, 0},      {0, 0xFF, 0}, {0xFF, 0xFF, 0},
        {0, 0, 0xFF},    {0xFF, 0, 0xFF},    {0, 0xFF, 0xFF},    {0xFF, 0xFF, 0xFF}};
    auto rgb = [](int r, int g, int b) {
        // Entries are built in stored order, blue first.
        return TRgbQuad{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 0};
    };
    std::vector<TRgbQuad> pal;
    switch (bitsPerPixel) {
        case 1: pal = {rgb(0, 0, 0), rgb(0xFF, 0xFF, 0xFF)}; break;
        case 4:
            for (const auto& c : kStandard) pal.push_back(rgb(c[0], c[1], c[2]));
            break;
        case 8:
            for (const auto& c : kStandard) pal.push_back(rgb(c[0], c[1], c[2]));
            // Six levels of 0, 51, ..., 255 per channel give 216 entries.
            for (int r = 0; r < 6; ++r)
                for (int g = 0; g < 6; ++g)
                    for (int b = 0; b < 6; ++b) pal.push_back(rgb(r * 51, g * 51, b * 51));
            // A grey ramp of 10 to 240 in steps of 10, bringing the 8-bit table to 16 + 216 + 24 =
            // 256 entries.
            for (int i = 1; i <= 24; ++i) pal.push_back(rgb(i * 10, i * 10, i * 10));
            break;
        // Bit counts above 8, and unsupported ones, get an empty table.
        default: break;
    }
    return pal;
}

TDib TDib::Create(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel) {
    TDib d;
    d.Width = width;
    d.Height = height;
    d.BitsPerPixel = bitsPerPixel;
    d.Palette = DefaultPalette(bitsPerPixel);
    // Runs while Bits is still empty, so only the sizes and bit count are checked, and the buffer
    // is never allocated for a bad or oversized picture.
    d.CheckValid();
    d.Bits.assign(static_cast<std::size_t>(d.ImageSize()), '\0');
    return d;
}

std::uint64_t TDib::RowBytes(std::uint64_t width, std::uint64_t bitsPerPixel) {
    // Rounds each row up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, which becomes 3
    // words or 12 bytes; 1 pixel at 1 bit still takes 4 bytes.
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

std::uint64_t TDib::Stride() const {
    // A width of zero or less gives 0, so ImageSize is 0 too.
    if (Width <= 0) return 0;
    return RowBytes(static_cast<std::uint64_t>(Width), BitsPerPixel);
}

std::uint64_t TDib::ImageSize() const {
    if (Height <= 0) return 0;
    return Stride() * static_cast<std::uint64_t>(Height);
}

void TDib::CheckValid() const {
    if (Width <= 0 || Height <= 0 || !SupportedBits(BitsPerPixel)) throw EInvalidBitmap();
    // Both at most 2^31 - 1 and a stride of at most 2^34: the product fits.
    std::uint64_t size = ImageSize();
    // Pixel data must stay within a signed 32-bit size, which both file formats store.
    if (size > 0x7FFFFFFF) throw EInvalidBitmap();
    // Empty Bits is accepted so that figures can be checked before the pixels are filled in.
    if (!Bits.empty() && Bits.size() != size) throw EInvalidBitmap();
    if (BitsPerPixel <= 8 && Palette.size() > 256) throw EInvalidBitmap();
}

std::uint32_t TDib::PixelValue(std::int32_t x, std::int32_t y) const {
    // Returns 0 for a point outside the picture or when Bits is not exactly ImageSize bytes long,
    // so a half-built bitmap is never indexed.
    if (x < 0 || y < 0 || x >= Width || y >= Height || Bits.size() != ImageSize()) return 0;
    // Flips y: the top row, y = 0, is the last row stored.
    std::size_t row = static_cast<std::size_t>(Height - 1 - y) * static_cast<std::size_t>(Stride());
    const auto* p = reinterpret_cast<const std::uint8_t*>(Bits.data()) + row;
    auto ux = static_cast<std::size_t>(x);
    switch (BitsPerPixel) {
        // The leftmost pixel sits in the high bit of a byte.
        case 1: return (p[ux / 8] >> (7 - ux % 8)) & 1;
        case 4: return (ux % 2 == 0) ? (p[ux / 2] >> 4) : (p[ux / 2] & 0x0F);
        case 8: return p[ux];
        case 16: return static_cast<std::uint32_t>(p[ux * 2] | (p[ux * 2 + 1] << 8));
        case 24: return static_cast<std::uint32_t>(p[ux * 3] | (p[ux * 3 + 1] << 8) | (p[ux * 3 + 2] << 16));
        case 32:
            // The fourth byte of a 32-bit pixel is not part of the value.
            return static_cast<std::uint32_t>(p[ux * 4]) | (static_cast<std::uint32_t>(p[ux * 4 + 1]) << 8) |
                   (static_cast<std::uint32_t>(p[ux * 4 + 2]) << 16);
        default: return 0;
    }
}

std::uint32_t TDib::PixelRgb(std::int32_t x, std::int32_t y) const {
    std::uint32_t v = PixelValue(x, y);
    if (BitsPerPixel <= 8) {
        // An index past the palette, including any index into an empty one, reads as black.
        if (v >= Palette.size()) return 0;
        const TRgbQuad& q = Palette[v];
        return (static_cast<std::uint32_t>(q.Red) << 16) | (q.Green << 8) | q.Blue;
    }
    if (BitsPerPixel == 16) {
        // 5 bits each of red, green and blue.
        std::uint32_t r = MaskedChannel(v, 0x7C00), g = MaskedChannel(v, 0x03E0), b = MaskedChannel(v, 0x001F);
        return (r << 16) | (g << 8) | b;
    }
    // Stored bytes run blue, green, red, so as a little-endian value the low 24 bits are already
    // 0xRRGGBB.
    return v & 0xFFFFFF;  // stored blue, green, red
}

std::string TDib::SaveToBmp() const {
    CheckValid();
    // CheckValid accepts empty Bits, but a file needs every row.
    if (Bits.size() != ImageSize()) throw EInvalidBitmap();
    auto paletteBytes = static_cast<std::uint32_t>(Palette.size() * 4);
    std::uint32_t offBits = kFileHeaderSize + kInfoHeaderSize + paletteBytes;
    auto imageSize = static_cast<std::uint32_t>(Bits.size());
    std::string out;
    out.reserve(offBits + imageSize);
    out += "BM";
    // The file-size field: headers and colour table, followed by the pixel data.
    PutU32(out, offBits + imageSize);
    // Two reserved 16-bit fields, written as zero.
    PutU32(out, 0);
    PutU32(out, offBits);
    PutU32(out, kInfoHeaderSize);
    PutU32(out, static_cast<std::uint32_t>(Width));
    PutU32(out, static_cast<std::uint32_t>(Height));
    PutU16(out, Planes);
    PutU16(out, BitsPerPixel);
    // Always uncompressed, since Bits holds plain rows even for pictures that were loaded
    // run-length encoded.
    PutU32(out, kBiRgb);
    PutU32(out, imageSize);
    PutU32(out, static_cast<std::uint32_t>(XPelsPerMeter));
    PutU32(out, static_cast<std::uint32_t>(YPelsPerMeter));
    // A table shorter than the full one must be announced; a full one is
    // written as the figure the bitmap carries.
    std::uint32_t used = ColorsUsed;
    // An 8-bit picture with ColorsUsed 0 and 256 entries writes 0. With 16 entries it writes 16. A
    // 24-bit picture with ColorsUsed 0 and no table writes 0, because the sizes already agree.
    if (Palette.size() != used && !(used == 0 && BitsPerPixel <= 8 && Palette.size() == (1u << BitsPerPixel)))
        used = static_cast<std::uint32_t>(Palette.size());
    PutU32(out, used);
    PutU32(out, ColorsImportant);
    for (const TRgbQuad& q : Palette) {
        out.push_back(static_cast<char>(q.Blue));
        out.push_back(static_cast<char>(q.Green));
        out.push_back(static_cast<char>(q.Red));
        out.push_back(static_cast<char>(q.Reserved));
    }
    out += Bits;
    return out;
}

TDib TDib::LoadFromBmp(std::string_view data) {
    // 26 bytes cover the file header and the smallest information header, so the fixed reads below
    // stay in range.
    if (data.size() < kFileHeaderSize + kCoreHeaderSize || data[0] != 'B' || data[1] != 'M') throw EInvalidBitmap();
    std::uint32_t offBits = GetU32(data, 10);
    std::uint32_t headerSize = GetU32(data, kFileHeaderSize);
    // The header must fit inside the data, so every field read from it is in range.
    if (headerSize < kCoreHeaderSize || headerSize > data.size() - kFileHeaderSize) throw EInvalidBitmap();
    const std::size_t h = kFileHeaderSize;

    TDib d;
    std::int64_t width = 0, height = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t masks[3] = {0, 0, 0};
    std::size_t paletteAt = h + headerSize;
    std::size_t entryBytes = 4;
    std::uint64_t paletteCount = 0;
    // Core header: it carries no compression, resolution or colours-used figures, and its colour
    // table is always full for 8 bits or fewer.
    if (headerSize == kCoreHeaderSize) {
        width = GetU16(data, h + 4);
        height = GetU16(data, h + 6);
        d.Planes = GetU16(data, h + 8);
        d.BitsPerPixel = GetU16(data, h + 10);
        entryBytes = 3;
        if (d.BitsPerPixel <= 8) paletteCount = 1u << d.BitsPerPixel;
    } else {
        // Header sizes between 12 and 40 match neither layout.
        if (headerSize < kInfoHeaderSize) throw EInvalidBitmap();
        // Read as signed: a negative height marks top-down rows.
        width = static_cast<std::int32_t>(GetU32(data, h + 4));
        height = static_cast<std::int32_t>(GetU32(data, h + 8));
        d.Planes = GetU16(data, h + 12);
        d.BitsPerPixel = GetU16(data, h + 14);
        compression = GetU32(data, h + 16);
        d.XPelsPerMeter = static_cast<std::int32_t>(GetU32(data, h + 24));
        d.YPelsPerMeter = static_cast<std::int32_t>(GetU32(data, h + 28));
        d.ColorsUsed = GetU32(data, h + 32);
        d.ColorsImportant = GetU32(data, h + 36);
        // A non-zero colours-used figure sets the table length even above 8 bits, and that table
        // is read and kept.
        if (d.ColorsUsed != 0)
            paletteCount = d.ColorsUsed;
        else if (d.BitsPerPixel <= 8)
            paletteCount = 1u << d.BitsPerPixel;
        if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
            // The masks follow a 40-byte header, or sit inside a longer one.
            std::size_t maskAt = h + kInfoHeaderSize;
            if (maskAt + 12 > data.size()) throw EInvalidBitmap();
            for (int i = 0; i < 3; ++i) masks[i] = GetU32(data, maskAt + 4 * static_cast<std::size_t>(i));
            // With a 40-byte header the masks lie outside it, so the colour table starts 12 bytes
            // later, or 16 with an alpha mask.
            if (headerSize == kInfoHeaderSize) paletteAt += (compression == kBiAlphaBitfields) ? 16 : 12;
        }
    }
    if (!SupportedBits(d.BitsPerPixel)) throw EInvalidBitmap();
    // Run-length data is accepted only when its kind matches the bit count.
    const bool runLength =
        (compression == kBiRle8 && d.BitsPerPixel == 8) || (compression == kBiRle4 && d.BitsPerPixel == 4);
    if (compression != kBiRgb && !runLength) {
        bool fields = (compression == kBiBitfields || compression == kBiAlphaBitfields) &&
                      (d.BitsPerPixel == 16 || d.BitsPerPixel == 32);
        if (!fields) throw EInvalidBitmap("Compressed bitmaps are not supported.");
    }
    bool topDown = height < 0;
    if (topDown) height = -height;
    // The 16-bit core sizes and the signed 32-bit ones all pass through here, after the sign of
    // the height has been removed.
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) throw EInvalidBitmap();
    // Before any buffer of the picture's size is made.
    CheckPictureSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    d.Width = static_cast<std::int32_t>(width);
    d.Height = static_cast<std::int32_t>(height);

    // Colour table.
    if (paletteCount > 256 && d.BitsPerPixel <= 8) throw EInvalidBitmap();
    // Dividing keeps the size test free of overflow for huge colours-used figures.
    if (paletteAt > data.size() || paletteCount > (data.size() - paletteAt) / entryBytes) throw EInvalidBitmap();
    for (std::uint64_t i = 0; i < paletteCount; ++i) {
        std::size_t at = paletteAt + static_cast<std::size_t>(i) * entryBytes;
        TRgbQuad q;
        q.Blue = static_cast<std::uint8_t>(data[at]);
        q.Green = static_cast<std::uint8_t>(data[at + 1]);
        q.Red = static_cast<std::uint8_t>(data[at + 2]);
        // Core entries have no fourth byte, so Reserved stays 0.
        if (entryBytes == 4) q.Reserved = static_cast<std::uint8_t>(data[at + 3]);
        d.Palette.push_back(q);
    }

    // Pixels.
    std::uint64_t stride = d.Stride();
    if (offBits > data.size()) throw EInvalidBitmap();
    if (runLength) {
        // Run-length data is accepted only bottom-up.
        if (topDown) throw EInvalidBitmap();
        // Runs give at most 255 pixels for 2 bytes; only moves can skip more,
        // and no picture in a help file comes near 32 MB.
        std::uint64_t limit =
            std::max<std::uint64_t>((static_cast<std::uint64_t>(data.size() - offBits) + 2) * 128, 32u << 20);
        // Bounds the decoder's buffer by what the data could yield, with a floor of 32 MiB. For
        // 1000 bytes of runs, 1002 x 128 is 128,256, so the floor applies.
        if (stride > limit || static_cast<std::uint64_t>(d.Height) > limit / stride) throw EInvalidBitmap();
        DecodeBmpRunLength(data.substr(offBits), d);
        // The decoder keeps 4 or 8 bits, so the result is checked like any other load.
        d.CheckValid();
        return d;
    }
    std::uint64_t avail = data.size() - offBits;
    // Every row must be present; bytes after the last row are ignored.
    if (stride == 0 || stride > avail || static_cast<std::uint64_t>(d.Height) > avail / stride) throw EInvalidBitmap();
    // Only the full rows are taken, never the trailing bytes.
    std::string_view pixels = data.substr(offBits, static_cast<std::size_t>(stride * d.Height));
    if (!topDown) {
        d.Bits.assign(pixels);
    } else {
        // Top-down rows are copied in reverse so that Bits stays bottom-up.
        d.Bits.resize(pixels.size());
        auto s = static_cast<std::size_t>(stride);
        for (std::size_t r = 0; r < static_cast<std::size_t>(d.Height); ++r)
            std::memcpy(&d.Bits[r * s], pixels.data() + (static_cast<std::size_t>(d.Height) - 1 - r) * s, s);
    }

    // Only the mask compressions get this far with compression not uncompressed.
    if (compression != kBiRgb) {
        // Channel masks: convert to plain 24-bit pixels so the picture can be
        // stored in a hypergraphic, which has no room for masks.
        TDib out = d;
        out.BitsPerPixel = 24;
        out.ColorsUsed = 0;
        out.ColorsImportant = 0;
        out.Palette.clear();
        out.Bits.clear();
        // Checked while Bits is empty, so the 24-bit size is verified before it is allocated.
        out.CheckValid();
        out.Bits.assign(static_cast<std::size_t>(out.ImageSize()), '\0');
        std::size_t outStride = static_cast<std::size_t>(out.Stride());
        // 2 or 4, since masks are accepted only at 16 and 32 bits.
        int bytes = d.BitsPerPixel / 8;
        for (std::size_t r = 0; r < static_cast<std::size_t>(d.Height); ++r) {
            const auto* src = reinterpret_cast<const std::uint8_t*>(d.Bits.data()) + r * stride;
            auto* dst = reinterpret_cast<std::uint8_t*>(out.Bits.data()) + r * outStride;
            for (std::size_t x = 0; x < static_cast<std::size_t>(d.Width); ++x) {
                std::uint32_t v = 0;
                // Assembles the little-endian pixel value.
                for (int b = 0; b < bytes; ++b) v |= static_cast<std::uint32_t>(src[x * bytes + b]) << (8 * b);
                // Stored order is blue, green, red, so the third mask read fills the first byte
                // and the first mask fills the third.
                dst[x * 3] = MaskedChannel(v, masks[2]);
                dst[x * 3 + 1] = MaskedChannel(v, masks[1]);
                dst[x * 3 + 2] = MaskedChannel(v, masks[0]);
            }
        }
        // `out` keeps Planes and resolution from `d`, and its Bits already match the size checked
        // above.
        return out;
    }
    d.CheckValid();
    return d;
}

TDib TDib::LoadFromFile(const DiskPath& fileName) { return LoadFromBmp(ReadWholeFile(fileName)); }

// SaveToBmp throws before anything is written when the bitmap is invalid.
void TDib::SaveToFile(const DiskPath& fileName) const { WriteFileAtomic(fileName, SaveToBmp()); }

}  // namespace qm
