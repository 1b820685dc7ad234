/*
 * Keeps the ordered list of Tools menu entries, never more than kMaxUserTools, and calls the one
 * listener after each operation that altered the list. Add, SetTool, Delete and Clear fire Changed
 * only when they changed something, while GetTool and the menu texts read by index and fall back
 * to an empty tool. LoadFromRegistry appends through Add, so it adds after any tools already held
 * and fires the listener once per loaded tool. SaveToRegistry clears all ten numbered slots before
 * writing, so no old pair outlives a shorter list.
 */
#include "model/usertools.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace qm {

bool TUserTools::Add(const DiskPath& path, const std::string& name) {
    // The limit is checked here, so LoadFromRegistry stops at it too; a refused add fires no
    // change.
    if (!CanAdd()) return false;
    tools_.push_back(TTool{path, name});
    Changed();
    return true;
}

void TUserTools::SetTool(int i, const DiskPath& path, const std::string& name) {
    if (i < 0 || i >= Count()) return;
    tools_[static_cast<std::size_t>(i)] = TTool{path, name};
    Changed();
}

// An out-of-range index yields a default TTool with empty path and name, which MenuCaption and
// MenuHint then use as is.
TTool TUserTools::GetTool(int i) const { return i >= 0 && i < Count() ? tools_[static_cast<std::size_t>(i)] : TTool{}; }

void TUserTools::Delete(int i) {
    if (i < 0 || i >= Count()) return;
    // Later tools shift down one index.
    tools_.erase(tools_.begin() + i);
    Changed();
}

void TUserTools::Clear() {
    // An empty list fires no change.
    if (tools_.empty()) return;
    tools_.clear();
    Changed();
}

// For example, tool 2 named "Grep" gives "&2 Grep"; with at most 10 tools, i stays a single digit.
std::string TUserTools::MenuCaption(int i) const { return "&" + std::to_string(i) + " " + GetTool(i).Name; }

std::string TUserTools::MenuHint(int i) const { return "|" + GetTool(i).Name; }

void TUserTools::Changed() const {
    if (onChange_) onChange_();
}

void TUserTools::LoadFromRegistry(const SettingsStore& store) {
    try {
        // A store that fails even this check is taken as having no tools.
        if (!store.KeyExists(kToolsKey)) return;
    } catch (const std::exception&) {
        return;
    }
    // Each reader turns a failed read into an empty value, so one bad entry neither stops the load
    // nor drops its tool.
    auto text = [&](const std::string& name) {
        try {
            return store.ReadString(kToolsKey, name);
        } catch (const std::exception&) {
            return std::string();  // the store noted what it could not read
        }
    };
    auto path = [&](const std::string& name) {
        try {
            return store.FindPath(kToolsKey, name).value_or(DiskPath());
        } catch (const std::exception&) {
            return DiskPath();
        }
    };
    // A slot counts as stored when either its path or its name exists.
    auto stored = [&](int n) {
        try {
            return store.ValueExists(kToolsKey, "ToolPath" + std::to_string(n)) ||
                   store.ValueExists(kToolsKey, "ToolName" + std::to_string(n));
        } catch (const std::exception&) {
            return false;
        }
    };
    // Without a readable count, the tools stored one after another.
    std::optional<std::int32_t> count;
    try {
        count = store.FindInteger(kToolsKey, "Count");
    } catch (const std::exception&) {
    }
    // Stored slots are numbered from 1. With a Count of 15 and an empty list, CanAdd stops the
    // loop after 10; a Count of 0 or less loads nothing. Without a Count, the first slot holding
    // neither value ends the load, so tools after a gap are not read.
    for (int n = 1; CanAdd() && (count ? n <= *count : stored(n)); ++n)
        Add(path("ToolPath" + std::to_string(n)), text("ToolName" + std::to_string(n)));
}

void TUserTools::SaveToRegistry(SettingsStore& store) const {
    try {
        // Clearing every slot first removes pairs beyond the new count: a list of 5 saved over by
        // 3 drops slots 4 and 5.
        for (int n = 1; n <= kMaxUserTools; ++n) {
            store.DeleteValue(kToolsKey, "ToolPath" + std::to_string(n));
            store.DeleteValue(kToolsKey, "ToolName" + std::to_string(n));
        }
        store.WriteInteger(kToolsKey, "Count", Count());
        for (int n = 1; n <= Count(); ++n) {
            // Slot n holds tools_[n - 1].
            const TTool& t = tools_[static_cast<std::size_t>(n - 1)];
            store.WritePath(kToolsKey, "ToolPath" + std::to_string(n), t.Path);
            store.WriteString(kToolsKey, "ToolName" + std::to_string(n), t.Name);
        }
    } catch (const qm::Error&) {
        // Nothing is reported for settings that cannot be saved.
    }
}

}  // namespace qm
