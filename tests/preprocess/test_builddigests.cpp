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
    {1, "54c138ae0a2e1eb6"},  {2, "ad375a595db4fe69"},  {3, "273144870bb1c378"},  {4, "554db24d394dfe55"},
    {5, "6932a53bdfd2b7ed"},  {6, "d30862c6424fd07c"},  {7, "cb3562a0724144cb"},  {8, "bd024af6367eaab1"},
    {9, "b7c230df04a2d64c"},  {10, "1b5cac5e4b0e85e9"}, {11, "5b0a0a452892fdcd"}, {12, "9e63352fc6f3ad97"},
    {13, "1b94f166e1295d65"}, {14, "0362ff8e29e31b35"}, {15, "33dc328b1cb131d9"}, {16, "d23a2f458f24f6f5"},
    {17, "1954bd9cd313463f"}, {18, "984358172e367409"}, {19, "4ee06d4582a14bd3"}, {20, "ba53d9e249e17422"},
    {21, "9166688a5faaf167"}, {22, "5d88c0612c020bbd"}, {23, "279adf925fa6d516"}, {24, "31bf20bdce0706c8"},
    {25, "e7bcefec10c79c03"}, {26, "65c995740d640d3b"}, {27, "25970b0e7cfcd224"}, {28, "f34b056066a9a3d6"},
    {29, "81e3a3f2d9deb4b3"}, {30, "c64773ed75d4e0de"}, {31, "ccb691440241e696"}, {32, "9cffda5faca3abd0"},
    {33, "82493bfb118d1068"}, {34, "4a05f2e8f4169548"}, {35, "072411c9b35e3957"}, {36, "fd93d0ece721aa23"},
    {37, "e0f0f29a11dae55b"}, {38, "9c9c4424550ecfb0"}, {39, "4dbbe234f16dcd92"}, {40, "5d78ebad94fa6b6c"},
    {41, "77efa43e788579f5"}, {42, "5c0bb989fd03789f"}, {43, "45185e9d45bc4e83"}, {44, "8340dc195cf9e902"},
    {45, "31bfe760a8613bd1"}, {46, "604872b8fbe18e82"}, {47, "ea004a55f0ca17ce"}, {48, "2def80084850b385"},
    {49, "5baac0de6098ecd9"}, {50, "2b971f4f0d1e8db6"}, {51, "e7ab8477e6c72a2c"}, {52, "adef333ff9e270bf"},
    {53, "57116d0f98fe18ba"}, {54, "2167bb9b717616d5"}, {55, "23f088ad179fc279"}, {56, "6dbbd3f228b7e207"},
    {57, "f405b4dc3067d144"}, {58, "72f48e7a7dca9904"}, {59, "4d246ea4d7032063"}, {60, "4f382bec1bbb1012"},
    {61, "908fc7d55007b5ea"}, {62, "81b12948bc1ce7f0"}, {63, "b02e5f9fd6ffb0ac"}, {64, "6764d58dc8dfadab"},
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
