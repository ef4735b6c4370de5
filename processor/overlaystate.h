#pragma once
// Module state of the overlays: the picture-in-picture lists, and the monitor picture the
// decorations work on.

#include "processor/module1.h"

#include "platform/core/exceptions.h"

#include <QString>

namespace slproc::Module1 {

// The picture-in-picture profile names of the data folder, each followed by "¬".
inline QString lstPips;
// The first line of process/zivList.cfg as last read.
inline QString pips;

// The separator of both lists, U+00AC.
inline const QString kPipSeparator = QString(QChar(0x00AC));

// imageStore(monitor); fw::OutOfBoundsException for a monitor outside the array and
// fw::NilObjectException when it holds no picture.
inline fw::PicturePtr& monitorPicture(int monitor) {
    if (monitor < 0 || monitor >= kSlots) {
        throw fw::OutOfBoundsException(QStringLiteral("monitor %1 out of range").arg(monitor));
    }
    fw::PicturePtr& slot = imageStore[static_cast<std::size_t>(monitor)];
    if (!slot) {
        throw fw::NilObjectException(QStringLiteral("monitor %1 has no picture").arg(monitor));
    }
    return slot;
}

} // namespace slproc::Module1
