/*
 * Registers or removes the current user's association of .shg files with this editor. On Windows
 * it writes per-user registry classes through QSettings. Elsewhere it writes a desktop entry and a
 * shared-mime-info package into the XDG data folder (unless an installed copy already provides
 * them), then runs the desktop's update tools. It then edits the `[Default Applications]` section
 * of mimeapps.list, keeping every other byte of that file. CurrentAssociationPlaces gathers the
 * folders, program path and helper runner, and RegisterFileType consumes them, reporting any
 * failure as false.
 */
#include "shgedit/association.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "util/fileio.h"

namespace qm::shgedit {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDefaultSection = "[Default Applications]";

// An unset variable and an empty one both give an empty string.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else
// $HOME + fallback.
std::string XdgFolder(const char* variable, const char* fallback) {
    // A relative or empty value is ignored, as the XDG rules require; with no HOME the result is
    // empty, and RegisterFileType then skips or refuses that folder.
    std::string v = Env(variable);
    if (!v.empty() && v.front() == '/') return v;
    const std::string home = Env("HOME");
    return home.empty() ? std::string() : home + fallback;
}

// Only spaces and tabs count as blanks, so "  a\t" gives "a".
std::string TrimBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return std::string(s.substr(b, e - b));
}

// One line of a text file with its line end, so unchanged lines are written
// back byte for byte.
struct Line {
    std::string text;
    std::string end;
};

// Handles "\n", "\r\n" and a lone "\r"; "a\r\nb" gives {"a","\r\n"} and {"b",""}. Empty input
// gives no lines, and a final line without an ending gets an empty end.
std::vector<Line> SplitKeepingEnds(std::string_view s) {
    std::vector<Line> lines;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = s.find_first_of("\r\n", i);
        if (j == std::string_view::npos) {
            lines.push_back({std::string(s.substr(i)), {}});
            break;
        }
        std::size_t k = j + 1;
        if (s[j] == '\r' && k < s.size() && s[k] == '\n') ++k;
        lines.push_back({std::string(s.substr(i, j - i)), std::string(s.substr(j, k - j))});
        i = k;
    }
    return lines;
}

// Any line whose first non-blank character is '[' starts a section, even a malformed header.
bool IsSection(const std::string& text) {
    const std::string t = TrimBlanks(text);
    return !t.empty() && t.front() == '[';
}

// The key of a "key=value" line, or empty.
std::string KeyOf(const std::string& text) {
    // Splits at the first '=', so "x = y=z" has key "x" and value "y=z".
    const std::size_t eq = text.find('=');
    return eq == std::string::npos ? std::string() : TrimBlanks(std::string_view(text).substr(0, eq));
}

std::string ValueOf(const std::string& text) {
    const std::size_t eq = text.find('=');
    return eq == std::string::npos ? std::string() : TrimBlanks(std::string_view(text).substr(eq + 1));
}

// The line that names our desktop file as the default for our MIME type.
std::string OurLine() { return std::string(kShgMimeType) + "=" + kDesktopFileName; }

// A mimeapps.list is a few lines; one larger than this is left alone.
constexpr std::uintmax_t kMaxMimeApps = 1024 * 1024;

// Returns false only when the file is absent. An oversized or unreadable file throws,
// RegisterFileType turns that into false, and the file is not overwritten.
bool ReadIfExists(const fs::path& path, std::string& data) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return false;
    if (fs::file_size(path) > kMaxMimeApps) throw std::runtime_error("too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("unreadable");
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes through a link to the file it names, so a linked mimeapps.list
// stays linked.
void WriteNative(const fs::path& path, std::string_view data) {
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(path, ec)) target = fs::canonical(path);
    // Without an error code this throws on failure, which RegisterFileType reports as false.
    fs::create_directories(target.parent_path());
    WriteFileAtomic(DiskPath(target), data);
}

void RemoveOurFile(const fs::path& path) {
    std::error_code ec;
    // Only a regular file is removed; a link or folder at that path is kept, and removal errors
    // are ignored.
    if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
}

void RunHelper(const TAssociationPlaces& places, const char* program, const fs::path& folder) {
    if (!places.RunHelper) return;
    std::error_code ec;
    // A missing folder, as when unregistering before anything was written, skips the tool.
    if (!fs::is_directory(folder, ec)) return;
    places.RunHelper(program, {folder.string()});
}

bool RegisterOnWindows(bool on, const TAssociationPlaces& places) {
#ifdef _WIN32
    // "Default" is QSettings' name for a key's unnamed value; "%1" in the command receives the
    // opened file's path.
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    const QString exe = QDir::toNativeSeparators(QString::fromStdString(places.ProgramPath));
    if (on) {
        classes.setValue(QStringLiteral(".shg/Default"), QStringLiteral("SHG.File"));
        classes.setValue(QStringLiteral("SHG.File/Default"), QStringLiteral("Segmented Hypergraphic"));
        classes.setValue(QStringLiteral("SHG.File/DefaultIcon/Default"), exe + QStringLiteral(",0"));
        classes.setValue(QStringLiteral("SHG.File/Shell/Open/Command/Default"), exe + QStringLiteral(" \"%1\""));
    } else {
        classes.remove(QStringLiteral(".shg"));
        classes.remove(QStringLiteral("SHG.File"));
    }
    classes.sync();
    // Success is judged after sync, so a failed registry write returns false.
    return classes.status() == QSettings::NoError;
#else
    (void)on;
    (void)places;
    return false;
#endif
}

}  // namespace

TAssociationPlaces CurrentAssociationPlaces() {
    TAssociationPlaces places;
    places.ConfigHome = XdgFolder("XDG_CONFIG_HOME", "/.config");
    places.DataHome = XdgFolder("XDG_DATA_HOME", "/.local/share");
    if (QCoreApplication::instance()) {
        const QString program = QCoreApplication::applicationFilePath();
        places.ProgramPath = QDir::toNativeSeparators(program).toStdString();
        // Installed is true when a desktop file sits in ../share/applications beside the
        // executable's folder; RegisterFileType then edits only mimeapps.list. Without a
        // QCoreApplication, ProgramPath stays empty and Installed false.
        const QString prefix = QFileInfo(program).absoluteDir().absoluteFilePath(QStringLiteral(".."));
        places.Installed = QFileInfo::exists(QDir(prefix).filePath(QStringLiteral("share/applications/")) +
                                             QString::fromLatin1(kDesktopFileName));
    }
    // The tool is looked up on PATH and silently skipped when absent. Its I/O goes to the null
    // device, it gets 5 s to start and 30 s to finish, and its exit status is ignored.
    places.RunHelper = [](const std::string& program, const std::vector<std::string>& arguments) {
        const QString found = QStandardPaths::findExecutable(QString::fromStdString(program));
        if (found.isEmpty()) return;
        QStringList args;
        for (const std::string& a : arguments) args << QString::fromStdString(a);
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(found, args);
        if (process.waitForStarted(5000)) process.waitForFinished(30000);
    };
    return places;
}

std::string DesktopEntry(std::string_view exec) {
    // `exec` is inserted verbatim, so callers pass the result of QuotedExec.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Pikeral\n"
           "GenericName=Segmented Hypergraphics Editor\n"
           "Comment=Draws and edits the hotspots of segmented hypergraphic (.shg) pictures\n"
           "Exec=" +
           std::string(exec) +
           "\n"
           "Icon=pikeral\n"
           "MimeType=application/x-shg;\n"
           "Categories=Graphics;2DGraphics;\n"
           "Terminal=false\n";
}

std::string QuotedExec(std::string_view programPath) {
    // Inside the quotes '"', '`', '$' and '\' take a backslash; the value's
    // own escaping then doubles every backslash, and '%' doubles as a field
    // code would otherwise start.
    std::string quoted = "\"";
    // Examples: "/a%b" gives "\"/a%%b\" %f"; a '$' becomes a backslash pair in the value followed
    // by '$'; a '\' becomes four backslashes. The trailing %f passes one file path.
    for (char c : programPath) {
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '\\')
            quoted += "\\\\\\";
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\" %f";
}

std::string MimePackage() {
    // Files are recognised by content starting "lp" or "lP", or by name, with ".SHG" matching too
    // because the glob ignores case.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"application/x-shg\">\n"
           "    <comment>Segmented Hypergraphic</comment>\n"
           "    <magic priority=\"50\">\n"
           "      <match type=\"string\" offset=\"0\" value=\"lp\"/>\n"
           "      <match type=\"string\" offset=\"0\" value=\"lP\"/>\n"
           "    </magic>\n"
           "    <glob pattern=\"*.shg\" case-sensitive=\"false\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string EditMimeApps(std::string_view mimeapps, bool on) {
    std::vector<Line> lines = SplitKeepingEnds(mimeapps);
    // Inserted lines reuse the file's first line ending, so CRLF files stay CRLF; a file with no
    // endings gets "\n".
    const std::string eol = [&] {
        for (const Line& l : lines)
            if (!l.end.empty()) return l.end;
        return std::string("\n");
    }();
    // The section's first line, and our key's line within it.
    std::size_t section = lines.size(), ours = lines.size(), sectionEnd = lines.size();
    // Only the first `[Default Applications]` section and the first key line for our type inside
    // it are found; sectionEnd is the next header, or the end of the file.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsSection(lines[i].text)) {
            if (section != lines.size()) {
                sectionEnd = i;
                break;
            }
            if (TrimBlanks(lines[i].text) == kDefaultSection) section = i;
            continue;
        }
        if (section != lines.size() && ours == lines.size() && KeyOf(lines[i].text) == kShgMimeType) ours = i;
    }
    if (on) {
        if (ours != lines.size()) {
            // An existing entry is replaced, including one naming another program.
            lines[ours].text = OurLine();
        } else if (section != lines.size()) {
            // After the section's last key line, before blank lines that part it from the next.
            std::size_t at = sectionEnd;
            while (at > section + 1 && TrimBlanks(lines[at - 1].text).empty()) --at;
            // A line that ended the file gets an ending, so the inserted line is not joined onto
            // it.
            if (at > 0 && lines[at - 1].end.empty()) lines[at - 1].end = eol;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line{OurLine(), eol});
        } else {
            // No section found: a new one is appended at the end of the file, holding only our
            // line.
            if (!lines.empty() && lines.back().end.empty()) lines.back().end = eol;
            lines.push_back({std::string(kDefaultSection), eol});
            lines.push_back({OurLine(), eol});
        }
    } else if (ours != lines.size()) {
        std::string value = ValueOf(lines[ours].text);
        while (!value.empty() && value.back() == ';') value.pop_back();
        // The line is removed only when it names our desktop file alone;
        // "ours.desktop;other.desktop;" is kept.
        if (value == kDesktopFileName) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(ours));
    }
    std::string out;
    for (const Line& l : lines) out += l.text + l.end;
    return out;
}

bool RegisterFileType(bool on, const TAssociationPlaces& places) {
    try {
#ifdef _WIN32
        return RegisterOnWindows(on, places);
#else
        (void)RegisterOnWindows;
        // Without a config folder there is no mimeapps.list to edit.
        if (places.ConfigHome.empty()) return false;
        bool ok = true;
        if (!places.Installed && !places.DataHome.empty()) {
            const fs::path data(places.DataHome);
            const fs::path desktop = data / "applications" / kDesktopFileName;
            const fs::path package = data / "mime" / "packages" / kMimePackageFileName;
            if (on) {
                // The desktop entry needs the program path for Exec; without one, registering
                // stops before writing anything.
                if (places.ProgramPath.empty()) return false;
                WriteNative(package, MimePackage());
                WriteNative(desktop, DesktopEntry(QuotedExec(places.ProgramPath)));
            } else {
                RemoveOurFile(desktop);
                RemoveOurFile(package);
            }
            RunHelper(places, "update-mime-database", data / "mime");
            RunHelper(places, "update-desktop-database", data / "applications");
        }
        const fs::path list = fs::path(places.ConfigHome) / "mimeapps.list";
        std::string before;
        const bool existed = ReadIfExists(list, before);
        // Nothing to remove when no list exists.
        if (!existed && !on) return ok;
        const std::string after = EditMimeApps(before, on);
        // The list is rewritten only when the edit changed it or the list is new.
        if (after != before || !existed) WriteNative(list, after);
        return ok;
#endif
    } catch (const std::exception&) {
        // The association is a convenience; failing to write it is not reported.
        return false;
    }
}

}  // namespace qm::shgedit
