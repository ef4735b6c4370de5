#pragma once
// How every filter of the module stores an operation's result.

#include "platform/pictures/picture.h"

namespace Filters {

// An operation that made no picture leaves the caller's picture as it was.
inline void keepResult(fw::PicturePtr& picture, fw::PicturePtr result) {
    if (result) {
        picture = std::move(result);
    }
}

} // namespace Filters
