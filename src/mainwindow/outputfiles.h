#pragma once
// The one question before a command writes files beside the project that
// this program did not write there itself.
#include <vector>

#include "util/ownfiles.h"

namespace qm {

class UiServices;

// True when the command may write `outputs`: none of them stands there now
// but as this program wrote it, or the author said yes to the one question
// that names the others, and a copy of each was kept (EFileAccess when one
// cannot be made). False when the author said no; nothing was changed then.
bool MayReplaceOutputs(UiServices& ui, const std::vector<TOutputFile>& outputs);

}  // namespace qm
