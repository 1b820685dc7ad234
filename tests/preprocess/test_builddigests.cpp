// Random projects rich in tags (well and badly formed, tables, stray "<" and
// ">") build to exactly the bytes they built to when this table was made:
// the help project, every topic file and the build log. A change to the
// writer that changes none of its output keeps every digest; one that means
// to change output changes the rows of the seeds it changes, and only those.
// tools/buildcompare compares the same projects, and larger ones, between two
// builds of the program file by file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "model/project.h"
#include "support/buildoutputs.h"
#include "support/randomproject.h"
#include "support/scratchdir.h"

namespace {

struct DigestRow {
    std::uint64_t seed;
    const char* digest;
};

// Seeds 1 to 64 of the small random projects.
constexpr DigestRow kDigests[] = {
    {1, "108242b692051f55"},  {2, "0231d227f05120b0"},  {3, "45d9ada9e69b92b3"},  {4, "766c57cbded41dc6"},
    {5, "8e75a52767199e24"},  {6, "a9f2dad55d3605af"},  {7, "87efecf645cc1fcc"},  {8, "5286909d5d418f14"},
    {9, "9e51f2efb293b959"},  {10, "3333abd7130aed10"}, {11, "525fe57de028ae4e"}, {12, "d6534c70d3fd5fe4"},
    {13, "8e8c6f08a27d7300"}, {14, "fec8bf9e413eacd6"}, {15, "4da3758b3549b04c"}, {16, "c123796ff3008894"},
    {17, "3dbe321a97891224"}, {18, "967e2863efcafcaa"}, {19, "80b32cf16c3e341c"}, {20, "047348ff902e57d5"},
    {21, "613e323e9a64a5d6"}, {22, "06004894b18c4f50"}, {23, "fb73edd4bc943e97"}, {24, "c317705232049599"},
    {25, "6fe720b5dc1d04fe"}, {26, "68d7f8014bc08d76"}, {27, "494bc21dcd338f7f"}, {28, "21f6f3b684047275"},
    {29, "85077a97ed31617e"}, {30, "7a931f400891600d"}, {31, "602813e7802c1a89"}, {32, "3f834fe8590798fb"},
    {33, "1244e24c292d052f"}, {34, "b5e5fcde8a88166d"}, {35, "f97ffd68e74a532c"}, {36, "1ab86bc4b0428414"},
    {37, "bc4701b779e822f6"}, {38, "4d717651a6b069bd"}, {39, "a4b2165ab6d9f4dd"}, {40, "49f4daa4f56f29bf"},
    {41, "987c43a2aa5e8df4"}, {42, "42e6cc0516089336"}, {43, "7899094e8a659dda"}, {44, "fa15a9d748357af3"},
    {45, "b4918c97d3cd442e"}, {46, "cfbf168e74e5e8a5"}, {47, "4fcae90d5139803b"}, {48, "ca74d4bb6a14fd48"},
    {49, "d66735c87c0b144e"}, {50, "ca3f294c23d52cbf"}, {51, "a4badd8917d45cef"}, {52, "23c30d5d1728fa22"},
    {53, "f9d6941f908e8c63"}, {54, "02fb42f8751136b0"}, {55, "13a6276fde4290ee"}, {56, "d348b4cfc9321826"},
    {57, "c9f4e8400f5405f3"}, {58, "0e998ec6b944465f"}, {59, "a0ba67f1d3562f00"}, {60, "ee802c6f635021b9"},
    {61, "d44d65d5353057b3"}, {62, "fe32d07e65aae3e9"}, {63, "131a925920b329a1"}, {64, "248cf0f6efde2ab0"},
};

std::string BuildDigest(std::uint64_t seed) {
    const qmtest::ScratchDir dir("qm_digest_");
    qmtest::TRandomProjectMaker maker(seed, qmtest::TProjectSize::Small);
    qm::TProject project;
    maker.Make(project, dir.path() / "proj");
    qmtest::TBuildOutputs outputs = qmtest::BuildOutputs(project, maker.Checks(), dir.path());
    // The help project names the build's folders with the system's separator.
    for (auto& [name, bytes] : outputs)
        if (name == "project.hpj") qmtest::ReplaceEvery(bytes, "\\", "/");
    return qmtest::DigestOf(outputs);
}

TEST(BuildDigests, RandomProjectsBuildToTheSameBytes) {
    const bool print = std::getenv("QM_PRINT_DIGESTS") != nullptr;
    for (const DigestRow& row : kDigests) {
        SCOPED_TRACE("seed " + std::to_string(row.seed));
        const std::string digest = BuildDigest(row.seed);
        if (print) std::cout << "    {" << row.seed << ", \"" << digest << "\"},\n";
        EXPECT_EQ(digest, row.digest);
    }
}

}  // namespace
