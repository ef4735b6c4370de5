#pragma once
// One call of a plug-in method: turns framework pictures and progress handlers into plug-in
// handles and takes the plug-in's result back. Handles live until the call object ends.

#include "platform/pictures/picture.h"
#include "platform/pictures/progresshandler.h"
#include "plugins/common/skyloom_plugin.h"

#include <memory>

namespace fw {

class PluginCall {
public:
    PluginCall();
    ~PluginCall();
    PluginCall(const PluginCall&) = delete;
    PluginCall& operator=(const PluginCall&) = delete;

    // A read-only handle on the picture; nullptr for nullptr. The picture is never changed.
    SkyloomPicture* picture(const PicturePtr& picture);
    // A progress object whose OnProgress reaches the handler; nullptr for nullptr.
    SkyloomObject* progress(IProgressHandler* handler);
    // The picture the plug-in made and returned, or nullptr when it returned nil or a handle
    // this call didn't create. Pictures it made and didn't return are freed with the call.
    PicturePtr result(SkyloomPicture* returned);

    struct Scope;

private:
    std::unique_ptr<Scope> scope_;
};

} // namespace fw
