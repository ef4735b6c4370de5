#include "platform/core/handlerfailure.h"

#include "platform/core/exceptions.h"

#include <QTextStream>

#include <utility>

namespace fw {

namespace {

FailureTeller& teller() {
    static FailureTeller installed;
    return installed;
}

} // namespace

QString handlerFailureText(const std::exception& failure) {
    const auto* framework = dynamic_cast<const RuntimeException*>(&failure);
    const QString text =
        framework != nullptr ? framework->Message() : QString::fromUtf8(failure.what());
    return QStringLiteral("Skyloom could not finish this: ") + text;
}

void tellHandlerFailure(const std::exception& failure) {
    if (teller()) {
        teller()(failure);
    } else {
        QTextStream(stderr) << handlerFailureText(failure) << "\n";
    }
}

bool runTellingFailures(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        tellHandlerFailure(failure);
        return false;
    }
}

FailureTeller setFailureTeller(FailureTeller replacement) {
    return std::exchange(teller(), std::move(replacement));
}

} // namespace fw
