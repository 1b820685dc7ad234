// Random projects rich in tags (well and badly formed, tables, stray "<" and
// ">") build to exactly the bytes they built to when this table was made:
// the help project, every topic file and the build log. A change to the
// writer that changes none of its output keeps every digest; one that means
// to change output says so here, with the seeds it changes.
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
    {1, "1087060b3702cad0"},  {2, "98bb6e680ab06580"},  {3, "45d9ada9e69b92b3"},  {4, "766c57cbded41dc6"},
    {5, "8e75a52767199e24"},  {6, "a9f2dad55d3605af"},  {7, "87efecf645cc1fcc"},  {8, "5286909d5d418f14"},
    {9, "34070954efd06897"},  {10, "3333abd7130aed10"}, {11, "0b475d0bf08c97cf"}, {12, "89d2f5751648a4a5"},
    {13, "7d724d26c8ad53a3"}, {14, "86e7a8c47ae8b283"}, {15, "4da3758b3549b04c"}, {16, "c123796ff3008894"},
    {17, "3dbe321a97891224"}, {18, "3688416f6d0baf96"}, {19, "26899d0682b9b07b"}, {20, "fc8e1116bc104e76"},
    {21, "613e323e9a64a5d6"}, {22, "06004894b18c4f50"}, {23, "fb73edd4bc943e97"}, {24, "c317705232049599"},
    {25, "6fe720b5dc1d04fe"}, {26, "68d7f8014bc08d76"}, {27, "258b08421d084f0c"}, {28, "6c87fcbb9c3bb044"},
    {29, "85077a97ed31617e"}, {30, "7a931f400891600d"}, {31, "9aeef5558c4bbbae"}, {32, "3f834fe8590798fb"},
    {33, "8a0a6931289040a4"}, {34, "b5e5fcde8a88166d"}, {35, "f97ffd68e74a532c"}, {36, "1ab86bc4b0428414"},
    {37, "bc4701b779e822f6"}, {38, "cdf43945c3efc1fc"}, {39, "184877b24a888a9a"}, {40, "6df725374bb62778"},
    {41, "987c43a2aa5e8df4"}, {42, "646c0dd61aaf3280"}, {43, "90379865cd97b23f"}, {44, "fa15a9d748357af3"},
    {45, "b4918c97d3cd442e"}, {46, "cfbf168e74e5e8a5"}, {47, "4fcae90d5139803b"}, {48, "ca74d4bb6a14fd48"},
    {49, "d66735c87c0b144e"}, {50, "ca3f294c23d52cbf"}, {51, "a4badd8917d45cef"}, {52, "23c30d5d1728fa22"},
    {53, "f9d6941f908e8c63"}, {54, "02fb42f8751136b0"}, {55, "13a6276fde4290ee"}, {56, "d348b4cfc9321826"},
    {57, "c9f4e8400f5405f3"}, {58, "6212c30f281fe4be"}, {59, "a0ba67f1d3562f00"}, {60, "ee802c6f635021b9"},
    {61, "0885db8c7df1ae67"}, {62, "fe32d07e65aae3e9"}, {63, "131a925920b329a1"}, {64, "248cf0f6efde2ab0"},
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
