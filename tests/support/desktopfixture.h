#pragma once
// One X server (Xvfb, 1280x1024) with a window manager and a tray host for every test of a suite.
// Header-only; its users link test_support and GoogleTest.

#include "tests/support/xserver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class DesktopFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!xvfbInstalled()) {
            skipReason_ = QStringLiteral("Xvfb is not installed (scripts/setup.sh installs it)");
            return;
        }
        QString error;
        x_ = XServer::startXvfb(&error, {QStringLiteral("-screen"), QStringLiteral("0"),
                                         QStringLiteral("1280x1024x24")})
                 .release();
        if (x_ != nullptr) {
            sessionHome_ = new QTemporaryDir;
            session_ = DesktopSession::start(x_->display(), sessionHome_->path(), &error).release();
        }
        if (session_ == nullptr) {
            skipReason_ = error;
        }
    }
    static void TearDownTestSuite() {
        delete session_;
        delete sessionHome_;
        delete x_;
        session_ = nullptr;
        sessionHome_ = nullptr;
        x_ = nullptr;
    }

    // nullptr when the server or the session could not be started (skipReason_ says why).
    inline static XServer* x_ = nullptr;
    inline static DesktopSession* session_ = nullptr;
    inline static QTemporaryDir* sessionHome_ = nullptr;
    inline static QString skipReason_;
};

} // namespace testsupport
