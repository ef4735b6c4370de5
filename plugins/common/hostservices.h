#pragma once
// The host services a plug-in uses, looked up by name when the entry runs and kept.
// Every function copes with a missing service: it then reports failure or does nothing.

#include "plugins/common/skyloom_plugin.h"

namespace slplugin {

// Looks up every service afresh through the host's routine (nullptr: none).
void setLookup(SkyloomLookupFn lookup);

void announcePluginVersion();
// The host's version, 0 when it doesn't say.
int hostVersion();
void registerMethod(const SkyloomMethodRecord& record);

// A new opaque white picture, or nullptr.
SkyloomPicture* newPicture(int width, int height, int depth);
void releasePicture(SkyloomPicture* picture);
bool lockPixels(SkyloomPicture* picture, SkyloomPixels& out);
void unlockPixels(SkyloomPicture* picture);
SkyloomFunction findInterfaceMethod(SkyloomObject* object, const char* interfaceName,
                                    const char* methodName);

} // namespace slplugin
