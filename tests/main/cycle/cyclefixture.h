#pragma once
// A data folder of its own for each test, pictures drawn here, a stand-in processor program
// that only notes that it was started, and a photo service on loopback.

#include "platform/core/bytetext.h"
#include "tests/support/httpserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace cycletest {

class DataFolder {
public:
    DataFolder() {
        EXPECT_TRUE(dir_.isValid());
        for (const char* sub :
             {"Skyloom/categories", "Skyloom/process", "Skyloom/effects", "pictures", "bin"}) {
            QDir(dir_.path()).mkpath(QString::fromUtf8(sub));
        }
    }
    QString documents() const { return dir_.path(); }
    QString root() const { return dir_.path() + QStringLiteral("/Skyloom"); }
    QString path(const QString& relative) const { return root() + QLatin1Char('/') + relative; }
    QString outside(const QString& relative) const {
        return dir_.path() + QLatin1Char('/') + relative;
    }

    void write(const QString& relative, const QStringList& lines) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines) {
            file.write(fw::bytesFromText(line) + '\n'); // carried bytes as they are
        }
    }
    QByteArray bytes(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool exists(const QString& relative) const { return QFile::exists(path(relative)); }

    // A PNG picture outside the data folder; returns its path.
    QString picture(const QString& relative, int width = 64, int height = 48) const {
        const QString file = QDir::cleanPath(outside(QStringLiteral("pictures/") + relative));
        QDir().mkpath(QFileInfo(file).path());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }

    // An effects profile with the given lines (1-based) set.
    void profile(int monitor, const QHash<int, QString>& lines) const {
        QStringList all(126, QString());
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            all[it.key() - 1] = it.value();
        }
        write(QStringLiteral("effects/Monitor ") + QString::number(monitor) +
                  QStringLiteral(".cfg"),
              all);
    }

    // categories.lst with one enabled category per name serving every monitor, and its list.
    void categories(const std::vector<std::pair<QString, QStringList>>& lists) const {
        QStringList records;
        for (const auto& [name, pictures] : lists) {
            records.append(name + QStringLiteral("{}1{}0{}{}{}0{}{}{}{}{}0{}{}0{}{}{}{}"));
            QStringList entries;
            for (const QString& picture : pictures) {
                entries.append(picture + QStringLiteral("{}{}{}{}{}{}{}{}{}{}{}{}{}{}"));
            }
            write(QStringLiteral("categories/cat_") + name + QStringLiteral(".lst"), entries);
        }
        write(QStringLiteral("categories/categories.lst"), records);
    }

    // A stand-in for SLProc in bin/ that appends a line to bin/started when it runs.
    QString processorFolder() const {
        const QString program = outside(QStringLiteral("bin/SLProc"));
        QFile file(program);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho started >> \"$(dirname \"$0\")/started\"\n");
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        return outside(QStringLiteral("bin"));
    }
    // How many times the stand-in has run (waits a little for the detached process).
    int processorRuns(int expected) const {
        const QString marker = outside(QStringLiteral("bin/started"));
        QDeadlineTimer deadline(10000);
        int runs = 0;
        do {
            QFile file(marker);
            runs = file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
            if (runs >= expected) {
                break;
            }
            QThread::msleep(20);
        } while (!deadline.hasExpired());
        return runs;
    }

private:
    QTemporaryDir dir_;
};

// Runs the event loop (and with it the cooperative threads) until done() or 20 s.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// As pumpUntil, checking after every single pass of the event loop, so a thread can be caught
// between two of its slices.
inline bool stepUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents();
    }
    return true;
}

// Canned answers by path on loopback; other paths get 404.
class TinyServer : public testsupport::HttpServer {
public:
    TinyServer() { answerOthers(response(404, "none")); }
};

} // namespace cycletest
