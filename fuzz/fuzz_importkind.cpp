// Which import a file gets, on any extension and first bytes: one of the
// three kinds, the one chosen where nothing is clear, and never a read past
// what it was given. The input is the extension, a NUL, then the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "import/importkind.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = in.find('\0');
    const std::string_view extension = cut == std::string_view::npos ? std::string_view() : in.substr(0, cut);
    const std::string_view head =
        (cut == std::string_view::npos ? in : in.substr(cut + 1)).substr(0, qm::kImportHeadBytes);
    using F = qm::TImportFilter;
    for (const F chosen : {F::Rtf, F::Text, F::Hpj}) {
        const F kind = qm::ImportKindOf(extension, head, chosen);
        if (kind != F::Rtf && kind != F::Text && kind != F::Hpj) __builtin_trap();
    }
    return 0;
}
