// Project-file throughput: saves and loads projects of 5,000, 10,000, 20,000
// and 40,000 topics with 2 KB of RTF each. Beside each, from the same run and in
// turns with it, the anchors:
//   - for the load, one read() of the whole file into a new buffer of its size
//     in this process and `cp` of the file to /dev/null as a process (the file
//     is in the page cache for all three, so they measure the same bytes);
//   - for the save, a plain copy of the file followed by a flush to disk, as
//     the save flushes its file before renaming it.
// The load and the read each start with the memory freed before them given
// back to the system, so that the topics and the read's buffer both land in
// pages touched for the first time, as a project opened in a new program
// does. (Without it, whether the read's buffer came back already touched
// depended on where the allocator had left the last round's blocks, and the
// anchor jumped from a copy's speed to that of fresh pages as the file grew.)
// For comparison, "warm" reads the file into a buffer that is already
// touched: the copy alone.
// The loads go round all sizes in each round, so that the best times of all
// sizes come from the same stretches of a shared machine (measured one size
// after the other, a busy minute at one size and a quiet one at the next
// read as growth of the load), and no project is held beside them. The saves
// go size by size, each beside its own anchor.
// Goals: load at least 0.5 x the in-process read's speed; save at least 0.5 x
// the flushed copy's. The growth factor from each size to the next shows a
// path that grows faster than the file: over 2.2 x a doubling and, in the
// same rounds, over 1.1 x the read's own growth, as fresh pages cost more per
// byte at some sizes than at others. A line that misses a goal says "over".
//
//   bench_projectfile [folder] [--rounds N]   (default 9 rounds)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchutil.h"
#include "model/project.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using qmbench::Timing;

namespace {

std::string MakeRtf(std::mt19937& rng, int n) {
    static const char words[][10] = {"help", "topic", "window", "link", "\\par ", "popup", "{\\b bold}", "index"};
    std::string s = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Topic " + std::to_string(n) + " ";
    while (s.size() < 2040) {
        s += words[rng() % 8];
        s += ' ';
    }
    s.resize(2047);
    s += '}';
    return s;
}

void MakeProject(qm::TProject& p, int topics) {
    p.NewProject();
    std::mt19937 rng(42);
    p.Topics.GetNode(0).Text = MakeRtf(rng, 0);
    for (int i = 1; i < topics; ++i) {
        qm::TTopicNode& n = p.Topics.AddNew();
        n.SetName("Topic" + std::to_string(i));
        n.SetTitle("Title of topic " + std::to_string(i));
        n.ContextId = 5 * (i + 1);
        n.Keywords = {"keyword" + std::to_string(i), "common"};
        n.Text = MakeRtf(rng, i);
    }
}

// Hands the memory freed so far back to the system, so that what is
// allocated next is touched for the first time.
void ReleaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

#ifndef _WIN32
// One read() of the whole file into `buf` (a new buffer of the file's size
// when it is empty): the least a load that holds the file's bytes can do.
std::size_t ReadOnce(const std::string& file, std::string& buf) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + file);
    struct stat st {};
    ::fstat(fd, &st);
    if (buf.empty()) buf.assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t used = 0;
    while (used < buf.size()) {
        const ssize_t n = ::read(fd, buf.data() + used, buf.size() - used);
        if (n <= 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return used;
}

void Flush(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#endif

}  // namespace

int main(int argc, char** argv) {
    fs::path base = fs::temp_directory_path();
    int rounds = 9;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            base = a;
    }
    const fs::path dir = base / ("qm-bench-projectfile-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    int rc = 0;
    try {
        std::printf(
            "project file in %s; best of %d rounds of every size (mean beside it), the anchors taking turns "
            "with the load\n",
            dir.string().c_str(), rounds);
        std::printf("%7s %7s | %8s %8s %8s %8s %8s %6s %7s %7s | %8s %8s %6s\n", "topics", "MB", "load", "mean",
                    "read()", "warm", "cp proc", "ratio", "growth", "read gr", "save", "cp+sync", "ratio");
        const std::vector<int> sizes = {5000, 10000, 20000, 40000};
        struct Size {
            int topics = 0;
            std::string file, copy;
            Timing save, load, read, warm, cpProcess, copySync;
            double bytes = 0;
        };
        std::vector<Size> all(sizes.size());
        // The saves, size by size, each project freed before the next is made.
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            Size& z = all[k];
            z.topics = sizes[k];
            z.file = (dir / ("bench" + std::to_string(z.topics) + ".qpf")).string();
            z.copy = (dir / ("copy" + std::to_string(z.topics) + ".qpf")).string();
            qm::TProject p;
            MakeProject(p, z.topics);
            for (int r = 0; r < rounds; ++r) {
                qmbench::TimeInto(z.save, [&] { p.SaveToFile(z.file); });
                fs::remove(z.copy);
                qmbench::TimeInto(z.copySync, [&] {
                    fs::copy_file(z.file, z.copy);
#ifndef _WIN32
                    Flush(z.copy);
#endif
                });
            }
            z.bytes = static_cast<double>(fs::file_size(z.file));
            fs::remove(z.copy);
        }
        // The loads: every size in each round, with no project held beside them.
        for (int r = 0; r < rounds; ++r) {
            for (Size& z : all) {
                const std::string& file = z.file;
                const int topics = z.topics;
                const auto bytes = z.bytes;
                // The load and its anchors in turns, so all see the same machine.
                ReleaseFreedMemory();
                qmbench::TimeInto(z.load, [&] {
                    qm::TProject q;
                    q.LoadFromFile(file);
                    if (q.Topics.Count() != topics) throw std::runtime_error("the load lost topics");
                });
#ifndef _WIN32
                ReleaseFreedMemory();
                qmbench::TimeInto(z.read, [&] {
                    std::string fresh;
                    if (ReadOnce(file, fresh) != static_cast<std::size_t>(bytes))
                        throw std::runtime_error("short read");
                });
                {
                    std::string warmBuffer;
                    ReadOnce(file, warmBuffer);
                    qmbench::TimeInto(z.warm, [&] {
                        if (ReadOnce(file, warmBuffer) != static_cast<std::size_t>(bytes))
                            throw std::runtime_error("short read");
                    });
                }
                const std::string cmd = "cp '" + file + "' /dev/null";
                qmbench::TimeInto(z.cpProcess, [&] {
                    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("cp failed");
                });
#endif
            }
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Size& z = all[i];
            const double loadRatio = z.read.best / z.load.best, saveRatio = z.copySync.best / z.save.best;
            char readGrowth[16] = "-";
            // The load should grow as the read of the same bytes does: where
            // fresh pages cost more per byte at the larger size, the read
            // shows it too. So a growth over 2.2x is flagged only when it is
            // also over 1.1x the read's growth in the same rounds: the median
            // of each round's load growth divided by that round's read
            // growth, as the two take turns (compared as two medians, a run
            // whose load read 2.47x beside the read's 2.23x was flagged by
            // a hundredth, and the next two read 2.31x beside 2.51x and 2.33x).
            double loadGrowth = 0;
            bool growthOver = false;
            if (i > 0) {
                const Size& prev = all[i - 1];
                const double read = qmbench::RoundGrowth(prev.read.samples, z.read.samples);
                loadGrowth = qmbench::RoundGrowth(prev.load.samples, z.load.samples);
                std::vector<double> expected;  // each round's smaller load grown as its read grew
                for (std::size_t r = 0; r < std::min(prev.load.samples.size(), z.read.samples.size()); ++r)
                    expected.push_back(
                        prev.read.samples[r] > 0 ? prev.load.samples[r] * z.read.samples[r] / prev.read.samples[r] : 0);
                const double beside = qmbench::RoundGrowth(expected, z.load.samples);
                if (read > 0) std::snprintf(readGrowth, sizeof readGrowth, "%.2fx", read);
                growthOver = loadGrowth > 2.2 && (beside <= 0 || beside > 1.1);
            }
            char growthText[24] = "-";
            if (i > 0) std::snprintf(growthText, sizeof growthText, "%.2fx%s", loadGrowth, growthOver ? " (over)" : "");
            std::printf("%7d %7.1f | %7.3fs %7.3fs %7.3fs %7.3fs %7.3fs %5.2fx %7s %7s | %7.3fs %7.3fs %5.2fx%s\n",
                        z.topics, z.bytes / 1e6, z.load.best, z.load.Mean(), z.read.best, z.warm.best, z.cpProcess.best,
                        loadRatio, growthText, readGrowth, z.save.best, z.copySync.best, saveRatio,
                        loadRatio < 0.5 || saveRatio < 0.5 ? "  (over)" : "");
        }
        std::fflush(stdout);
        std::printf(
            "ratio: the anchor's time (read(), cp+sync) divided by the load's (or the save's), i.e. the speed as a "
            "part of "
            "the anchor's; goal 0.5 or more. warm: the read into a buffer already touched (the copy alone)\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_projectfile: %s\n", e.what());
        rc = 1;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
