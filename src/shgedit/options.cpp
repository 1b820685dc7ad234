/*
 * Saves and restores TOptions in the settings store under kSettingsKey, and converts the window
 * placement to and from a fixed 44-byte little-endian record. Reading passes each value through
 * one helper that keeps what the store returns and otherwise takes the value SetDefaults gives,
 * then forces the two list choices into range. Position is read as raw bytes, and the placement
 * changes only when the store reports a length. Writing stores every field in a fixed order; an
 * exception stops the remaining writes and is swallowed.
 */
#include "shgedit/options.h"

#include <array>
#include <exception>

namespace qm::shgedit {

namespace {

void PutU32(std::string& out, std::uint32_t v) {
    // Least significant byte first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    // Takes the bytes from the highest down, shifting each in, so 78 56 34 12 reads back as
    // 0x12345678; the caller must have four bytes from at.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(in[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

TWindowPlacement TWindowPlacement::FromWindow(int left, int top, int width, int height, bool maximized) {
    TWindowPlacement p;
    // Setting the record's own length lets IsUsable accept the placement.
    p.Length = kSize;
    p.ShowCmd = maximized ? kShowMaximized : kShowNormal;
    p.Left = left;
    p.Top = top;
    // Right and Bottom are exclusive: left 10 and width 100 give Right 110.
    p.Right = left + width;
    p.Bottom = top + height;
    return p;
}

std::string TWindowPlacement::Pack() const {
    std::string out;
    out.reserve(kSize);
    for (std::uint32_t v : {Length, Flags, ShowCmd}) PutU32(out, v);
    // The cast keeps the two's-complement bits, so -8 is stored as F8 FF FF FF and Unpack gives -8
    // back.
    for (std::int32_t v : {MinX, MinY, MaxX, MaxY, Left, Top, Right, Bottom})
        PutU32(out, static_cast<std::uint32_t>(v));
    return out;
}

TWindowPlacement TWindowPlacement::Unpack(std::string_view bytes) {
    TWindowPlacement p;
    // Any length other than 44 gives the all-zero placement, which IsUsable rejects.
    if (bytes.size() != kSize) return p;
    p.Length = GetU32(bytes, 0);
    p.Flags = GetU32(bytes, 4);
    p.ShowCmd = GetU32(bytes, 8);
    std::array<std::int32_t*, 8> fields{&p.MinX, &p.MinY, &p.MaxX, &p.MaxY, &p.Left, &p.Top, &p.Right, &p.Bottom};
    // The signed field i sits at offset 12 + 4i: Left (i = 4) at 28, Bottom (i = 7) at 40, which
    // ends the record at byte 43.
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = static_cast<std::int32_t>(GetU32(bytes, 12 + 4 * i));
    return p;
}

void TOptions::SetDefaults() {
    LastOpenDir.clear();
    LastSaveDir.clear();
    ViewStatusBar = true;
    ViewToolbar = true;
    DefAttribute = 1;
    DefType = 0;
    DefID = "Hotspot";
    AssocSHG = true;
}

void TOptions::ReadFromRegistry(const SettingsStore& store) {
    // Each value on its own: one that is missing or cannot be read takes its
    // default, and every value read is kept.
    const TOptions defaults = [] {
        TOptions d;
        d.SetDefaults();
        return d;
    }();
    // A found value is copied into the field; an empty result or an exception from find falls
    // through to the fallback.
    auto read = [&](auto find, auto& field, const auto& fallback) {
        try {
            if (auto v = find()) {
                field = *v;
                return;
            }
        } catch (const std::exception&) {
            // The store noted what it could not read.
        }
        field = fallback;
    };
    // Each maker returns a lambda instead of calling the store, so the lookup runs inside read's
    // try block and a throw cannot escape.
    auto str = [&](const char* name) { return [&store, name] { return store.FindString(kSettingsKey, name); }; };
    auto path = [&](const char* name) { return [&store, name] { return store.FindPath(kSettingsKey, name); }; };
    auto num = [&](const char* name) { return [&store, name] { return store.FindInteger(kSettingsKey, name); }; };
    auto flag = [&](const char* name) { return [&store, name] { return store.FindBool(kSettingsKey, name); }; };
    read(path("LastOpenDir"), LastOpenDir, defaults.LastOpenDir);
    read(path("LastSaveDir"), LastSaveDir, defaults.LastSaveDir);
    read(flag("ViewToolbar"), ViewToolbar, defaults.ViewToolbar);
    read(flag("ViewStatusBar"), ViewStatusBar, defaults.ViewStatusBar);
    read(num("DefAttribute"), DefAttribute, defaults.DefAttribute);
    read(num("DefType"), DefType, defaults.DefType);
    read(str("DefID"), DefID, defaults.DefID);
    read(flag("AssocSHG"), AssocSHG, defaults.AssocSHG);
    // A Position that is missing or cannot be read leaves the placement as it was.
    try {
        // The buffer holds exactly one record; n is the length the store reports, and a length
        // other than 44 unpacks to the zero placement.
        std::array<char, TWindowPlacement::kSize> raw{};
        if (auto n = store.ReadBinary(kSettingsKey, "Position", raw.data(), raw.size()))
            Position = TWindowPlacement::Unpack(std::string_view(raw.data(), *n));
    } catch (const std::exception&) {
    }
    // The lists that offer these take only their own item numbers.
    if (DefAttribute < 0 || DefAttribute > 1) DefAttribute = 1;
    // Example: a stored DefType of 5 becomes 0, and a DefAttribute of -1 becomes 1.
    if (DefType < 0 || DefType > 2) DefType = 0;
}

void TOptions::WriteToRegistry(SettingsStore& store) const {
    try {
        // The order is fixed; a throw from any write stops the later ones, Position included.
        store.WritePath(kSettingsKey, "LastOpenDir", LastOpenDir);
        store.WritePath(kSettingsKey, "LastSaveDir", LastSaveDir);
        store.WriteBool(kSettingsKey, "ViewToolbar", ViewToolbar);
        store.WriteBool(kSettingsKey, "ViewStatusBar", ViewStatusBar);
        store.WriteInteger(kSettingsKey, "DefAttribute", DefAttribute);
        store.WriteInteger(kSettingsKey, "DefType", DefType);
        store.WriteString(kSettingsKey, "DefID", DefID);
        store.WriteBool(kSettingsKey, "AssocSHG", AssocSHG);
        const std::string position = Position.Pack();
        store.WriteBinary(kSettingsKey, "Position", position.data(), position.size());
    } catch (const std::exception&) {
        // Settings never stop the program; the next start falls back to defaults.
    }
}

}  // namespace qm::shgedit
