// A process that claims a folder as the program does, for the claim's tests: as a first start
// that then answers, stops or stays silent, or as a later start that reports how its claim ended.
//   claimholder <program> <folder> answer|stopped|silent
//   claimholder <program> <folder> start [silentWaitMs]
// A holder prints its socket name on a line once it holds the folder; a later start ends with
// the claim's number (fw::InstanceChannel::Claim) as its exit status.
#include "platform/system/instancechannel.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        return 100;
    }
    fw::InstanceChannel channel(arguments.at(1), fw::Path::fromCarried(arguments.at(2)));
    const QString mode = arguments.at(3);
    if (mode == QLatin1String("start")) {
        if (arguments.size() > 4) {
            channel.silentWaitMs = arguments.at(4).toInt();
        }
        return int(channel.claim());
    }
    if (channel.claim() != fw::InstanceChannel::Claim::Instance) {
        return 101;
    }
    std::printf("%s\n", channel.socketName().toLatin1().constData());
    std::fflush(stdout);
    if (mode == QLatin1String("stopped")) {
        ::raise(SIGSTOP);
    } else if (mode == QLatin1String("silent")) {
        for (;;) {
            ::pause(); // connections are taken by the kernel and never answered
        }
    }
    return QCoreApplication::exec();
}
