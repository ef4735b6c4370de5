#include "main/cycle/fxsocket/fxsocket.h"

namespace skyloom {

void FXSocket::Event_DownloadComplete(const QString& /*url*/, int /*status*/,
                                      const QString& /*path*/) {}

void FXSocket::Event_Error(const QString& /*message*/) {}

void FXSocket::Event_PageReceived(const QString& /*url*/, int /*status*/,
                                  const QString& /*content*/) {}

} // namespace skyloom
