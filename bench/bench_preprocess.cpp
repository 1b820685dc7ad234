// Preprocessing speed: projects built into a scratch work folder, each beside
// the time that plainly writing the same bytes takes (the anchor, timed in
// turns with the build in the same run), at 1, 2 and 4 times their size with
// the growth factor from each size to the next (every size is built in each
// round; the growth is the median over the rounds of one round's ratio).
//
//   bench_preprocess [--dir FOLDER] [--rounds N] [case...]
//
// Cases: small (2,500 topics of 2 KB with five tags each), project (a few
// hundred topics of 2 to 10 KB with a few links and pictures each and some
// tables, shaped like a real project), big (one topic of 1 MB with 5,000
// links), stray (the same after a stray "<", with plain and with image
// hotspots), images (5,000 image tags: exact names, names in another case
// than the files, and a project folder of 10,000 unrelated files before the
// image folder), rows (25,000 table rows in one paragraph, to 200,000).
// The work folders go under /dev/shm when it is a tmpfs, so that the
// anchor measures writing bytes, not a disk file system's inode allocation
// (which swings tenfold between runs on ext4); --dir chooses another place.
// The output says which. The last column counts the passes that fell back to
// replacing tag by tag (a sweep of the text per tag).
//
// Goals: the small and the project case within 3x the plain write; the large
// synthetic topics (big, stray) within 10x, and each doubling of their size
// at most 2.2x as long; the rows case's doublings at most 2.2x as long. A
// line that misses its goal ends in "over".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchutil.h"
#include "model/project.h"
#include "preprocess/checksettings.h"
#include "preprocess/outputlog.h"
#include "preprocess/topicwriter.h"

namespace fs = std::filesystem;
using qmbench::Timing;

namespace {

std::string Filler(std::size_t n) {
    static const char words[] = "The quick brown fox jumps over the lazy dog \\par ";
    std::string s;
    while (s.size() < n) s += words;
    s.resize(n);
    return s;
}

const char* const kHeader = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// `count` topics of about 2 KB, each with five tags.
void SmallTopics(qm::TProject& p, int count) {
    for (int i = 0; i < count; ++i) {
        qm::TTopicNode& t = p.Topics.AddNew();
        t.SetName("Topic" + std::to_string(i));
        t.ContextId = 5 * (i + 1);
        t.SetTitle("Topic number " + std::to_string(i));
    }
    for (int i = 0; i < count; ++i) {
        const std::string next = "Topic" + std::to_string((i + 1) % count);
        std::string body = kHeader;
        body += "<ANCHOR \"a" + std::to_string(i) + "\">" + Filler(350);
        body += "<LINK TOPIC=\"" + next + "\">next</LINK>" + Filler(350);
        body += "<LINK TOPIC=\"" + next + ":a" + std::to_string((i + 1) % count) + "\">anchor</LINK>" + Filler(350);
        body += "<MACRO JumpId(`x.hlp',`y')>macro</MACRO>" + Filler(350);
        body += "<BTN Back()>Back</BTN>" + Filler(350) + "\\par }\r\n";
        p.Topics.GetNode(i).Text = body;
    }
}

// One topic of about `links` x 200 bytes with `links` links; `lead` goes
// before the first tag and `hotspot` before each link's number (an image tag
// makes the hotspot hold a "<", as the tag dialogs write it).
void BigTopic(qm::TProject& p, int links, const std::string& lead = "", const std::string& hotspot = "link ") {
    for (int i = 0; i < 50; ++i) {
        qm::TTopicNode& t = p.Topics.AddNew();
        t.SetName("Target" + std::to_string(i));
        t.ContextId = 5 * (i + 2);
    }
    qm::TTopicNode& big = p.Topics.AddNew();
    big.SetName("Big");
    big.ContextId = 5;
    std::string body = "{\\rtf1\\ansi\\viewkind4\\uc1\\pard " + lead;
    for (int i = 0; i < links; ++i)
        body += "<LINK TOPIC=\"Target" + std::to_string(i % 50) + "\">" + hotspot + std::to_string(i) +
                (hotspot == "link " ? "" : ".bmp\">") + "</LINK> " + Filler(165);
    body += "}";
    big.Text = body;
}

enum class ImageNames { Exact, OtherCase, CrowdedProjectFolder };

// `images` IMAGE tags, 50 to a topic, naming files that exist. The project
// lives in `root`/proj, the images in its image folder "art". With
// CrowdedProjectFolder the project folder, searched first, also holds twice
// as many unrelated files as there are images.
void ImageTopics(qm::TProject& p, int images, ImageNames names, const std::string& root) {
    const fs::path proj = fs::path(root) / "proj";
    fs::remove_all(proj);
    fs::create_directories(proj / "art");
    const auto touch = [](const fs::path& file) {
        if (std::FILE* f = std::fopen(file.c_str(), "wb")) std::fclose(f);
    };
    for (int i = 0; i < images; ++i) touch(proj / "art" / ("pic" + std::to_string(i) + ".bmp"));
    if (names == ImageNames::CrowdedProjectFolder)
        for (int i = 0; i < 2 * images; ++i) touch(proj / ("other" + std::to_string(i) + ".dat"));
    p.FileName = (proj / "Guide.qpf").string();
    p.BmRoot = {"art"};
    const int perTopic = 50;
    for (int t = 0; t * perTopic < images; ++t) {
        qm::TTopicNode& node = p.Topics.AddNew();
        node.SetName("Pictures" + std::to_string(t));
        node.ContextId = 5 * (t + 1);
        std::string body = kHeader;
        for (int i = t * perTopic; i < std::min(images, (t + 1) * perTopic); ++i) {
            const std::string number = std::to_string(i);
            const std::string file = names == ImageNames::OtherCase ? "PIC" + number + ".BMP" : "pic" + number + ".bmp";
            body += "<IMAGE \"" + file + "\"> " + Filler(165);
        }
        node.Text = body + "}";
    }
}

// A project shaped like a real one (the largest real projects hold about 300
// topics with 1,200 jumps): `count` topics (one in eight a popup) of 2 to 10
// KB, each with an anchor, three to five links (one to another topic's
// anchor), one or two pictures from its image folder (one in three named in
// another case, some the hotspot of a link), a macro hotspot in every fourth
// and a table of three rows in every fifth, spread through its text. The
// project lives in `root`/proj.
void ProjectTopics(qm::TProject& p, int count, const std::string& root) {
    const fs::path proj = fs::path(root) / "proj";
    fs::remove_all(proj);
    fs::create_directories(proj / "art");
    for (int i = 0; i < 40; ++i)
        if (std::FILE* f = std::fopen((proj / "art" / ("shot" + std::to_string(i) + ".bmp")).c_str(), "wb"))
            std::fclose(f);
    p.FileName = (proj / "Guide.qpf").string();
    p.BmRoot = {"art"};
    std::mt19937 rng(1234);
    const auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int i = 0; i < count; ++i) {
        qm::TTopicNode& t = p.Topics.AddNew();
        t.SetName("Topic" + std::to_string(i));
        t.ContextId = 5 * (i + 1);
        t.Kind = i % 8 == 7 ? qm::TopicKind::Popup : qm::TopicKind::Topic;
        t.SetTitle("Topic number " + std::to_string(i));
        t.Keywords = {"keyword " + std::to_string(i % 50)};
    }
    const auto link = [&](bool toAnchor) {
        const int target = below(count);
        const std::string name = "Topic" + std::to_string(target);
        if (toAnchor) return "<LINK TOPIC=\"" + name + ":top\">the top of " + name + "</LINK>";
        return (target % 8 == 7 ? "<LINK POPUP=\"" : "<LINK TOPIC=\"") + name + "\">see " + name + "</LINK>";
    };
    const auto picture = [&]() {
        const std::string number = std::to_string(below(40));
        return below(3) == 0 ? "<IMAGEL \"SHOT" + number + ".BMP\">" : "<IMAGE \"shot" + number + ".bmp\">";
    };
    const std::string row = "<RTF \"\\\\trowd\\\\cellx3000\\\\cellx6000 \">\\par\r\n";
    const std::string cell = "<RTF \"\\\\cell \">\\par\r\n", last = "<RTF \"\\\\cell \\\\row \">\\par\r\n";
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> tags = {"<ANCHOR \"top\">", link(true)};
        const int links = 2 + below(3);
        for (int k = 0; k < links; ++k) tags.push_back(link(false));
        tags.push_back(picture());
        if (below(2) == 0)
            tags.push_back("<LINK TOPIC=\"Topic" + std::to_string(below(count)) + "\">" + picture() + "</LINK>");
        if (i % 4 == 0) tags.push_back("<MACRO JumpId(`x.hlp',`y')>macro</MACRO>");
        if (i % 5 == 0) {
            std::string table;
            for (int r = 0; r < 3; ++r) table += row + "left" + cell + "right" + last;
            tags.push_back(table);
        }
        const std::size_t size = 2048 + static_cast<std::size_t>(below(8 * 1024));
        std::string body = kHeader;
        for (const std::string& tag : tags) body += Filler(size / (tags.size() + 1)) + tag;
        p.Topics.GetNode(i).Text = body + Filler(size / (tags.size() + 1)) + "\\par }\r\n";
    }
}

// One topic of `rows` one-cell table rows in a single paragraph (no
// paragraph end between them, a blank after each row's end), as an edit can
// leave a table.
void RowsTopic(qm::TProject& p, int rows) {
    qm::TTopicNode& t = p.Topics.AddNew();
    t.SetName("Rows");
    t.ContextId = 5;
    std::string body = kHeader;
    const std::string row = "<RTF \"\\\\trowd\\\\cellx2000 \">x<RTF \"\\\\cell \\\\row \"> ";
    body.reserve(body.size() + row.size() * static_cast<std::size_t>(rows) + 16);
    for (int i = 0; i < rows; ++i) body += row;
    t.Text = body + "\\par }\r\n";
}

void PlainWrite(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, data] : files) {
        std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
        if (!f) std::exit(1);
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
}

struct Result {
    Timing build, plain, passes;
    std::size_t inBytes = 0, outBytes = 0;
    int topics = 0, logEntries = 0;
    int tagByTag = 0;  // passes that fell back to replacing tag by tag
};

// One size of a case: its project, its folder, and the files the passes make
// of it in memory (which the plain write writes).
struct Scaled {
    int scale = 1;
    qm::TProject project;
    std::string root;
    std::vector<std::pair<std::string, std::string>> files;
    Result r;
};

// The passes alone, in memory, give the bytes the plain write writes.
void Prepare(Scaled& c) {
    const qm::TProject& p = c.project;
    Result& r = c.r;
    const qm::TCheckSettings checks;
    for (const auto& n : p.Topics) r.inBytes += n->Text.size();
    r.topics = p.Topics.Count();
    qmbench::TimeInto(r.passes, [&] {
        qm::TOutputLog memLog;
        const qm::TModuleIndex modules(p.Topics);
        qm::TFolderCache folders;
        std::vector<qm::TAnchorTable> tables(static_cast<std::size_t>(p.Topics.Count()));
        qm::TUnresolvedAnchorTable unresolved;
        std::size_t i = 0;
        qm::TPassStats stats;
        for (const auto& n : p.Topics) {
            qm::TPassContext ctx{p, *n, memLog, checks, false, &modules, &folders};
            ctx.Stats = &stats;
            c.files.emplace_back(n->GetName() + ".rtf", qm::PreprocessTopic(ctx, tables[i++], unresolved));
        }
        qm::ResolveAnchors(tables, unresolved, memLog, checks);
        r.tagByTag = stats.TagByTag;
    });
    for (const auto& f : c.files) r.outBytes += f.second.size();
}

// One round: the project built into a fresh folder and the same bytes plainly
// written into another, in turns.
void MeasureRound(Scaled& c, int round) {
    const qm::TCheckSettings checks;
    const std::string work = c.root + "/work", plainDir = c.root + "/plain";
    fs::create_directory(work);
    fs::create_directory(plainDir);
    for (int step = 0; step < 2; ++step) {
        if ((step + round) % 2 == 0) {
            qm::TOutputLog log;
            qmbench::TimeInto(c.r.build, [&] { qm::WriteTopicFiles(c.project, work, log, checks); });
            c.r.logEntries = log.Count();
        } else {
            qmbench::TimeInto(c.r.plain, [&] { PlainWrite(plainDir, c.files); });
        }
    }
    fs::remove_all(work);
    fs::remove_all(plainDir);
}

void PrintHeader() {
    std::printf("  %-5s %7s %7s %8s %9s %9s %9s %9s %7s %8s %6s\n", "scale", "topics", "MB in", "passes", "build",
                "build", "build", "plain", "ratio", "growth", "tag by");
    std::printf("  %-5s %7s %7s %8s %9s %9s %9s %9s %7s %8s %6s\n", "", "", "", "in mem", "best", "mean", "best cpu",
                "best", "", "", "tag");
}

// What a case must meet: the most its build may take in plain writes (0:
// no such goal) and, when `growth` is set, the most a doubling of its size
// may cost (each size being twice the one before). A row that misses either
// ends in "over".
struct Goal {
    double ratio = 0;
    double growth = 0;
};

void PrintRow(int scale, const Result& r, const Result* previous, Goal goal) {
    const double ratio = r.build.best / r.plain.best;
    const double growth = previous ? qmbench::RoundGrowth(previous->build.samples, r.build.samples) : 0;
    const bool over = (goal.ratio > 0 && ratio > goal.ratio) || (goal.growth > 0 && growth > goal.growth);
    std::printf("  %-5s %7d %7.1f %7.4fs %8.4fs %8.4fs %8.4fs %8.4fs %6.2fx %8s %6d%s\n",
                (std::to_string(scale) + "x").c_str(), r.topics, r.inBytes / 1e6, r.passes.best, r.build.best,
                r.build.Mean(), r.build.bestCpu, r.plain.best, ratio, qmbench::GrowthText(growth).c_str(), r.tagByTag,
                over ? "  over" : "");
    std::fflush(stdout);
}

// Runs one case at `scales` times its size (1, 2 and 4 unless given), every
// size in each round (so that all sizes share the machine's moods; the
// growth is the median over the rounds of one round's ratio); `make` gets a
// folder of the size's own. Returns each size's results.
std::vector<Result> RunScaled(const char* label,
                              const std::function<void(qm::TProject&, int, const std::string&)>& make,
                              const std::string& root, int rounds, Goal goal = {},
                              const std::vector<int>& scales = {1, 2, 4}) {
    std::printf("%s\n", label);
    PrintHeader();
    std::vector<std::unique_ptr<Scaled>> cases;
    for (int scale : scales) {
        auto c = std::make_unique<Scaled>();
        c->scale = scale;
        c->root = root + "/x" + std::to_string(scale);
        fs::create_directories(c->root);
        make(c->project, scale, c->root);
        Prepare(*c);
        cases.push_back(std::move(c));
    }
    for (int round = 0; round < rounds; ++round)
        for (auto& c : cases) MeasureRound(*c, round);
    std::vector<Result> results;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        PrintRow(cases[i]->scale, cases[i]->r, i > 0 ? &cases[i - 1]->r : nullptr, goal);
        results.push_back(cases[i]->r);
    }
    for (auto& c : cases) fs::remove_all(c->root);
    return results;
}

}  // namespace

int main(int argc, char** argv) {
    std::string base;
    int rounds = 3;
    std::vector<std::string> cases;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc)
            base = argv[++i];
        else if (a == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            cases.push_back(a);
    }
    if (cases.empty()) cases = {"small", "project", "big", "stray", "images", "rows"};
    if (base.empty()) base = qmbench::IsTmpfs("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string templ = base + "/qm_bench_preprocess_XXXXXX";
    if (!::mkdtemp(templ.data())) return 1;
    const std::string root = templ;
    std::printf("work folders in %s (%s); best of %d rounds, the build and the plain write taking turns\n\n",
                root.c_str(), qmbench::IsTmpfs(root) ? "tmpfs: memory, no disk" : "a disk file system", rounds);

    const Goal realistic{3, 0}, synthetic{10, 2.2};
    for (const std::string& c : cases) {
        if (c == "small") {
            // Its builds swing by a fifth from round to round on a shared
            // machine, and the median of three rounds' growth with them (1.64x
            // to 2.25x within an hour, the plain write's growing as much):
            // three times the rounds.
            const int smallRounds = 3 * rounds;
            std::printf("(the small case: best of %d rounds)\n", smallRounds);
            RunScaled(
                "small: 2,500 topics of 2 KB, 5 tags each (goal: within 3x the plain write)",
                [](qm::TProject& p, int s, const std::string&) { SmallTopics(p, 2500 * s); }, root, smallRounds,
                realistic);
        } else if (c == "project") {
            const int projectRounds = 3 * rounds;
            std::printf("(the project case: best of %d rounds)\n", projectRounds);
            RunScaled(
                "project: 300 topics of 2-10 KB, a few links and pictures each, some tables (goal: within 3x the "
                "plain write)",
                [](qm::TProject& p, int s, const std::string& folder) { ProjectTopics(p, 300 * s, folder); }, root,
                projectRounds, realistic);
        } else if (c == "big") {
            RunScaled(
                "big: one topic of 1 MB with 5,000 links (goal: within 10x the plain write, each doubling at most "
                "2.2x)",
                [](qm::TProject& p, int s, const std::string&) { BigTopic(p, 5000 * s); }, root, rounds, synthetic);
        } else if (c == "stray") {
            RunScaled(
                "stray: one topic of 1 MB with 5,000 links after a stray < (goal: within 10x the plain write, each "
                "doubling at most 2.2x)",
                [](qm::TProject& p, int s, const std::string&) { BigTopic(p, 5000 * s, "if a < b "); }, root, rounds,
                synthetic);
            RunScaled(
                "stray: one topic of 1 MB with 5,000 image hotspots after a stray < (goal: within 10x the plain "
                "write, each doubling at most 2.2x)",
                [](qm::TProject& p, int s, const std::string&) { BigTopic(p, 5000 * s, "if a < b ", "<IMAGE \"pic"); },
                root, rounds, synthetic);
        } else if (c == "rows") {
            RunScaled("rows: 25,000 table rows in one paragraph, to 200,000 (goal: each doubling at most 2.2x)",
                      [](qm::TProject& p, int s, const std::string&) { RowsTopic(p, 25000 * s); }, root, rounds,
                      Goal{0, 2.2}, {1, 2, 4, 8});
        } else if (c == "images") {
            // Builds of 10 to 80 ms swing with the machine's load more than
            // the large ones: three times the rounds, so their best is the
            // build's own.
            const int imageRounds = 3 * rounds;
            std::printf("(the image cases: best of %d rounds)\n", imageRounds);
            const auto exact = RunScaled(
                "images: 5,000 IMAGE tags, names as on disk (the anchor of the two below)",
                [](qm::TProject& p, int s, const std::string& folder) {
                    ImageTopics(p, 5000 * s, ImageNames::Exact, folder);
                },
                root, imageRounds);
            const auto report = [&](const std::vector<Result>& r) {
                for (std::size_t i = 0; i < r.size(); ++i)
                    std::printf("  %dx: %.2fx the exact names (goal: within 2x)%s\n", 1 << i,
                                r[i].build.best / exact[i].build.best,
                                r[i].build.best <= 2 * exact[i].build.best ? "" : "  NOT MET");
            };
            report(RunScaled(
                "images: the same tags in upper case, the files in lower case",
                [](qm::TProject& p, int s, const std::string& folder) {
                    ImageTopics(p, 5000 * s, ImageNames::OtherCase, folder);
                },
                root, imageRounds));
            report(RunScaled(
                "images: exact names, 10,000 unrelated files in the project folder searched "
                "first",
                [](qm::TProject& p, int s, const std::string& folder) {
                    ImageTopics(p, 5000 * s, ImageNames::CrowdedProjectFolder, folder);
                },
                root, imageRounds));
        } else {
            std::fprintf(stderr, "bench_preprocess: unknown case %s\n", c.c_str());
        }
        std::printf("\n");
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
