/*
 * Keeps a fixed list of kCount recent file names, newest first, and mirrors it into a menu through
 * the MenuSetter callback. AddFile, RemoveFile and a successful ReadFromRegistry each end in
 * Refresh, which recaptions every item, so a menu attached before or after loading shows the same
 * list. Names are compared and kept in absolute form through AbsoluteFileName and SameFileName.
 * Reading and writing use the key given at construction, and exceptions from the store are caught
 * here.
 */
#include "shgedit/mru.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "util/fileio.h"
#include "util/qorstring.h"

namespace qm::shgedit {

DiskPath AbsoluteFileName(const DiskPath& name) { return name.Absolute(); }

bool SameFileName(const DiskPath& a, const DiskPath& b) {
#ifdef _WIN32
    // On Windows both names are made absolute and their UTF-8 text is compared with SameText;
    // elsewhere the absolute paths are compared as they are.
    return SameText(AbsoluteFileName(a).Utf8(), AbsoluteFileName(b).Utf8());
#else
    // File names are case-sensitive here: "a.shg" and "A.SHG" are two files.
    return AbsoluteFileName(a) == AbsoluteFileName(b);
#endif
}

TMru::TMru(std::string registryKey) : key_(std::move(registryKey)) {}

const DiskPath& TMru::File(int i) const {
    // One shared empty path for indexes out of range, so the returned reference stays valid after
    // the call.
    static const DiskPath none;
    return i >= 0 && i < kCount ? files_[static_cast<std::size_t>(i)] : none;
}

void TMru::AttachMenu(MenuSetter setter) {
    menu_ = std::move(setter);
    Refresh();
}

std::string TMru::Caption(int k) const {
    const DiskPath& file = File(k);
    // Example: slot 0 empty gives "&1 <None>"; slot 2 holding a file gives "&3 " followed by its
    // message text.
    return "&" + std::to_string(k + 1) + " " + (file.empty() ? std::string("<None>") : file.MessageText());
}

void TMru::Refresh() const {
    if (!menu_) return;
    // Each item is enabled only when its slot holds a name, so empty slots show as disabled items.
    for (int k = 0; k < kCount; ++k) menu_(k, Caption(k), !File(k).empty());
}

int TMru::IndexOfFile(const DiskPath& name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (!files_[static_cast<std::size_t>(i)].empty() && SameFileName(files_[static_cast<std::size_t>(i)], name))
            return i;
    return -1;
}

void TMru::AddFile(const DiskPath& name) {
    if (name.empty()) return;
    int i = IndexOfFile(name);
    // Example: [A,B,C,D] with AddFile(C) gives i = 2; the shift makes [A,A,B,D] and the write
    // gives [C,A,B,D]. A new name E gives i = 3 and [E,A,B,C], so D is dropped.
    if (i < 0) i = kCount - 1;  // the oldest goes
    for (int k = i; k > 0; --k) files_[static_cast<std::size_t>(k)] = files_[static_cast<std::size_t>(k - 1)];
    files_[0] = AbsoluteFileName(name);
    Refresh();
}

void TMru::RemoveFile(const DiskPath& name) {
    const int i = IndexOfFile(name);
    if (i < 0) return;
    // Example: [A,B,C,D] with RemoveFile(B) shifts to [A,C,D,D], then the last slot is cleared to
    // [A,C,D,empty].
    for (int k = i; k < kCount - 1; ++k) files_[static_cast<std::size_t>(k)] = files_[static_cast<std::size_t>(k + 1)];
    files_[kCount - 1].clear();
    Refresh();
}

void TMru::ReadFromRegistry(const SettingsStore& store) {
    try {
        // This return skips Refresh, which does no harm because nothing has changed.
        if (!store.KeyExists(key_)) return;
        for (int i = 0; i < kCount; ++i) {
            DiskPath& entry = files_[static_cast<std::size_t>(i)];
            try {
                // A name relative to the folder the program started in names
                // the same file wherever the program goes.
                entry = store.FindPath(key_, std::to_string(i)).value_or(DiskPath()).Absolute();
            } catch (const std::exception&) {
                // Only this slot is emptied; the remaining values are still read.
                entry.clear();
            }
        }
    } catch (const std::exception&) {
        // An unreadable store leaves the list as it was.
    }
    Refresh();
}

void TMru::WriteToRegistry(SettingsStore& store) const {
    try {
        // Empty slots are written too, so no earlier value survives in a slot that is now free; a
        // throw stops the writes that remain.
        for (int i = 0; i < kCount; ++i) store.WritePath(key_, std::to_string(i), files_[static_cast<std::size_t>(i)]);
    } catch (const std::exception&) {
    }
}

}  // namespace qm::shgedit
