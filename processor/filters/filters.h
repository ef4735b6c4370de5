#pragma once
// The picture filter module both programs link. It works on the pictures it is given and
// depends on neither program's module state.

namespace Filters {} // namespace Filters
