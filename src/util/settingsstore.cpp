/*
 * Puts typed reading and writing on top of a store's GetValue and SetValue, and implements an
 * in-memory store. Text is stored as UTF-8 and given back as Windows-1252, while paths go through
 * DiskPath's UTF-8 form. A value of the wrong type is recorded once per key and name, ignoring
 * case, and raises ESettingsRead; TakeReadProblems later drains these records as messages for the
 * user. Keys are normalised before use. MemorySettingsStore finds keys and names by their
 * ASCII-lower-cased form, keeping the key's first spelling and the name's latest one.
 */
#include "util/settingsstore.h"

#include <algorithm>
#include <cstring>

#include "util/cp1252.h"
#include "util/qorstring.h"

namespace qm {

SettingValue SettingValue::String(std::string_view s) {
    SettingValue v;
    v.Type = SettingType::String;
    v.Data = std::string(s);
    return v;
}

SettingValue SettingValue::Integer(std::int32_t n) {
    SettingValue v;
    v.Type = SettingType::Integer;
    v.Number = n;
    return v;
}

SettingValue SettingValue::Binary(std::string_view bytes) {
    SettingValue v;
    v.Type = SettingType::Binary;
    v.Data = std::string(bytes);
    return v;
}

namespace {

[[noreturn]] void FailMissing(std::string_view name) {
    throw ESettingsRead("Failed to get data for '" + QuoteInput(name) + "'");
}

}  // namespace

// The method is const yet appends to unreadable_, so that list must be mutable. It always ends by
// throwing.
void SettingsStore::FailUnreadable(std::string_view key, std::string_view name) const {
    const std::string k = NormalizeSettingsKey(key);
    const bool known = std::any_of(unreadable_.begin(), unreadable_.end(), [&](const UnreadableValue& u) {
        return SameText(u.Key, k) && SameText(u.Name, name);
    });
    if (!known) unreadable_.push_back(UnreadableValue{k, std::string(name)});
    throw ESettingsRead("Invalid data type for '" + QuoteInput(name) + "'");
}

// The base store has no text form for a non-string value, so FindText on such a value fails unless
// a derived store supplies one.
std::optional<std::string> SettingsStore::PlainText(std::string_view, std::string_view) const { return std::nullopt; }

// Swapping leaves unreadable_ empty, so each problem is reported once.
std::vector<SettingsStore::UnreadableValue> SettingsStore::TakeUnreadable() {
    std::vector<UnreadableValue> out;
    out.swap(unreadable_);
    return out;
}

std::string SettingsStore::DescribeUnreadable(const UnreadableValue& value) {
    return "The setting \"" + SettingsSubKey(value.Key, value.Name) + "\" could not be read; its default is used.";
}

std::vector<std::string> SettingsStore::TakeReadProblems() {
    std::vector<std::string> out;
    for (const UnreadableValue& u : TakeUnreadable()) out.push_back(DescribeUnreadable(u));
    return out;
}

bool SettingsStore::ValueExists(std::string_view key, std::string_view name) const {
    return GetValue(key, name).has_value();
}

// An integer counts as 4 bytes; a string or binary value counts as its stored byte length.
std::optional<std::size_t> SettingsStore::ValueSize(std::string_view key, std::string_view name) const {
    const auto v = GetValue(key, name);
    if (!v) return std::nullopt;
    if (v->Type == SettingType::Integer) return sizeof(std::int32_t);
    return v->Data.size();
}

std::optional<std::string> SettingsStore::FindText(std::string_view key, std::string_view name) const {
    const auto v = GetValue(key, name);
    if (!v) return std::nullopt;
    if (v->Type == SettingType::String) return v->Data;
    if (auto text = PlainText(key, name)) return text;
    FailUnreadable(key, name);
}

std::optional<std::string> SettingsStore::FindString(std::string_view key, std::string_view name) const {
    const auto text = FindText(key, name);
    if (!text) return std::nullopt;
    // WriteString stores UTF-8, so the text is converted back to the model's code page here.
    return Utf8ToCp1252(*text);
}

std::optional<DiskPath> SettingsStore::FindPath(std::string_view key, std::string_view name) const {
    const auto text = FindText(key, name);
    if (!text) return std::nullopt;
    return DiskPath::FromUtf8(*text);
}

std::optional<std::int32_t> SettingsStore::FindInteger(std::string_view key, std::string_view name) const {
    const auto v = GetValue(key, name);
    if (!v) return std::nullopt;
    // No conversion is tried: a string "1" stored under an integer's name is unreadable.
    if (v->Type != SettingType::Integer) FailUnreadable(key, name);
    return v->Number;
}

std::optional<bool> SettingsStore::FindBool(std::string_view key, std::string_view name) const {
    const auto n = FindInteger(key, name);
    if (!n) return std::nullopt;
    return *n != 0;
}

// A missing value gives an empty string, but a value of the wrong type still throws.
std::string SettingsStore::ReadString(std::string_view key, std::string_view name) const {
    return FindString(key, name).value_or(std::string());
}

std::int32_t SettingsStore::ReadInteger(std::string_view key, std::string_view name) const {
    const auto n = FindInteger(key, name);
    // Unlike ReadString, a missing integer is an error.
    if (!n) FailMissing(name);
    return *n;
}

bool SettingsStore::ReadBool(std::string_view key, std::string_view name) const { return ReadInteger(key, name) != 0; }

std::optional<std::size_t> SettingsStore::ReadBinary(std::string_view key, std::string_view name, void* dest,
                                                     std::size_t size) const {
    const auto v = GetValue(key, name);
    if (!v) return std::nullopt;
    // A value longer than the buffer is refused whole rather than cut: 8 stored bytes with size 4
    // fail. On success the result is the number of bytes copied.
    if (v->Type != SettingType::Binary || v->Data.size() > size) FailUnreadable(key, name);
    if (!v->Data.empty()) std::memcpy(dest, v->Data.data(), v->Data.size());
    return v->Data.size();
}

void SettingsStore::WriteString(std::string_view key, std::string_view name, std::string_view value) {
    SetValue(key, name, SettingValue::String(Cp1252ToUtf8(value)));
}

void SettingsStore::WritePath(std::string_view key, std::string_view name, const DiskPath& value) {
    SetValue(key, name, SettingValue::String(value.Utf8()));
}

void SettingsStore::WriteInteger(std::string_view key, std::string_view name, std::int32_t value) {
    SetValue(key, name, SettingValue::Integer(value));
}

void SettingsStore::WriteBool(std::string_view key, std::string_view name, bool value) {
    SetValue(key, name, SettingValue::Integer(value ? 1 : 0));
}

void SettingsStore::WriteBinary(std::string_view key, std::string_view name, const void* data, std::size_t size) {
    // A size of 0 makes an empty value without touching `data`.
    SetValue(key, name,
             SettingValue::Binary(size ? std::string_view(static_cast<const char*>(data), size) : std::string_view()));
}

// Leading separators are dropped, runs of separators collapse to one backslash, and a trailing one
// is removed: "/a//b\" becomes "a\b".
std::string NormalizeSettingsKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '/' || c == '\\') {
            if (!out.empty() && out.back() != '\\') out += '\\';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == '\\') out.pop_back();
    return out;
}

// With an empty key the result is just `sub`, normalised.
std::string SettingsSubKey(std::string_view key, std::string_view sub) {
    return NormalizeSettingsKey(std::string(key) + "\\" + std::string(sub));
}

// --- MemorySettingsStore ---

bool MemorySettingsStore::KeyExists(std::string_view key) const {
    const std::string k = AsciiLowerStr(NormalizeSettingsKey(key));
    // The root, an empty key, exists as soon as any key holds a value.
    if (k.empty()) return !keys_.empty();
    if (keys_.count(k)) return true;
    // A key below this one keeps it alive.
    const std::string prefix = k + "\\";
    // Keys sort in byte order, so the first key not below "k\" is a descendant if any descendant
    // exists: for k "a", the key "a\b" is found.
    auto it = keys_.lower_bound(prefix);
    return it != keys_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
    const std::string k = AsciiLowerStr(NormalizeSettingsKey(key));
    if (k.empty()) {
        keys_.clear();
        return;
    }
    const std::string prefix = k + "\\";
    // Keys between k and its descendants that are neither are skipped: for k "a", "a-b" sorts
    // there since '-' comes before '\'. Descendants sort together right after "a\", so the first
    // greater key that is not one ends the walk.
    for (auto it = keys_.lower_bound(k); it != keys_.end();) {
        if (it->first == k || it->first.compare(0, prefix.size(), prefix) == 0)
            it = keys_.erase(it);
        else if (it->first > prefix)
            break;
        else
            ++it;
    }
}

bool MemorySettingsStore::DeleteValue(std::string_view key, std::string_view name) {
    auto it = keys_.find(AsciiLowerStr(NormalizeSettingsKey(key)));
    if (it == keys_.end()) return false;
    const bool removed = it->second.Values.erase(AsciiLowerStr(name)) > 0;
    // A key left with no values is dropped, so KeyExists stops seeing it unless a key below it
    // remains.
    if (it->second.Values.empty()) keys_.erase(it);
    return removed;
}

std::optional<SettingValue> MemorySettingsStore::GetValue(std::string_view key, std::string_view name) const {
    auto it = keys_.find(AsciiLowerStr(NormalizeSettingsKey(key)));
    if (it == keys_.end()) return std::nullopt;
    auto v = it->second.Values.find(AsciiLowerStr(name));
    if (v == it->second.Values.end()) return std::nullopt;
    return v->second.Value;
}

void MemorySettingsStore::SetValue(std::string_view key, std::string_view name, const SettingValue& value) {
    const std::string path = NormalizeSettingsKey(key);
    Key& k = keys_[AsciiLowerStr(path)];
    // The first spelling of a key stays; later writes in another case keep it.
    if (k.Path.empty()) k.Path = path;
    Entry& e = k.Values[AsciiLowerStr(name)];
    // The name's spelling is taken from every write, so the latest one is kept.
    e.Name = std::string(name);
    e.Value = value;
}

std::map<std::string, SettingValue> MemorySettingsStore::Entries() const {
    std::map<std::string, SettingValue> out;
    for (const auto& [lower, key] : keys_)
        for (const auto& [lname, entry] : key.Values) out[key.Path + "\\" + entry.Name] = entry.Value;
    return out;
}

}  // namespace qm
