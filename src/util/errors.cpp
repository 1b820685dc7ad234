/*
 * Builds the text of the file errors declared in errors.h. CreateFileAccessError and
 * CreateFileTooLargeError quote the name through QuoteInput. CreateFileAccessError chooses its
 * wording from a Windows-style code, which WinCodeFromErrno derives from a POSIX errno, so a POSIX
 * errno and a Windows code can yield the same text. SaveStepName only names a step.
 */
#include "util/errors.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "util/cp1252.h"

namespace qm {

std::string_view SaveStepName(SaveStep step) {
    // SaveStep::None, and any value outside the enum, fall through to an empty name.
    switch (step) {
        case SaveStep::None: break;
        case SaveStep::Create: return "creating the temporary file";
        case SaveStep::Write: return "writing the temporary file";
        case SaveStep::Flush: return "flushing the temporary file to disk";
        case SaveStep::Close: return "closing the temporary file";
        case SaveStep::Rename: return "renaming the temporary file over the target";
        case SaveStep::FlushFolder: return "flushing the folder to disk";
    }
    return "";
}

std::string QuoteInput(std::string_view value) {
    if (value.size() <= kMaxQuotedChars) return std::string(value);
    // A file's name in a message keeps a character Windows-1252 lacks as an
    // escape and its UTF-8 bytes (cp1252.h): the cut never splits one.
    std::size_t cut = kMaxQuotedChars;
    // Scans at most four bytes back from the cut, the longest UTF-8 sequence, for the nearest
    // escape byte. Its lead byte gives the sequence length, and when escape plus sequence runs
    // past the cut, the cut moves back to the escape. E.g. an escape at 198 with lead 0xE2 at 199
    // needs bytes 199..201, past 200, so 198 bytes are kept before "...".
    for (std::size_t back = 1; back <= 4 && back <= cut; ++back) {
        if (value[cut - back] != kMessageEscape) continue;
        // value is longer than kMaxQuotedChars, so value[cut] exists and the byte after the escape
        // is always in range.
        const auto lead = static_cast<unsigned char>(value[cut - back + 1]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length != 0 && cut - back + 1 + length > cut) cut -= back;
        // Only the nearest escape is considered, whether or not it moved the cut.
        break;
    }
    std::string out(value.substr(0, cut));
    out += "...";
    return out;
}

EFileTooLarge CreateFileTooLargeError(const std::string& name, std::uintmax_t limit) {
    // An empty name has nothing to quote and becomes a general phrase.
    const std::string who = name.empty() ? std::string("the requested file") : QuoteInput(name);
    // limit >> 20 counts whole megabytes of 1024 * 1024 bytes and drops any remainder:
    // kMaxUserDictionarySize (32 * 1024 * 1024) shows as 32.
    return EFileTooLarge(
        "Cannot open " + who + " - The file is too large (the limit is " + std::to_string(limit >> 20) + " MB).",
        limit);
}

EFileAccess CreateFileAccessError(const std::string& name, bool access, int code, SaveStep step) {
    const std::string who = name.empty() ? std::string("the requested file") : QuoteInput(name);
    // plain serves only the codes whose message ends in a reason; there access picks the verb.
    const std::string plain = std::string("Cannot ") + (access ? "access " : "write to ") + who;
    const char* reason = nullptr;
    switch (code) {
        // These four codes carry a whole message with its own fixed verb, whatever access says.
        case 2: return EFileAccess("Cannot open " + who + " - The file has been deleted or moved.", code, step);
        case 19: return EFileAccess("Cannot write to " + who + " - The file is write protected.", code, step);
        case 80: return EFileAccess("Cannot write to " + who + " - The file already exists.", code, step);
        case 112: return EFileAccess("Cannot write to " + who + " - The disk is full.", code, step);
        case 3: reason = "The path was not found."; break;
        case 4: reason = "Too many opened files."; break;
        case 5: reason = "Access to the file is denied."; break;
        case 8: reason = "There is not enough memory to complete the process."; break;
        case 14: reason = "Out of memory."; break;
        case 15: reason = "The specified drive is invalid."; break;
        case 16: reason = "The directory could not be removed."; break;
        case 20: reason = "The specified device could not be found."; break;
        case 21: reason = "The device is not ready."; break;
        case 26: reason = "The storage device is not formatted for Windows operating system."; break;
        case 29: reason = "The system cannot write to the specified device."; break;
        case 30: reason = "The system cannot read from the specified device."; break;
        case 32:
        case 33: reason = "A file sharing violation occured."; break;
        case 38: reason = "Unexpected end of file found."; break;
        case 123: reason = "The filename, directory name, or volume label syntax is incorrect."; break;
        case 267: reason = "It is a folder, not a file."; break;
        // Codes without a text of their own, 0 from WinCodeFromErrno among them, get the general
        // reason.
        default: reason = "An I/O error occured."; break;
    }
    return EFileAccess(plain + " - " + reason, code, step);
}

int WinCodeFromErrno(int err, const std::filesystem::path& nativePath) {
    switch (err) {
        // ENOENT means either the file or a folder on its way is missing; whether the parent
        // folder exists tells FileNotFound from PathNotFound. A bare name has an empty parent,
        // which means the current folder.
        case ENOENT: {
            std::error_code ec;
            std::filesystem::path parent = nativePath.parent_path();
            if (parent.empty()) parent = ".";
            // is_directory with an error code does not throw; a failed check counts as a missing
            // folder and gives PathNotFound.
            return std::filesystem::is_directory(parent, ec) ? winerr::FileNotFound : winerr::PathNotFound;
        }
        case ENOTDIR: return winerr::PathNotFound;
        case EMFILE:
        case ENFILE: return winerr::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR: return winerr::AccessDenied;
        case ENOMEM: return winerr::NotEnoughMemory;
        case EROFS: return winerr::WriteProtect;
        case ENODEV:
        case ENXIO: return winerr::BadUnit;
        case EBUSY:
        case ETXTBSY: return winerr::SharingViolation;
        case EEXIST: return winerr::FileExists;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return winerr::DiskFull;
        case ENAMETOOLONG:
        case EINVAL: return winerr::InvalidName;
        default: return 0;
    }
}

}  // namespace qm
