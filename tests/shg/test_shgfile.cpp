// Reading and writing .shg files: real files written by other tools, our own
// writer's exact layout, the other picture forms and packings, and hostile input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "shg/qorshg.h"
#include "shg/shg_support.h"
#include "support/scratchdir.h"
#include "util/fileio.h"

using qm::EInvalidShgFile;
using qm::TDib;
using qm::THotspot;
using qm::THotspotKind;
using qm::TShg;

namespace {

const std::string kReal = std::string(QM_FIXTURES_DIR) + "/shg/";
const std::string kData = std::string(QM_TEST_DATA_DIR) + "/shg/";

// Reads the whole file as raw bytes; a path that cannot be opened yields an empty string, which is
// why callers of the stored files check for emptiness or expect a failed load.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// One folder for the whole program, removed with its files when it ends.
std::string TempPath(const std::string& name) {
    // A function-local static, so the scratch folder is made on the first call only and every test
    // shares it; file names must differ between tests that write at the same time.
    static const qmtest::ScratchDir dir("qm_shg_test_");
    return dir.file(name);
}

// Builds a hotspot from its figures; the target string goes to Macro for macro hotspots and to
// Context for popups and jumps, matching the field the reader fills for each kind.
THotspot Spot(const std::string& id, THotspotKind kind, bool visible, const std::string& target, int l, int t, int r,
              int b) {
    THotspot h;
    h.ID = id;
    h.Kind = kind;
    h.Visible = visible;
    (kind == THotspotKind::Macro ? h.Macro : h.Context) = target;
    h.Left = l;
    h.Top = t;
    h.Right = r;
    h.Bottom = b;
    return h;
}

// A 4-bit 8 x 4 picture at 96 dpi with every kind of hotspot, visible and not.
void MakeAllKinds(TShg& shg) {
    // 8 pixels of 4 bits fill exactly 4 bytes, so rows need no padding and the image is 4 rows of
    // 4 bytes, 16 in all.
    TDib dib = TDib::Create(8, 4, 4);
    // 3780 pixels per metre is 96 dots per inch (3780 / 39.37 ≈ 96), the resolution the writer
    // stores for these files.
    dib.XPelsPerMeter = dib.YPelsPerMeter = 3780;
    // A fixed, non-uniform byte pattern, so a swapped or shifted row shows up as a mismatch
    // against the stored file.
    for (std::size_t i = 0; i < dib.Bits.size(); ++i) dib.Bits[i] = static_cast<char>(i * 0x11 + 3);
    shg.Bitmap = std::make_unique<TDib>(dib);
    // Popups cover the top half, jumps and macros split the bottom row; the order of these six
    // calls fixes the record order and the string order, which the stored file and the layout test
    // depend on.
    shg.Hotspots.Add(Spot("Pop1", THotspotKind::Popup, true, "POPUP_ONE", 0, 0, 4, 2));
    shg.Hotspots.Add(Spot("Pop2", THotspotKind::Popup, false, "POPUP_TWO", 4, 0, 8, 2));
    shg.Hotspots.Add(Spot("Jmp1", THotspotKind::Jump, true, "TOPIC_A", 0, 2, 2, 4));
    shg.Hotspots.Add(Spot("Jmp2", THotspotKind::Jump, false, "TOPIC_B", 2, 2, 4, 4));
    shg.Hotspots.Add(Spot("Mac1", THotspotKind::Macro, true, "A()", 4, 2, 6, 4));
    shg.Hotspots.Add(Spot("Mac2", THotspotKind::Macro, false, "B()", 6, 2, 8, 4));
}

// Reads four bytes of s starting at at as a little-endian unsigned 32-bit number, the byte order
// of every offset and hash checked below.
std::uint32_t U32At(const std::string& s, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + i])); };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

// Every pixel of two pictures agrees in colour.
void ExpectSamePixels(const TDib& a, const TDib& b) {
    // Compares colours, not palette indexes, so pictures of different depth or palette still match
    // when they show the same image.
    ASSERT_EQ(a.Width, b.Width);
    ASSERT_EQ(a.Height, b.Height);
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) ASSERT_EQ(a.PixelRgb(x, y), b.PixelRgb(x, y)) << x << "," << y;
}

shgtest::PictureLayout Tiny4Bit() {
    // 4 x 2, 4 bits: rows of 4 bytes (2 used), bottom row first.
    shgtest::PictureLayout s;
    s.bits = 4;
    s.width = 4;
    s.height = 2;
    s.colorsUsed = 16;
    // Each palette entry is stored as blue, green, red and a zero byte.
    for (const auto& q : qm::DefaultPalette(4)) s.palette += std::string{char(q.Blue), char(q.Green), char(q.Red), 0};
    // Each row of 4 pixels takes 2 bytes and is padded to 4; the file holds the bottom row first,
    // so "12 34" is the bottom row and "9A BC" the top one.
    s.image = std::string("\x12\x34\0\0\x9A\xBC\0\0", 8);
    return s;
}

}  // namespace

// ---- real files ---------------------------------------------------------

TEST(ShgRealFiles, PictureFiguresAndPixels) {
    // Width, height, hotspot count and the counts of pure white and pure black pixels expected for
    // each real file.
    struct Case {
        const char* file;
        int width, height, hotspots;
        std::uint32_t whitePixels, blackPixels;  // palette entries 15 and 0
    } cases[] = {{"DCONNECT.SHG", 350, 135, 3, 2028, 3143},
                 {"FILEOPEN.SHG", 472, 247, 7, 41946, 7573},
                 {"NWSETUP.SHG", 407, 274, 0, 9987, 6502}};
    // Each file goes through the same checks; SCOPED_TRACE names the failing file in the output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TShg shg;
        ASSERT_TRUE(shg.LoadFromFile(kReal + c.file));
        EXPECT_TRUE(shg.IsShg);
        EXPECT_EQ(shg.FileName, kReal + c.file);
        ASSERT_TRUE(shg.Bitmap);
        const TDib& d = *shg.Bitmap;
        EXPECT_EQ(d.Width, c.width);
        EXPECT_EQ(d.Height, c.height);
        EXPECT_EQ(d.BitsPerPixel, 4);
        EXPECT_EQ(d.Planes, 1);
        EXPECT_EQ(d.ColorsUsed, 16u);
        ASSERT_EQ(d.Palette.size(), 16u);
        // The top-left pixel is read from the picture's top row even though the file stores rows
        // bottom first, so this also checks row order.
        EXPECT_EQ(d.PixelRgb(0, 0), 0x808080u);  // the grey frame corner
        // 96 dpi in the file.
        EXPECT_EQ(d.XPelsPerMeter, 3780);
        EXPECT_EQ(d.YPelsPerMeter, 3780);
        // The unpacked pixel buffer must be exactly as long as the width, height and depth call
        // for.
        EXPECT_EQ(d.Bits.size(), d.ImageSize());
        EXPECT_EQ(shg.Hotspots.Count(), c.hotspots);
        std::uint32_t white = 0, black = 0;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                std::uint32_t rgb = d.PixelRgb(x, y);
                white += rgb == 0xFFFFFF;
                black += rgb == 0;
            }
        EXPECT_EQ(white, c.whitePixels);
        EXPECT_EQ(black, c.blackPixels);
        // Every hotspot rectangle must be non-empty and lie inside the picture.
        for (int i = 0; i < shg.Hotspots.Count(); ++i) {
            const THotspot& h = shg.Hotspots.GetItem(i);
            EXPECT_LT(h.Left, h.Right);
            EXPECT_LT(h.Top, h.Bottom);
            EXPECT_LE(h.Right, d.Width);
            EXPECT_LE(h.Bottom, d.Height);
        }
    }
}

TEST(ShgRealFiles, HotspotsOfDconnect) {
    TShg shg;
    // The fixture is expected to hold three popups, all invisible, in this order with these
    // rectangles.
    shg.LoadFromFile(kReal + "DCONNECT.SHG");
    ASSERT_EQ(shg.Hotspots.Count(), 3);
    struct Expect {
        const char* id;
        const char* context;
        int l, t, r, b;
    } expect[] = {{"Disconnect 1", "HIDC_DISCONNECT_YES", 36, 96, 126, 121},
                  {"Disconnect 2", "HIDC_DISCONNECT_NO", 131, 97, 220, 121},
                  {"Disconnect 3", "HIDC_DIALOG_HELP", 226, 97, 315, 121}};
    for (int i = 0; i < 3; ++i) {
        const THotspot& h = shg.Hotspots.GetItem(i);
        EXPECT_EQ(h.ID, expect[i].id);
        EXPECT_EQ(h.Context, expect[i].context);
        EXPECT_EQ(h.Kind, THotspotKind::Popup);
        EXPECT_FALSE(h.Visible);
        EXPECT_EQ(h.Left, expect[i].l);
        EXPECT_EQ(h.Top, expect[i].t);
        EXPECT_EQ(h.Right, expect[i].r);
        EXPECT_EQ(h.Bottom, expect[i].b);
    }
}

TEST(ShgRealFiles, LoadSaveLoadKeepsHotspotsAndPixels) {
    // Load, save, reload: hotspots, pixels and palette must survive, whatever packing the original
    // used.
    for (const char* file : {"DCONNECT.SHG", "FILEOPEN.SHG", "NWSETUP.SHG"}) {
        SCOPED_TRACE(file);
        TShg a;
        a.LoadFromFile(kReal + file);
        std::string path = TempPath(file);
        ASSERT_TRUE(a.SaveToFile(path));
        TShg b;
        b.LoadFromFile(path);
        EXPECT_TRUE(b.Hotspots == a.Hotspots);
        EXPECT_EQ(b.Bitmap->Bits, a.Bitmap->Bits);
        EXPECT_EQ(b.Bitmap->Palette, a.Bitmap->Palette);
        EXPECT_EQ(b.Bitmap->XPelsPerMeter, 3780);
        // Written unpacked, at 96 dpi, with the real palette count.
        std::string bytes = ReadFile(path);
        // Six bytes from the picture start: type 6, packing 0, then x and y resolution, each
        // stored as twice 96 (0xC0 = 192).
        EXPECT_EQ(bytes.substr(8, 6), std::string("\x06\x00\xC0\x00\xC0\x00", 6));
        // And saving again gives the same bytes.
        EXPECT_EQ(b.SaveToBytes(), bytes);
    }
}

TEST(ShgRealFiles, HashesStoredInTheFileMatchTheContexts) {
    std::string bytes = ReadFile(kReal + "FILEOPEN.SHG");
    TShg shg;
    shg.LoadFromBytes(bytes);
    // The hotspot block offset sits at picture bytes 24..27.
    std::size_t block = 8 + U32At(bytes, 8 + 24);
    // Each record is 15 bytes after a 7-byte block header, and its 4-byte field at offset 11 must
    // equal ContextHash of that hotspot's context.
    for (int i = 0; i < shg.Hotspots.Count(); ++i)
        EXPECT_EQ(U32At(bytes, block + 7 + 15 * static_cast<std::size_t>(i) + 11),
                  static_cast<std::uint32_t>(qm::THotspots::ContextHash(shg.Hotspots.GetItem(i).Context)))
            << shg.Hotspots.GetItem(i).Context;
}

// ---- our own writer -----------------------------------------------------

TEST(ShgWriter, AllHotspotKindsMatchTheStoredFileByteForByte) {
    TShg shg;
    MakeAllKinds(shg);
    std::string golden = ReadFile(kData + "allkinds.shg");
    // An empty result would mean the stored file was not found, and the comparison below would
    // then fail for the wrong reason.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(shg.SaveToBytes(), golden);

    TShg back;
    back.LoadFromBytes(golden);
    EXPECT_TRUE(back.Hotspots == shg.Hotspots);
    EXPECT_EQ(back.Bitmap->Bits, shg.Bitmap->Bits);
    EXPECT_EQ(back.Bitmap->Palette, shg.Bitmap->Palette);
    // The reader keeps the count of 16 the file stores rather than 0.
    EXPECT_EQ(back.Bitmap->ColorsUsed, 16u);  // the file counts its table
    EXPECT_EQ(back.Bitmap->XPelsPerMeter, 3780);
    // Saving what was read gives the stored bytes again, so a read and write round trip changes
    // nothing.
    EXPECT_EQ(back.SaveToBytes(), golden);
}

TEST(ShgWriter, LayoutOfTheHeaderRecordsAndMacroData) {
    TShg shg;
    MakeAllKinds(shg);
    std::string s = shg.SaveToBytes();
    // Header: "lp", one picture at 8; type 6, packing 0, 96 dpi twice,
    // planes 1, 4 bits, width 8, height 4, 16 colours, 0 important.
    EXPECT_EQ(s.substr(0, 8), std::string("lp\x01\x00\x08\x00\x00\x00", 8));
    // The one-byte and two-byte figures here read back as twice their value: planes 1 as 0x02, 4
    // bits as 0x08, width 8 as 0x10, height 4 as 0x08, 16 colours as 0x20.
    EXPECT_EQ(s.substr(8, 16), std::string("\x06\x00\xC0\x00\xC0\x00\x02\x08\x10\x00\x08\x00\x20\x00\x00\x00", 16));
    // Image size 16 = 4 rows of 4 bytes.
    EXPECT_EQ(s.substr(24, 2), std::string("\x20\x00", 2));
    // Picture bytes 20..23 give the image offset and 24..27 the hotspot offset, both counted from
    // the picture's start.
    std::uint32_t imageOffset = U32At(s, 28);
    std::uint32_t hotspotOffset = U32At(s, 32);
    // 28 bytes of header fields, then 16 palette entries of 4 bytes each, 64 bytes, so the pixels
    // start at 92.
    EXPECT_EQ(imageOffset, 28u + 64u);  // fields, then 16 palette entries
    EXPECT_EQ(hotspotOffset, imageOffset + 16);
    // The hotspot block runs to the end of the file.
    std::string block = s.substr(8 + hotspotOffset);
    // Block header: 1, a two-byte count of 6 hotspots, then a four-byte macro data size of 8
    // ("A()\0B()\0").
    EXPECT_EQ(block.substr(0, 7), std::string("\x01\x06\x00\x08\x00\x00\x00", 7));
    // The writer's type byte per kind and visibility: E2 and E6 for popups, E3 and E7 for jumps,
    // C8 and CC for macros, the second of each pair for the invisible one.
    const char types[] = {'\xE2', '\xE6', '\xE3', '\xE7', '\xC8', '\xCC'};
    // The attribute byte is 0 for a visible hotspot and 4 for an invisible one.
    const char attrs[] = {0, 4, 0, 4, 0, 4};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(block[7 + 15 * i], types[i]) << i;
        EXPECT_EQ(block[8 + 15 * i], attrs[i]) << i;
    }
    // The macro records point into the macro data; the popup one holds the hash.
    EXPECT_EQ(U32At(block, 7 + 15 * 4 + 11), 0u);
    EXPECT_EQ(U32At(block, 7 + 15 * 5 + 11), 4u);
    EXPECT_EQ(U32At(block, 7 + 11), static_cast<std::uint32_t>(qm::THotspots::ContextHash("POPUP_ONE")));
    // Macro data follows the six 15-byte records (90 bytes): each macro NUL-terminated, in hotspot
    // order, at offsets 0 and 4.
    EXPECT_EQ(block.substr(7 + 90, 8), std::string("A()\0B()\0", 8));
    // Then each hotspot's ID and target, each NUL-terminated; the first is Pop1 with POPUP_ONE.
    EXPECT_EQ(block.substr(7 + 90 + 8, 15), std::string("Pop1\0POPUP_ONE\0", 15));
    // Nothing follows the hotspot block.
    EXPECT_EQ(s.size(), 8 + hotspotOffset + block.size());
}

TEST(ShgWriter, NoHotspotsAnd24BitsHaveNoBlockAndNoPalette) {
    TShg shg;
    // 24 bits per pixel: 3 pixels take 9 bytes, padded to 12 per row.
    TDib dib = TDib::Create(3, 2, 24);
    dib.Bits[0] = 'x';
    shg.Bitmap = std::make_unique<TDib>(dib);
    std::string s = shg.SaveToBytes();
    // Colours used 0, hotspot size 0, image offset = the header itself,
    // hotspot offset 0, nothing after the pixels.
    EXPECT_EQ(s.substr(8 + 12, 2), std::string("\x00\x00", 2));
    // Picture bytes 18..19 hold the hotspot block size, 0 here.
    EXPECT_EQ(s.substr(8 + 18, 2), std::string("\x00\x00", 2));
    // With no palette the pixels start right after the 28 header bytes.
    EXPECT_EQ(U32At(s, 28), 28u);
    EXPECT_EQ(U32At(s, 32), 0u);
    // No palette, no hotspot block: the file is the 8-byte file header, 28 bytes of fields and the
    // pixels.
    EXPECT_EQ(s.size(), 8 + 28 + dib.ImageSize());
    TShg back;
    back.Hotspots.Add(THotspot{});  // replaced by the file's (empty) list
    back.LoadFromBytes(s);
    EXPECT_EQ(back.Hotspots.Count(), 0);
    // The whole bitmap, header fields included, comes back equal to what was written.
    EXPECT_EQ(*back.Bitmap, dib);
}

// A header count of 0 that means the full table is written as 256 entries, and a 1-bit picture
// with no stored palette is written with its 2 entries.
TEST(ShgWriter, PaletteCountIsAlwaysTheRealNumberOfEntries) {
    // A bitmap whose header says "0 = full table", and one with no table at all.
    TDib full = TDib::Create(2, 2, 8);
    full.ColorsUsed = 0;
    TDib none = TDib::Create(2, 2, 1);
    none.Palette.clear();
    struct Case {
        TDib dib;
        std::string colorsField;
        std::size_t entries;
    } cases[] = {{full, std::string("\x00\x02", 2), 256}, {none, std::string("\x04\x00", 2), 2}};
    // Each case writes the colour count field and then checks that the reader rebuilds a palette
    // of that many entries.
    for (Case& c : cases) {
        TShg shg;
        shg.Bitmap = std::make_unique<TDib>(c.dib);
        std::string s = shg.SaveToBytes();
        // The field again holds twice the count: 512 for 256 entries, 4 for 2.
        EXPECT_EQ(s.substr(8 + 12, 2), c.colorsField);
        TShg back;
        back.LoadFromBytes(s);
        EXPECT_EQ(back.Bitmap->Palette.size(), c.entries);
        EXPECT_EQ(back.Bitmap->Bits, c.dib.Bits);
    }
}

TEST(ShgWriter, ResolutionIsWrittenInDotsPerInch) {
    TDib dib = TDib::Create(1, 1, 24);
    // 11811 pixels per metre is 300 dots per inch (11811 / 39.37 ≈ 300).
    dib.XPelsPerMeter = 11811;  // 300 dpi
    dib.YPelsPerMeter = 0;      // none
    TShg shg;
    shg.Bitmap = std::make_unique<TDib>(dib);
    std::string s = shg.SaveToBytes();
    // x is stored as 600 (twice 300), and y as 0; reading back turns 300 dpi into 11811 pixels per
    // metre and keeps 0 as 0.
    EXPECT_EQ(s.substr(10, 4), std::string("\x58\x02\x00\x00", 4));
    TShg back;
    back.LoadFromBytes(s);
    EXPECT_EQ(back.Bitmap->XPelsPerMeter, 11811);
    EXPECT_EQ(back.Bitmap->YPelsPerMeter, 0);
}

TEST(ShgWriter, LongStringsSurviveWhole) {
    TShg shg;
    shg.Bitmap = std::make_unique<TDib>(TDib::Create(4, 4, 1));
    std::string longId(300, 'i');
    std::string longMacro;
    // About 400 macro calls joined into one string, far longer than any one-byte or two-byte
    // length could hold.
    for (int i = 0; i < 400; ++i) longMacro += "ExecFile(`notepad.exe', `x" + std::to_string(i) + "');";
    std::string longContext(1000, 'C');
    shg.Hotspots.Add(Spot(longId, THotspotKind::Macro, true, longMacro, 0, 0, 2, 2));
    shg.Hotspots.Add(Spot("j", THotspotKind::Jump, true, longContext, 2, 2, 4, 4));
    TShg back;
    back.LoadFromBytes(shg.SaveToBytes());
    ASSERT_EQ(back.Hotspots.Count(), 2);
    EXPECT_EQ(back.Hotspots.GetItem(0).ID, longId);
    EXPECT_EQ(back.Hotspots.GetItem(0).Macro, longMacro);
    EXPECT_EQ(back.Hotspots.GetItem(1).Context, longContext);
}

// The picture is 4 x 4, yet rectangles are only ordered and fitted into 0..65535, not cut to the
// picture.
TEST(ShgWriter, RectanglesAreNormalisedAndClamped) {
    TShg shg;
    shg.Bitmap = std::make_unique<TDib>(TDib::Create(4, 4, 1));
    shg.Hotspots.Add(Spot("back", THotspotKind::Popup, true, "P", 30, 40, 10, 5));
    // Negative figures become 0 and 70000 becomes 65535, the largest value of 16 bits.
    shg.Hotspots.Add(Spot("neg", THotspotKind::Popup, true, "P", -5, -7, 3, 70000));
    TShg back;
    back.LoadFromBytes(shg.SaveToBytes());
    const THotspot& a = back.Hotspots.GetItem(0);
    // Left and right, and top and bottom, are swapped into order: (30, 40, 10, 5) reads back as
    // (10, 5, 30, 40).
    EXPECT_EQ((std::vector<int>{a.Left, a.Top, a.Right, a.Bottom}), (std::vector<int>{10, 5, 30, 40}));
    const THotspot& b = back.Hotspots.GetItem(1);
    EXPECT_EQ((std::vector<int>{b.Left, b.Top, b.Right, b.Bottom}), (std::vector<int>{0, 0, 3, 65535}));
}

// Saving needs a bitmap, and its pixel buffer must have exactly the size the header calls for.
TEST(ShgWriter, RefusesWithoutAPictureOrWithInconsistentPixels) {
    TShg shg;
    EXPECT_THROW(shg.SaveToBytes(), qm::Error);
    TDib dib = TDib::Create(4, 4, 8);
    // One byte short of ImageSize is enough to be refused.
    dib.Bits.pop_back();
    shg.Bitmap = std::make_unique<TDib>(dib);
    EXPECT_THROW(shg.SaveToBytes(), qm::Error);
}

TEST(ShgWriter, SaveToFileReplacesTheFileAndFailsClearly) {
    TShg shg;
    MakeAllKinds(shg);
    std::string path = TempPath("saved.shg");
    { std::ofstream(path, std::ios::binary) << "old contents that are longer than nothing"; }
    // The old, longer contents must be replaced entirely, not overwritten at the front.
    ASSERT_TRUE(shg.SaveToFile(path));
    EXPECT_EQ(ReadFile(path), shg.SaveToBytes());
    // A folder that does not exist gives EFileAccess rather than a false return.
    EXPECT_THROW(shg.SaveToFile(TempPath("no-such-folder") + "/x/y.shg"), qm::EFileAccess);
}

// ---- other forms written by other tools ---------------------------------

TEST(ShgReader, AcceptsTheEditorMagicAndAPictureAfterAnOffsetTable) {
    shgtest::PictureLayout s = Tiny4Bit();
    // 0x506C stored little-endian gives the bytes 'l' and 'P', the other magic the reader takes.
    s.magic = 0x506C;  // "lP"
    // Two entries in the picture offset table, plus 5 filler bytes before the picture; the picture
    // must still be found from its offset.
    s.pictureCount = 2;
    s.gap = std::string(5, '\xEE');
    TShg shg;
    shg.LoadFromBytes(shgtest::BuildShg(s));
    ASSERT_TRUE(shg.Bitmap);
    // Bottom row first in the file: the top row is "9A BC".
    EXPECT_EQ(shg.Bitmap->PixelValue(0, 0), 9u);
    EXPECT_EQ(shg.Bitmap->PixelValue(3, 0), 0xCu);
    EXPECT_EQ(shg.Bitmap->PixelValue(1, 1), 2u);
}

// A colour count of 0 still makes the reader take all 16 stored entries.
TEST(ShgReader, FullPaletteWhenColoursUsedIsZero) {
    shgtest::PictureLayout s = Tiny4Bit();
    s.colorsUsed = 0;  // the 16 entries are still stored
    TShg shg;
    shg.LoadFromBytes(shgtest::BuildShg(s));
    EXPECT_EQ(shg.Bitmap->Palette.size(), 16u);
    // Pixel 3 of the top row is 0xC, entry 12 of the default palette, pure blue.
    EXPECT_EQ(shg.Bitmap->PixelRgb(3, 0), 0x0000FFu);  // entry 12: blue
}

TEST(ShgReader, EveryPackingGivesTheSamePixels) {
    // 8 bits, 40 x 30, with runs and noise.
    shgtest::PictureLayout s;
    s.bits = 8;
    s.width = 40;
    s.height = 30;
    s.colorsUsed = 256;
    for (const auto& q : qm::DefaultPalette(8)) s.palette += std::string{char(q.Blue), char(q.Green), char(q.Red), 0};
    std::mt19937 rng(3);
    std::string pixels;
    // Runs of 50 sevens alternating with 47 random values from 0 to 4, so run-length and LZ77
    // packing both have something to find.
    for (int i = 0; i < 40 * 30; ++i) pixels.push_back(static_cast<char>(i % 97 < 50 ? 7 : rng() % 5));
    // Indexed by packing number: 0 stored as is, 1 run-length, 2 LZ77, 3 run-length then LZ77.
    std::string forms[4] = {pixels, shgtest::PackRunLength(pixels), shgtest::PackLz77(pixels),
                            shgtest::PackLz77(shgtest::PackRunLength(pixels))};
    // The same picture and hotspot are stored in each packing and must unpack to identical pixels.
    for (std::uint8_t packing = 0; packing < 4; ++packing) {
        SCOPED_TRACE(int(packing));
        s.packing = packing;
        s.image = forms[packing];
        // One record of type E3 with left 1, top 2, width 3 and height 4, so Right reads back as 1
        // + 3 = 4; its strings are "id" and "T".
        s.hotspots =
            shgtest::HotspotBlock(1, 0, std::string("\xE3\x00\x00\x01\x00\x02\x00\x03\x00\x04\x00\0\0\0\0id\0T\0", 20));
        TShg shg;
        shg.LoadFromBytes(shgtest::BuildShg(s));
        EXPECT_EQ(shg.Bitmap->Bits, pixels);
        ASSERT_EQ(shg.Hotspots.Count(), 1);
        EXPECT_EQ(shg.Hotspots.GetItem(0).Context, "T");
        EXPECT_EQ(shg.Hotspots.GetItem(0).Right, 4);
    }
    // LZ77 must actually shrink this data, and packing the run-length form adds little on top of
    // it.
    EXPECT_LT(forms[2].size(), pixels.size());
    EXPECT_LT(forms[3].size(), forms[1].size() + 20);
}

TEST(ShgReader, DeviceDependentBitmapGetsDefaultPaletteAndRepaddedRows) {
    // 4 bits, 6 x 2: rows of 3 bytes padded to 4 (2-byte alignment), top row
    // first, no palette stored.
    shgtest::PictureLayout s;
    s.type = 5;
    s.bits = 4;
    s.width = 6;
    s.height = 2;
    s.colorsUsed = 16;
    s.planes = 1;
    // Top row 01 23 45 gives pixels 0 to 5, bottom row FE DC BA gives F down to A; the fourth byte
    // of each row is padding.
    s.image = std::string("\x01\x23\x45\x00\xFE\xDC\xBA\x00", 8);
    s.packing = 1;
    // Run-length packing is used so the picture is read through the unpacking path.
    s.image = shgtest::PackRunLength(s.image);
    TShg shg;
    shg.LoadFromBytes(shgtest::BuildShg(s));
    const TDib& d = *shg.Bitmap;
    EXPECT_EQ(d.Palette, qm::DefaultPalette(4));
    // Rows are padded again to the 4-byte stride of a device-independent picture: 6 pixels of 4
    // bits is 3 bytes, rounded up to 4.
    EXPECT_EQ(d.Stride(), 4u);
    EXPECT_EQ(d.PixelValue(0, 0), 0u);
    // Pixel 5 of the top row is the low half of 0x45, so 5.
    EXPECT_EQ(d.PixelValue(5, 0), 5u);
    EXPECT_EQ(d.PixelValue(0, 1), 0xFu);
    // The bottom row runs F, E, D, C, B, A, so pixel 5 is 0xA, entry 10 of the default palette,
    // pure green.
    EXPECT_EQ(d.PixelValue(5, 1), 0xAu);
    EXPECT_EQ(d.PixelRgb(5, 1), 0x00FF00u);  // entry 10: green
    // Saved back as a device-independent picture it reads the same.
    TShg again;
    again.LoadFromBytes(shg.SaveToBytes());
    ExpectSamePixels(*again.Bitmap, d);
}

// A device-dependent picture whose colours stand in several planes opens in
// those colours, the device's standard ones by the index the planes make, and
// is saved as a device-independent picture of one plane that other readers
// take, with the same pixels.
TEST(ShgReader, DeviceDependentPlanesJoinIntoColours) {
    // Planes and bits per plane as stored, the depth the loaded picture must have, and how many
    // palette indexes the test pattern uses.
    struct Row {
        const char* name;
        int planes, bits;
        std::uint16_t depth;  // of the picture it becomes
        int colours;          // indexes used
    } rows[] = {
        {"4 planes of 1 bit", 4, 1, 4, 16},
        {"3 planes of 1 bit", 3, 1, 4, 8},
        {"2 planes of 4 bits", 2, 4, 8, 256},
        {"8 planes of 1 bit", 8, 1, 8, 256},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // 19 pixels do not fill a whole number of bytes at 1 or 4 bits per plane, so the last byte
        // of each row is partly used.
        const int width = 19, height = 3;  // rows that end inside a byte
        // A pattern that reaches every index below row.colours across the 19 x 3 pixels.
        auto index = [&](int x, int y) { return (x * 7 + y * 5) % row.colours; };
        shgtest::PictureLayout s;
        s.type = 5;
        s.planes = static_cast<std::uint32_t>(row.planes);
        s.bits = static_cast<std::uint32_t>(row.bits);
        s.width = width;
        s.height = height;
        s.packing = 1;
        // The rows are built plane by plane and then packed run-length, the form the reader has to
        // join back into one index per pixel.
        s.image = shgtest::PackRunLength(shgtest::PlanarRows(width, height, row.planes, row.bits, index));
        TShg shg;
        shg.LoadFromBytes(shgtest::BuildShg(s));
        const TDib& d = *shg.Bitmap;
        EXPECT_EQ(d.Planes, 1);
        // 3 planes of 1 bit give 3 bits per pixel, which is stored as a 4-bit picture; 2 planes of
        // 4 bits and 8 planes of 1 bit both give 8.
        EXPECT_EQ(d.BitsPerPixel, row.depth);
        const std::vector<qm::TRgbQuad> palette = qm::DefaultPalette(row.depth);
        EXPECT_EQ(d.Palette, palette);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const qm::TRgbQuad& q = palette[static_cast<std::size_t>(index(x, y))];
                // Each pixel must show the default palette's colour for the index the pattern gave
                // it.
                ASSERT_EQ(d.PixelRgb(x, y), (std::uint32_t{q.Red} << 16) | (q.Green << 8) | q.Blue) << x << "," << y;
            }

        // Saved: one plane of the joint depth, with the palette it names.
        const std::string saved = shg.SaveToBytes();
        // Guards the byte reads at offsets 8..15 below.
        ASSERT_GT(saved.size(), 18u);
        EXPECT_EQ(saved[8], '\x06');                             // device-independent
        EXPECT_EQ(saved[14], '\x02');                            // 1 plane
        // Bits per pixel in the one-byte field is stored as twice the value.
        EXPECT_EQ(saved[15], static_cast<char>(row.depth * 2));  // bits per pixel
        TShg again;
        again.LoadFromBytes(saved);
        EXPECT_EQ(again.Bitmap->Planes, 1);
        ExpectSamePixels(*again.Bitmap, d);
        // As a .bmp too, whose header another reader checks.
        const TDib bmp = TDib::LoadFromBmp(d.SaveToBmp());
        EXPECT_EQ(bmp.Planes, 1);
        ExpectSamePixels(bmp, d);
    }
    // More bits than a palette holds are not guessed at.
    shgtest::PictureLayout s;
    // 3 planes of 4 bits make 12 bits per pixel, more than the 8 the reader joins.
    s.type = 5;
    s.planes = 3;
    s.bits = 4;
    s.width = 4;
    s.height = 1;
    s.image = std::string(12, '\0');
    TShg shg;
    try {
        shg.LoadFromBytes(shgtest::BuildShg(s));
        ADD_FAILURE() << "12 bits of planes accepted";
    } catch (const EInvalidShgFile& e) {
        EXPECT_STREQ(e.what(),
                     "This segmented hypergraphic holds a picture of 3 planes of 4 bits, which cannot be read: planes "
                     "of 8 bits together at most are supported.");
    }
}

// A picture whose size passes the limit is refused by that size, before
// anything of it is unpacked: a few bytes that declare it, and a small file
// that would unpack to it; one at the limit still opens.
TEST(ShgReader, APictureLargerThanTheLimitIsRefusedByItsSize) {
    // Builds a 1-bit, all-zero picture of the given size, packed run-length then LZ77, so the file
    // stays small while the picture it describes can be large.
    auto zeros = [](std::uint32_t width, std::uint32_t height) {
        shgtest::PictureLayout s;
        s.bits = 1;
        s.colorsUsed = 2;
        s.palette = std::string("\0\0\0\0\xFF\xFF\xFF\0", 8);
        s.width = width;
        s.height = height;
        s.packing = 3;
        // RowBytes pads each row, so this is the exact unpacked size the header declares.
        s.image = shgtest::PackedZeros(TDib::RowBytes(width, 1) * height);
        return shgtest::BuildShg(s);
    };
    // A null message marks the case that must load.
    const struct {
        const char* name;
        std::string file;
        const char* message;  // none: it opens
    } rows[] = {
        {"a few bytes declaring 32768 x 32768", shgtest::DeclaresAHugePicture(), shgtest::kHugePictureMessage},
        {"16 KB unpacking to 8192 x 8192", zeros(8192, 8192),
         "The picture is 8192 x 8192 pixels; pictures larger than 50,000,000 pixels cannot be opened."},
        {"one pixel too many", zeros(10000, 5001),
         "The picture is 10000 x 5001 pixels; pictures larger than 50,000,000 pixels cannot be opened."},
        {"at the limit", zeros(10000, 5000), nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Every case is small on disk, so a refusal has to come from the declared size and not
        // from the file's length.
        EXPECT_LT(row.file.size(), 20000u);
        TShg shg;
        if (!row.message) {
            shg.LoadFromBytes(row.file);
            // 10000 x 5000 is exactly 50,000,000 pixels and opens; 10000 x 5001 is 50,010,000 and
            // does not, and 8192 x 8192 is 67,108,864.
            EXPECT_EQ(shg.Bitmap->Width * static_cast<std::int64_t>(shg.Bitmap->Height), 50'000'000);
            continue;
        }
        try {
            shg.LoadFromBytes(row.file);
            ADD_FAILURE() << "accepted";
        } catch (const qm::EPictureTooLarge& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        // A refused load leaves this fresh object without a bitmap.
        EXPECT_FALSE(shg.Bitmap);
    }
}

TEST(ShgReader, UnsupportedPictureTypesAndPackingsFailClearly) {
    shgtest::PictureLayout s = Tiny4Bit();
    // Picture type 8 is refused with a message that names the type.
    s.type = 8;  // metafile
    TShg shg;
    try {
        shg.LoadFromBytes(shgtest::BuildShg(s));
        FAIL() << "metafile accepted";
    } catch (const EInvalidShgFile& e) {
        EXPECT_NE(std::string(e.what()).find("type 8"), std::string::npos) << e.what();
    }
    s = Tiny4Bit();
    // Packing numbers run from 0 to 3 in this file; 4 is refused by name.
    s.packing = 4;
    try {
        shg.LoadFromBytes(shgtest::BuildShg(s));
        FAIL() << "packing 4 accepted";
    } catch (const EInvalidShgFile& e) {
        EXPECT_NE(std::string(e.what()).find("packing method 4"), std::string::npos) << e.what();
    }
    // Neither failed load left a bitmap on the object.
    EXPECT_FALSE(shg.Bitmap);
}

// ---- hostile input ------------------------------------------------------

TEST(ShgReader, WrongMagicGivesTheMessage) {
    std::string golden = ReadFile(kData + "allkinds.shg");
    // One wrong byte in the magic is enough to refuse the file.
    golden[1] = 'q';
    TShg shg;
    try {
        shg.LoadFromBytes(golden);
        FAIL();
    } catch (const EInvalidShgFile& e) {
        EXPECT_STREQ(e.what(), "This file is not a valid segmented hypergraphic file.");
    }
}

// Each case breaks one figure so that it points past the data it describes or takes a value
// outside its range; all must fail with the same general message.
TEST(ShgReader, FiguresThatDoNotFitAreInvalid) {
    auto withBlock = [](std::string block) {
        shgtest::PictureLayout s = Tiny4Bit();
        s.hotspots = std::move(block);
        return shgtest::BuildShg(s);
    };
    // One record of type E2, attribute 0, left 0, top 0, width 1, height 1, with a zero hash
    // field.
    const std::string record("\xE2\x00\x00\x00\x00\x00\x00\x01\x00\x01\x00\0\0\0\0", 15);
    shgtest::PictureLayout bigImage = Tiny4Bit();
    // The stored image size is set past the end of the file.
    bigImage.imageSizeOverride = 5000;
    shgtest::PictureLayout huge = Tiny4Bit();  // within the size limit, not within the bytes
    // 7000 x 7000 is 49,000,000 pixels, under the size limit, but 8 bytes of packed data cannot
    // fill it.
    huge.width = 7000;
    huge.height = 7000;
    huge.packing = 3;
    shgtest::PictureLayout shortPixels = Tiny4Bit();
    // 7 bytes, one short of the 8 the picture needs.
    shortPixels.image.resize(7);
    shgtest::PictureLayout noWidth = Tiny4Bit();
    noWidth.width = 0;
    shgtest::PictureLayout badBits = Tiny4Bit();
    // 3 is not one of the depths the reader takes.
    badBits.bits = 3;
    shgtest::PictureLayout bigPalette = Tiny4Bit();
    // 300 entries is more than the 16 a 4-bit picture can index.
    bigPalette.colorsUsed = 300;
    shgtest::PictureLayout noPictures = Tiny4Bit();
    // A file with zero pictures has nothing to load.
    noPictures.pictureCount = 0;
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"hotspot count beyond the block", withBlock(shgtest::HotspotBlock(20, 0, record + "a\0b\0"))},
        {"macro data beyond the block", withBlock(shgtest::HotspotBlock(1, 1000, record + "a\0b\0"))},
        {"string without its NUL", withBlock(shgtest::HotspotBlock(1, 0, record + "a\0b"))},
        {"missing strings", withBlock(shgtest::HotspotBlock(1, 0, record))},
        {"image size beyond the file", shgtest::BuildShg(bigImage)},
        {"huge picture from a few bytes", shgtest::BuildShg(huge)},
        {"pixels shorter than the picture", shgtest::BuildShg(shortPixels)},
        {"width 0", shgtest::BuildShg(noWidth)},
        {"3 bits per pixel", shgtest::BuildShg(badBits)},
        {"300 palette entries for 4 bits", shgtest::BuildShg(bigPalette)},
        {"no pictures", shgtest::BuildShg(noPictures)},
        {"picture offset beyond the file", std::string("lp\x01\x00\xFF\x00\x00\x00", 8)},
        {"header only", std::string("lp\x01\x00", 4)},
    };
    // Each case uses a fresh object, and only EInvalidShgFile counts as the expected failure.
    for (const Case& c : cases) {
        TShg shg;
        try {
            shg.LoadFromBytes(c.file);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const EInvalidShgFile& e) {
            // The message must be the shared kInvalidShgMessage text, not a case-specific one.
            EXPECT_STREQ(e.what(), qm::kInvalidShgMessage) << c.what;
        }
    }
}

TEST(ShgReader, HotspotBlockWithSizeBeyondThePicture) {
    TShg shg;
    MakeAllKinds(shg);
    std::string s = shg.SaveToBytes();
    // Hotspot block size field (picture bytes 18..19): claim far more.
    s[8 + 18] = '\x00';
    s[8 + 19] = '\x10';
    TShg back;
    EXPECT_THROW(back.LoadFromBytes(s), EInvalidShgFile);
}

TEST(ShgReader, EveryTruncationFailsCleanly) {
    std::string golden = ReadFile(kData + "allkinds.shg");
    // Every proper prefix, from the empty string to one byte short, must throw a qm::Error rather
    // than load something partial.
    for (std::size_t n = 0; n < golden.size(); ++n) {
        TShg shg;
        EXPECT_THROW(shg.LoadFromBytes(std::string_view(golden).substr(0, n)), qm::Error) << n;
    }
}

// The reader's mapping of type and attribute bytes to kind and visibility, including bytes the
// writer never uses.
TEST(ShgReader, TypeBytesAndAttributes) {
    struct Case {
        unsigned char type, attr;
        THotspotKind kind;
        bool visible;
    } cases[] = {{0xEA, 0, THotspotKind::Popup, true}, {0xEE, 4, THotspotKind::Popup, false},
                 {0xE4, 0, THotspotKind::Jump, true},  {0x00, 1, THotspotKind::Jump, false},
                 {0xCC, 0, THotspotKind::Macro, true}, {0xC8, 0x80, THotspotKind::Macro, false}};
    for (const Case& c : cases) {
        // Bytes 3..10 give left 1, top 2, width 3 and height 4, so the rectangle reads back as (1,
        // 2, 4, 6).
        std::string rec("\x00\x00\x00\x01\x00\x02\x00\x03\x00\x04\x00\0\0\0\0", 15);
        rec[0] = static_cast<char>(c.type);
        rec[1] = static_cast<char>(c.attr);
        shgtest::PictureLayout s = Tiny4Bit();
        s.hotspots = shgtest::HotspotBlock(1, 0, rec + std::string("id\0target\0", 10));
        TShg shg;
        shg.LoadFromBytes(shgtest::BuildShg(s));
        const THotspot& h = shg.Hotspots.GetItem(0);
        EXPECT_EQ(h.Kind, c.kind) << int(c.type);
        EXPECT_EQ(h.Visible, c.visible) << int(c.attr);
        EXPECT_EQ(c.kind == THotspotKind::Macro ? h.Macro : h.Context, "target");
        // In these cases the attribute byte alone decides visibility: 0 reads visible while 4, 1
        // and 0x80 read invisible, whatever the type byte is; CC with attribute 0 reads as a
        // visible macro though the writer uses CC for an invisible one.
        EXPECT_EQ((std::vector<int>{h.Left, h.Top, h.Right, h.Bottom}), (std::vector<int>{1, 2, 4, 6}));
    }
}

TEST(ShgReader, NegativeCountsMeanNothing) {
    // A count of 0x8000 is negative in 16 signed bits; a negative macro size is not skipped.
    shgtest::PictureLayout s = Tiny4Bit();
    // Hotspot count 0x8000 and macro size 0xFFFFFFFF with no records after them; the load must
    // succeed with no hotspots instead of failing.
    s.hotspots = shgtest::HotspotBlock(0x8000, 0xFFFFFFFF, "");
    TShg shg;
    shg.LoadFromBytes(shgtest::BuildShg(s));
    EXPECT_EQ(shg.Hotspots.Count(), 0);
}

// ---- files and the object's state ----------------------------------------

TEST(ShgFiles, FailedLoadLeavesTheObjectAsItWas) {
    // A good load first, so there is state for the failed loads below to keep.
    TShg shg;
    ASSERT_TRUE(shg.LoadFromFile(kData + "allkinds.shg"));
    std::string bad = TempPath("bad.shg");
    { std::ofstream(bad, std::ios::binary) << "not a hypergraphic"; }
    // Bad contents and a missing file throw different exception types.
    EXPECT_THROW(shg.LoadFromFile(bad), EInvalidShgFile);
    EXPECT_THROW(shg.LoadFromFile(TempPath("missing.shg")), qm::EFileAccess);
    // After both failures the name, flag, hotspots and picture are still those of allkinds.shg.
    EXPECT_EQ(shg.FileName, kData + "allkinds.shg");
    EXPECT_TRUE(shg.IsShg);
    EXPECT_EQ(shg.Hotspots.Count(), 6);
    ASSERT_TRUE(shg.Bitmap);
    EXPECT_EQ(shg.Bitmap->Width, 8);
}

// Importing a .bmp replaces the picture, clears the hotspots, sets FileName and clears IsShg, but
// only on success.
TEST(ShgFiles, ImportBitmapTakesThePictureAndDropsHotspots) {
    TShg shg;
    shg.LoadFromFile(kData + "allkinds.shg");
    TDib dib = TDib::Create(5, 3, 24);
    dib.Bits[0] = '\x7F';
    std::string bmp = TempPath("pic.bmp");
    dib.SaveToFile(bmp);

    std::string bad = TempPath("bad.bmp");
    { std::ofstream(bad, std::ios::binary) << "BM but nothing else"; }
    // A broken .bmp throws, and the object keeps its six hotspots, its flag and its 8-pixel-wide
    // picture.
    EXPECT_THROW(shg.ImportBitmap(bad), qm::Error);
    EXPECT_EQ(shg.Hotspots.Count(), 6);
    EXPECT_TRUE(shg.IsShg);
    EXPECT_EQ(shg.Bitmap->Width, 8);

    ASSERT_TRUE(shg.ImportBitmap(bmp));
    EXPECT_FALSE(shg.IsShg);
    EXPECT_EQ(shg.FileName, bmp);
    EXPECT_EQ(shg.Hotspots.Count(), 0);
    // The imported bitmap equals the one saved, header fields included.
    EXPECT_EQ(*shg.Bitmap, dib);
}
