#pragma once
// Random help projects for comparing builds: modules whose bodies are rich in
// tags of every kind, well and badly formed (stray "<" and ">", RTF codes
// inside tags, tables and broken table rows, unclosed and repeated tags),
// their properties, windows and image files. A seed gives the same project on
// every system: the numbers come from a generator of our own, never from a
// standard distribution.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/project.h"
#include "preprocess/checksettings.h"

namespace qmtest {

class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : state_(seed) {}
    // splitmix64
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (0 when n is 0).
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }

private:
    std::uint64_t state_;
};

// How large a random project is.
enum class TProjectSize {
    Small,  // a few modules of a few KB
    Large,  // one or two modules of 1 to 4 MB with thousands of links and image hotspots
};

class TRandomProjectMaker {
public:
    TRandomProjectMaker(std::uint64_t seed, TProjectSize size) : rng_(seed), size_(size) {}

    // Fills `project` (cleared first), its file said to stand in `folder`,
    // where the image files its tags name are made (some of them; others are
    // missing on purpose).
    void Make(qm::TProject& project, const std::filesystem::path& folder) {
        project.Clear();
        project.FileName = (folder / "Guide.qpf").string();
        MakeImages(folder);
        project.BmRoot = {"art"};
        if (rng_.Chance(30)) project.BmRoot.push_back("ART\\more");
        project.SetTitle(rng_.Chance(80) ? "Random Guide" : "");
        project.SetCopyright(rng_.Chance(50) ? "Copyright \xa9 nobody" : "");
        project.CompressMode = static_cast<std::uint8_t>(rng_.Below(3));
        project.CompressFlags = rng_.Below(128);
        if (rng_.Chance(30)) project.IncludeTags = {"WIN", "MAC"};
        if (rng_.Chance(30)) project.ExcludeTags = {"DRAFT"};
        for (const char* name : {"main", "proc4", "wide"}) {
            qm::TWindowDef& w = project.Windows.Add();
            w.SetName(name);
        }
        static const std::vector<int> messes = {0, 0, 3, 10, 30};
        mess_ = rng_.Pick(messes);
        MakeNames();
        for (std::size_t i = 0; i < names_.size(); ++i) {
            qm::TTopicNode& node = project.Topics.AddNew();
            node.SetName(names_[i]);
            node.ContextId = static_cast<std::int32_t>(5 * (i + 1));
            node.Kind = popups_[i] ? qm::TopicKind::Popup : qm::TopicKind::Topic;
            node.IsContents = i == 0;
            MakeProperties(node);
        }
        for (std::size_t i = 0; i < names_.size(); ++i) {
            qm::TTopicNode& node = project.Topics.GetNode(static_cast<int>(i));
            const bool large = size_ == TProjectSize::Large && (i == 1 || (i == 2 && rng_.Chance(50)));
            node.Text = large ? LargeBody() : SmallBody();
        }
    }

    // Random switches and ranks of the nine checks, the image check mostly on.
    qm::TCheckSettings Checks() {
        qm::TCheckSettings checks;
        for (int n = 1; n <= qm::TCheckSettings::kChecks; ++n) {
            checks.SetError(n, rng_.Chance(80));
            checks.SetErrorType(n, static_cast<std::uint8_t>(rng_.Below(2)));
        }
        return checks;
    }

private:
    void MakeImages(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        fs::create_directories(folder / "art");
        const auto touch = [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "BM"; };
        touch(folder / "pic1.bmp");
        touch(folder / "Pic2.BMP");
        touch(folder / "art" / "pic3.shg");
        touch(folder / "art" / "wide pic.bmp");
        // A folder named as a picture is no picture.
        fs::create_directories(folder / "art" / "folder.bmp");
    }

    void MakeNames() {
        static const std::vector<std::string> pool = {"Intro",     "Details", "Caf\xe9", "Def",    "Glossary", "Setup",
                                                      "Main_Menu", "T1",      "T2",      "Popup1", "Notes",    "Index",
                                                      "Alpha",     "beta",    "GAMMA",   "x"};
        const int count = size_ == TProjectSize::Large ? 6 : 3 + rng_.Below(8);
        for (int i = 0; i < count; ++i) {
            names_.push_back(pool[static_cast<std::size_t>(i)]);
            popups_.push_back(i > 0 && rng_.Chance(25));
        }
    }

    void MakeProperties(qm::TTopicNode& node) {
        if (rng_.Chance(70)) node.SetTitle("Title of " + node.GetName());
        if (rng_.Chance(40)) node.Keywords = {"alpha", "beta key"};
        if (rng_.Chance(20)) node.AKeywords = {"A1"};
        if (rng_.Chance(20)) node.Macros = {"CloseWindow(`main')"};
        static const std::vector<std::string> windows = {"main", "Main", "", "proc4", "wide"};
        node.SetWindow(rng_.Pick(windows));
        if (rng_.Chance(20)) node.SetBrowse("seq:0010");
        if (rng_.Chance(15)) node.SetBuildTag("WIN");
    }

    // ---- bodies

    std::string Header() {
        if (rng_.Chance(10)) return "{\\rtf1\\ansi ";  // no \viewkind4: the footnotes go first
        return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    }

    std::string Target() {
        std::vector<std::string> targets(names_.begin(), names_.end());
        targets.insert(targets.end(), {"Missing", "intro", "CAF\xc9", "", "Details:a1", "Intro:a2", "Def:a1",
                                       "Nowhere:a3", "Details:a1:b", "Glossary:"});
        return rng_.Pick(targets);
    }

    // Each draw of the generator stands in a statement of its own: the order
    // in which the operands of one expression are worked out is unspecified.

    std::string Image() {
        static const std::vector<std::string> files = {
            "pic1.bmp",     "PIC1.BMP", "pic2.bmp", "pic3.shg",   "art\\pic3.shg", "art/pic3.shg",
            "wide pic.bmp", "none.bmp", "",         "folder.bmp", "caf\xe9.bmp"};
        static const std::vector<std::string> kinds = {"IMAGE", "IMAGEC", "IMAGEL", "IMAGER", "image", "ImageL"};
        const std::string file = rng_.Pick(files);
        const std::string kind = rng_.Pick(kinds);
        if (rng_.Chance(5)) return "<" + kind + " " + file + ">";  // no quotes
        return "<" + kind + " \"" + file + "\">";
    }

    // Text, and now and then (as often as the project's mess says) a stray
    // "<" or ">" or an escape.
    std::string Words() {
        static const std::vector<std::string> words = {"The quick brown fox ",
                                                       "jumps ",
                                                       "over the lazy dog. ",
                                                       "\\par\r\n",
                                                       "\\par\r\n\\pard\\qc ",
                                                       "\\b bold\\b0  ",
                                                       "{\\i italic} ",
                                                       "caf\\'e9 ",
                                                       "\\tab ",
                                                       "\\{braces\\} ",
                                                       "\\\\ "};
        static const std::vector<std::string> strays = {
            "a < b ", "b > a ", "&lt;", "&rt;", "&lt;LINK TOPIC=\"Intro\"&rt; ", "x<y ", "1 > 0 and ", "<", ">"};
        std::string s;
        const int n = 1 + rng_.Below(6);
        for (int i = 0; i < n; ++i) s += rng_.Chance(mess_) ? rng_.Pick(strays) : rng_.Pick(words);
        return s;
    }

    // A tag name, now and then formatted in the middle or written in another case.
    std::string Name(std::string_view name) {
        std::string n(name);
        const int r = rng_.Below(100);
        if (r < 8 && n.size() > 1) return "{\\b " + n.substr(0, 1) + "}" + n.substr(1);
        if (r < 12 && n.size() > 1) return n.substr(0, 1) + "\\b0 " + n.substr(1);
        if (r < 20) {
            for (char& c : n)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return n;
    }

    std::string Hotspot(int depth) {
        const int r = rng_.Below(100);
        if (r < 50) return "hotspot " + std::to_string(rng_.Below(1000));
        if (r < 70) return Image();
        if (r < 80) return Words();
        if (r < 85 && depth < 2) return Tag(depth + 1);
        if (r < 90) return "";
        return "a {\\b bold} <part";
    }

    // The closing tag of `name`, or nothing now and then.
    std::string Close(std::string_view name, int percent) {
        if (!rng_.Chance(percent)) return "";
        return "</" + Name(name) + ">";
    }

    std::string LinkTag(bool user, int depth) {
        static const std::vector<std::string> good = {" TOPIC=\"", " POPUP=\""};
        static const std::vector<std::string> odd = {" topic=\"", "  TOPIC=\"", " TOPIC = \"", " TOPIC=", " popup=\""};
        std::string tag = "<" + Name(user ? "ULINK" : "LINK");
        tag += rng_.Chance(85) ? rng_.Pick(good) : rng_.Pick(odd);
        if (tag.back() != '"' && rng_.Chance(50)) tag += "\"";
        tag += Target();
        if (rng_.Chance(90)) tag += "\"";
        if (rng_.Chance(20)) {
            static const std::vector<std::string> windows = {"main", "proc4", "PROC4", "nowin", "toolongwindow", ""};
            tag += " WINDOW=" + rng_.Pick(windows);
        }
        if (rng_.Chance(15)) {
            static const std::vector<std::string> files = {"other.hlp", "my file.hlp", "", "x.hlp>"};
            tag += rng_.Chance(50) ? " FILE=" : " file=";
            tag += rng_.Pick(files);
        }
        tag += ">";
        tag += Hotspot(depth);
        tag += Close(user ? "ULINK" : "LINK", 90);
        return tag;
    }

    std::string Tag(int depth = 0) {
        const int r = rng_.Below(100);
        std::string s;
        if (r < 30) return LinkTag(false, depth);
        if (r < 36) return LinkTag(true, depth);
        if (r < 48) return Image();
        if (r < 54) {
            static const std::vector<std::string> anchors = {"a1", "a2", "a3", "", "A1", "a1"};
            s = "<" + Name("ANCHOR");
            s += " \"" + rng_.Pick(anchors) + "\">";
            return s;
        }
        if (r < 60) {
            static const std::vector<std::string> macros = {"Back()", "JumpId(`x.hlp',`y')", "IfThen(a|b, c||d)", ""};
            const std::string name = rng_.Chance(30) ? "UMACRO" : "MACRO";
            s = "<" + Name(name);
            s += " " + rng_.Pick(macros) + ">";
            s += Hotspot(depth);
            s += Close(name, 85);
            return s;
        }
        if (r < 65) {
            static const std::vector<std::string> macros = {"Back()", "Prev(); Next()"};
            s = "<" + Name("BTN");
            s += " " + rng_.Pick(macros) + ">";
            s += Hotspot(depth);
            s += Close("BTN", 85);
            return s;
        }
        if (r < 69) {
            static const std::vector<std::string> flags = {" ", " External ", " EXTERNAL"};
            static const std::vector<std::string> files = {"ding.wav", ""};
            s = "<" + Name("SOUND");
            s += rng_.Pick(flags);
            s += "\"" + rng_.Pick(files) + "\">";
            return s;
        }
        if (r < 73) {
            static const std::vector<std::string> flags = {"", "External ", "Play Playbar ", "Repeat Menu ", "PLAY"};
            static const std::vector<std::string> files = {"clip.avi", ""};
            s = "<" + Name("VIDEO");
            s += " " + rng_.Pick(flags);
            s += "\"" + rng_.Pick(files) + "\">";
            return s;
        }
        if (r < 80) {
            static const std::vector<std::string> codes = {"\\\\\\\\b ", "\\\\\\\\page ", "", "\\\\\\\\i x\\\\\\\\i0 "};
            s = "<" + Name("RTF");
            s += " \"" + rng_.Pick(codes) + "\">";
            return s;
        }
        if (r < 84) {
            s = "<" + Name("NOSCROLL") + ">";
            s += Words();
            s += "\\pard ";
            s += Words();
            s += "</" + Name("NOSCROLL") + ">";
            return s;
        }
        if (r < 90) return Table();
        if (r < 94 && !made_.empty()) return rng_.Pick(made_);  // the same tag again
        if (mess_ == 0) return Image();
        // Odd shapes: several "<" before one ">", a closing tag alone, a tag
        // broken by a brace or a "\'3c".
        static const std::vector<std::string> odd = {"<<LINK TOPIC=\"Intro\">x</LINK>",
                                                     "< <IMAGE \"pic1.bmp\">",
                                                     "</LINK>",
                                                     "</BTN>",
                                                     "<LINK TOPIC=\"Intro\"",
                                                     "\\'3cLINK TOPIC=\"Intro\">x</LINK>",
                                                     "<LINK TOPIC=\"In{tro}\">y</LINK>",
                                                     "<IMAGE \"pic{1}.bmp\">",
                                                     "<LINK TOPIC=\"Intro\"><LINK TOPIC=\"Details\">n</LINK></LINK>",
                                                     "<ANCHOR \"a1\"",
                                                     "<>",
                                                     "< >",
                                                     "<LINK TOPIC=\"Intro\">a</LINK <b>",
                                                     "<IMAGE \"<x>.bmp\">"};
        return rng_.Pick(odd);
    }

    // A table row as the import writes it, now and then broken: a cell too
    // few (the row never ends), a "\row" gone, or the row in one paragraph.
    std::string Table() {
        const int cells = 1 + rng_.Below(3);
        std::string def = "<RTF \"\\\\\\\\trowd\\\\\\\\trgaph108";
        for (int c = 0; c < cells; ++c) def += "\\\\\\\\cellx" + std::to_string(1000 * (c + 1));
        def += " \">";
        const bool onePara = rng_.Chance(20);
        const std::string par = onePara ? "" : "\\par\r\n";
        std::string s = def + par;
        const int ended = cells - (rng_.Chance(15) ? 1 : 0);
        const bool dropRow = rng_.Chance(10);
        for (int c = 0; c < ended; ++c) {
            s += rng_.Chance(30) ? Tag(2) : "cell " + std::to_string(c);
            if (rng_.Chance(10)) s += "\\par\r\nmore";
            s += c + 1 == ended && !dropRow ? "<RTF \"\\\\\\\\cell \\\\\\\\row \">" : "<RTF \"\\\\\\\\cell \">";
            s += par;
        }
        return s;
    }

    std::string SmallBody() {
        std::string body = Header();
        const int pieces = 5 + rng_.Below(40);
        for (int i = 0; i < pieces; ++i) {
            if (rng_.Chance(45)) {
                std::string tag = Tag();
                if (made_.size() < 40) made_.push_back(tag);
                body += tag;
            } else {
                body += Words();
            }
        }
        return body + "\\par\r\n}\r\n";
    }

    // 1 to 4 MB of links (or image hotspots) among plain text, perhaps after
    // a stray "<", with a few tags of other kinds sprinkled in.
    std::string LargeBody() {
        const std::size_t size = (std::size_t{1} << 20) << rng_.Below(3);
        const bool stray = rng_.Chance(50);
        const bool images = rng_.Chance(50);
        const bool mixed = rng_.Chance(40);
        std::string body = Header();
        if (stray) body += "if a < b then ";
        static const std::string filler =
            "The quick brown fox jumps over the lazy dog \\par The quick brown fox jumps over the lazy dog and "
            "the five boxing wizards jump quickly \\par The end of the paragraph comes here.\\par\r\n";
        int i = 0;
        while (body.size() < size) {
            const std::string& target = names_[static_cast<std::size_t>(1 + i % (static_cast<int>(names_.size()) - 1))];
            std::string hotspot =
                images ? "<IMAGE \"pic" + std::to_string(1 + i % 3) + ".bmp\">" : "link " + std::to_string(i);
            body += "<LINK TOPIC=\"" + target + "\">" + hotspot + "</LINK> " + filler;
            if (mixed && i % 500 == 7) body += Tag();
            ++i;
        }
        return body + "}\r\n";
    }

    TRandom rng_;
    TProjectSize size_;
    std::vector<std::string> names_;
    std::vector<bool> popups_;
    std::vector<std::string> made_;  // tags made so far, to be repeated
    int mess_ = 0;                   // how often text holds a stray "<", ">" or escape, in percent
};

}  // namespace qmtest
