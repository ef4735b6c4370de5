#pragma once
// The main program's HTTP client class: a new FXSocket per request, its synchronous GET
// operations (a page to text, a file to disk) with the time-out the caller gives. Built apart
// from the change cycle so that the effects library's windows link it without the cycle.
// (SLProc's downloads call the framework's HTTP functions directly.)

#include "platform/core/http.h"

namespace skyloom {

class FXSocket : public fw::HTTPSocket {
protected:
    // No part of the system depends on the socket's events: every request's outcome is the
    // value its synchronous operation returns.
    void Event_DownloadComplete(const QString& url, int status, const QString& path) override;
    void Event_Error(const QString& message) override;
    void Event_PageReceived(const QString& url, int status, const QString& content) override;
};

} // namespace skyloom
