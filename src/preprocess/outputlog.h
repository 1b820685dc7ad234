#pragma once
// The build log: what the preprocessor found, in the order found, counted by
// kind. Entries name their module by its node Id (and keep the name it had),
// so a log outlives the opening, importing and removal of modules safely.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/topics.h"

namespace qm {

// Check codes.
namespace Check {
inline constexpr int UnresolvedLink = 1;
inline constexpr int UnresolvedAnchor = 2;
inline constexpr int DuplicateAnchor = 3;
inline constexpr int TopicInPopupLink = 4;
inline constexpr int PopupInTopicLink = 5;
inline constexpr int IncompleteTag = 6;
inline constexpr int UnclosedTag = 7;
inline constexpr int UndefinedWindow = 8;
inline constexpr int ImageNotFound = 9;
// Not one of the nine checks the options switch and rank: a table row whose
// text ends fewer cells than its definition gives, which the build closed
// itself; always reported, as a warning.
inline constexpr int UnclosedTableRow = 10;
}  // namespace Check

// The message of check `code` (1..9, and 10 for an unclosed table row), "%s"
// standing for the module's name; empty for any other code.
std::string_view PreprocessorMessage(int code);

struct TError {
    std::uint8_t Kind = 0;  // 0 error, any other value warning
    std::int32_t Code = 0;
    std::string Text;             // what the entry is about, normally the tag without RTF
    TNodeId Topic = 0;            // the module it was found in
    std::string TopicName;        // that module's name when the entry was added
    std::int32_t Occurrence = 1;  // the how-manieth entry with this code, text and module

    bool IsError() const { return Kind == 0; }
    // The message with the module's name put in.
    std::string Message() const;
};

// One row of the log tree: its text, its image index (-1 none, 2 error,
// 3 warning) and the log entry it stands for (-1 for banner rows).
struct TLogRow {
    std::string Text;
    int ImageIndex = -1;
    int Entry = -1;

    bool operator==(const TLogRow&) const = default;
};

// The entries of a log, in the order added. A deque never moves an entry, so
// the count of each code, text and module can view the first entry's text.
using TLogEntries = std::deque<TError>;

class TOutputLog {
public:
    TOutputLog() = default;
    // A copy's counts would view the original's entries.
    TOutputLog(const TOutputLog&) = delete;
    TOutputLog& operator=(const TOutputLog&) = delete;
    TOutputLog(TOutputLog&&) = default;
    TOutputLog& operator=(TOutputLog&&) = default;

    void Clear();
    void Add(std::uint8_t kind, std::int32_t code, std::string_view text, const TTopicNode& topic,
             std::int32_t occurrence);
    void Add(std::uint8_t kind, std::int32_t code, std::string_view text, TNodeId topic, std::string_view topicName,
             std::int32_t occurrence);
    // Adds an entry whose occurrence is one more than the entries already
    // there with this code, text and module.
    void AddNext(std::uint8_t kind, std::int32_t code, std::string_view text, TNodeId topic,
                 std::string_view topicName);
    // Entries with this code, exactly this text and this module.
    int CountSame(std::int32_t code, std::string_view text, const TTopicNode& topic) const;
    int CountSame(std::int32_t code, std::string_view text, TNodeId topic) const;

    int ErrorCount() const { return errors_; }
    int WarningCount() const { return warnings_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    const TError& Entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
    const TLogEntries& Entries() const { return entries_; }

    // The rows of the log tree; `milliseconds` -1 leaves out the time line.
    std::vector<TLogRow> ShowLog(int milliseconds) const;

private:
    // What CountSame counts by: a code, a text (viewing an entry's) and a module.
    struct SameKey {
        std::int32_t code;
        std::string_view text;
        TNodeId topic;
        bool operator==(const SameKey&) const = default;
    };
    struct SameKeyHash {
        std::size_t operator()(const SameKey& k) const;
    };
    // Adds `entry`, counts its kind and its code, text and module; gives
    // that count.
    int Push(TError&& entry);
    TLogEntries entries_;
    std::unordered_map<SameKey, int, SameKeyHash> same_;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace qm
