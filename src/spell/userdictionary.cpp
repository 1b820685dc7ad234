/*
 * Checks dictionary names before they become file paths, and keeps the personal word list as a set
 * ordered by TextLess, held as text with one word per line. Loading checks the file's size before
 * reading it and again after, then parses it. SetText swaps in the new set only once all lines are
 * read. Saving creates the folder first and then writes the file atomically.
 */
#include "spell/userdictionary.h"

#include <filesystem>
#include <system_error>

#include "util/errors.h"
#include "util/fileio.h"
#include "util/textfile.h"

namespace qm {

// Rejects an empty name, any '/', '\\' or NUL, and any "..", even inside a name such as "en..gb".
bool IsDictionaryName(std::string_view name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

void CheckDictionaryName(std::string_view name) {
    if (IsDictionaryName(name)) return;
    std::string shown(name);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';  // the message must show all of it
    throw Error("\"" + shown +
                "\" is not a valid dictionary name. A name may not be empty or hold \"/\", \"\\\" or \"..\".");
}

void TUserWords::SetText(std::string_view text) {
    // Blank lines are dropped, and words that TextLess orders as equal collapse to one entry.
    std::set<std::string, TextLess> words;
    for (const std::string& line : SplitLines(text)) {
        std::string word = Trim(line);
        if (!word.empty()) words.insert(std::move(word));
    }
    words_ = std::move(words);
}

std::string TUserWords::Text() const {
    std::string out;
    std::size_t total = 0;
    // The extra 2 per word reserves room for the line break after it, so the output is allocated
    // once.
    for (const std::string& w : words_) total += w.size() + 2;
    out.reserve(total);
    for (const std::string& w : words_) {
        out += w;
        out += kCrLf;
    }
    return out;
}

void TUserWords::LoadFromFile(const DiskPath& fileName) {
    // Refuse an oversized file before reading it into memory.
    std::error_code ec;
    const std::filesystem::path& native = fileName.Native();
    // The size is only tested for a regular file, and a failing stat is ignored; ReadWholeFile
    // reports any read error itself.
    if (std::filesystem::is_regular_file(native, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(native, ec);
        if (!ec && size > kMaxUserDictionarySize)
            throw Error("The personal dictionary " + fileName.MessageText() + " is too large to be read.");
    }
    const std::string data = ReadWholeFile(fileName);
    // Checked again because the file may have grown between the stat and the read.
    if (data.size() > kMaxUserDictionarySize)
        throw Error("The personal dictionary " + fileName.MessageText() + " is too large to be read.");
    SetText(data);
}

void TUserWords::SaveToFile(const DiskPath& fileName) const {
    const std::filesystem::path folder = fileName.Native().parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // The failure is reported against the dictionary file, with the folder's error code
        // converted.
        if (ec) throw CreateFileAccessError(fileName.MessageText(), false, WinCodeFromErrno(ec.value(), folder));
    }
    WriteFileAtomic(fileName, Text());
}

// Returns true only for a word not yet in the set, and the engine marks the list modified only
// then.
bool TUserWords::Add(std::string_view word) { return words_.emplace(word).second; }

}  // namespace qm
