/*
 * Keeps the preprocessor's findings in a deque, together with totals by kind and a map that counts
 * the entries sharing a code, text and module. Every addition goes through Push, which updates the
 * totals and the map together; AddNext then takes the map's count as the new entry's occurrence.
 * The map's keys view the text of entries stored in the deque, so entries must stay in place while
 * the map holds them. ShowLog turns banner lines and entries into rows.
 */
#include "preprocess/outputlog.h"

#include <array>
#include <functional>

namespace qm {

namespace {

// Index 0 is empty so that each check code indexes its own message directly.
constexpr std::array<std::string_view, 11> kMessages = {
    "",
    "Unresolved topic link in module %s.",
    "Unresolved anchor in module %s.",
    "Duplicate anchor in module %s.",
    "Provided topic in a popup link in module %s.",
    "Provided popup in a topic link in module %s.",
    "Incomplete tag in module %s.",
    "Unclosed tag in module %s.",
    "Undefined window type in module %s.",
    "Image not found in module %s.",
    "Unclosed table row in module %s.",
};

}  // namespace

std::string_view PreprocessorMessage(int code) {
    if (code < 1 || code >= static_cast<int>(kMessages.size())) return {};
    return kMessages[static_cast<std::size_t>(code)];
}

std::string TError::Message() const {
    std::string msg(PreprocessorMessage(Code));
    const std::size_t p = msg.find("%s");
    // Only the first "%s" is replaced; an unknown code gives an empty message.
    if (p != std::string::npos) msg.replace(p, 2, TopicName);
    return msg;
}

void TOutputLog::Clear() {
    // The map goes first, before the entries whose texts its keys view.
    same_.clear();
    entries_.clear();
    errors_ = 0;
    warnings_ = 0;
}

std::size_t TOutputLog::SameKeyHash::operator()(const SameKey& k) const {
    const std::size_t h = std::hash<std::string_view>{}(k.text);
    return h ^ (std::hash<TNodeId>{}(k.topic) * 31 + static_cast<std::size_t>(k.code) + (h << 6) + (h >> 2));
}

int TOutputLog::Push(TError&& entry) {
    // Kind 0 counts as an error, any other value as a warning.
    ++(entry.IsError() ? errors_ : warnings_);
    entries_.push_back(std::move(entry));
    const TError& e = entries_.back();
    // The key is built from the stored entry, not the moved-from argument, so its text views the
    // deque. An existing key stays as it is, still viewing the first such entry's text. The count
    // after this entry is returned: 1 for the first.
    return ++same_[SameKey{e.Code, e.Text, e.Topic}];
}

void TOutputLog::Add(std::uint8_t kind, std::int32_t code, std::string_view text, const TTopicNode& topic,
                     std::int32_t occurrence) {
    Add(kind, code, text, topic.Id(), topic.GetName(), occurrence);
}

void TOutputLog::Add(std::uint8_t kind, std::int32_t code, std::string_view text, TNodeId topic,
                     std::string_view topicName, std::int32_t occurrence) {
    Push(TError{kind, code, std::string(text), topic, std::string(topicName), occurrence});
}

void TOutputLog::AddNext(std::uint8_t kind, std::int32_t code, std::string_view text, TNodeId topic,
                         std::string_view topicName) {
    const int count = Push(TError{kind, code, std::string(text), topic, std::string(topicName), 0});
    // Push's count includes this entry, so three earlier matching entries make this one occurrence
    // 4.
    entries_.back().Occurrence = count;
}

int TOutputLog::CountSame(std::int32_t code, std::string_view text, const TTopicNode& topic) const {
    return CountSame(code, text, topic.Id());
}

int TOutputLog::CountSame(std::int32_t code, std::string_view text, TNodeId topic) const {
    const auto it = same_.find(SameKey{code, text, topic});
    return it == same_.end() ? 0 : it->second;
}

std::vector<TLogRow> TOutputLog::ShowLog(int milliseconds) const {
    std::vector<TLogRow> rows;
    rows.push_back({"QUILLMARK PREPROCESSOR", -1, -1});
    rows.push_back({"Version 1.04", -1, -1});
    rows.push_back({std::string(45, '-'), -1, -1});
    if (milliseconds != -1)
        rows.push_back({"Processing time: " + std::to_string(milliseconds) + " milliseconds", -1, -1});
    rows.push_back({std::to_string(errors_) + " errors, " + std::to_string(warnings_) + " warnings.", -1, -1});
    if (!entries_.empty()) rows.push_back({"", -1, -1});
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TError& e = entries_[i];
        const bool error = e.IsError();
        // Each row's Entry is the entry's position, so the tree can map a row back through
        // Entry(index).
        rows.push_back({(error ? "Error   : " : "Warning : ") + e.Message(), error ? 2 : 3, static_cast<int>(i)});
    }
    return rows;
}

}  // namespace qm
