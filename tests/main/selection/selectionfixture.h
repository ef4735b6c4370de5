#pragma once
// A data folder of its own for each test, with small pictures drawn here, and the state a
// choice works on.

#include "main/selection/pictureselection.h"
#include "main/selection/rules/randomsource.h"
#include "platform/core/bytetext.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace selectiontest {

class DataFolder {
public:
    DataFolder() {
        EXPECT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("Skyloom/categories"));
        QDir(dir_.path()).mkpath(QStringLiteral("Skyloom/process"));
        QDir(dir_.path()).mkpath(QStringLiteral("pictures"));
    }
    QString root() const { return dir_.path() + QStringLiteral("/Skyloom"); }
    QString path(const QString& relative) const { return root() + QLatin1Char('/') + relative; }

    void write(const QString& relative, const QStringList& lines) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines) {
            file.write(fw::bytesFromText(line) + '\n');
        }
    }
    QStringList read(const QString& relative) const {
        QFile file(path(relative));
        if (!file.open(QIODevice::ReadOnly)) {
            return {QStringLiteral("<missing>")};
        }
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (lines.last().isEmpty()) {
            lines.removeLast();
        }
        return lines;
    }
    bool exists(const QString& relative) const { return QFile::exists(path(relative)); }

    // A PNG picture of that size outside the data folder; returns its path.
    QString picture(const QString& name, int width, int height) const {
        const QString file = dir_.path() + QStringLiteral("/pictures/") + name;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }
    // A file that is no picture.
    QString junk(const QString& name) const {
        const QString file = dir_.path() + QStringLiteral("/pictures/") + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("not a picture at all");
        return file;
    }
    // A path in the pictures folder where no file is.
    QString absent(const QString& name) const {
        return dir_.path() + QStringLiteral("/pictures/") + name;
    }

    // categories.lst with one enabled category per name serving every monitor, and each
    // category's list of pictures (one entry line each, as the category store writes them).
    void categories(const std::vector<std::pair<QString, QStringList>>& lists) const {
        QStringList records;
        for (const auto& [name, pictures] : lists) {
            records.append(name + QStringLiteral("{}1{}0{}{}{}0{}{}{}{}{}"));
            QStringList entries;
            for (const QString& picture : pictures) {
                entries.append(picture + QStringLiteral("{}{}{}{}{}{}{}{}{}{}{}{}{}{}"));
            }
            write(QStringLiteral("categories/cat_") + name + QStringLiteral(".lst"), entries);
        }
        write(QStringLiteral("categories/categories.lst"), records);
    }

private:
    QTemporaryDir dir_;
};

// Counts the draws by the bound asked for (the pool's size at each random draw).
class CountingRandom : public skyloom::selection::RandomSource {
public:
    explicit CountingRandom(std::uint32_t seed) : inner_(seed) {}
    int below(int bound) override {
        ++calls_[bound];
        return inner_.below(bound);
    }
    int calls(int bound) const {
        const auto it = calls_.find(bound);
        return it == calls_.end() ? 0 : it->second;
    }

private:
    skyloom::selection::SeededRandom inner_;
    std::map<int, int> calls_;
};

// The shared state of a choice, with everything it reports recorded.
struct ChoiceState {
    skyloom::selection::MonitorTexts papers{};
    skyloom::selection::MonitorTexts categories{};
    skyloom::selection::MonitorTexts history{};
    skyloom::selection::MonitorTexts aspects{};
    QStringList categoryList;
    int remoteWallpaper = 0;
    QStringList debug;
    QStringList messages;
    QStringList notices;
    QStringList downloads;
    int statusCleared = 0;
    // What a download gives: the path of a local file, or "" for a failed download.
    QString downloadResult;

    skyloom::selection::SelectionContext context(const DataFolder& data, int monitors) {
        return {
            .dataFolder = data.root(),
            .monitorCount = monitors,
            .papers = papers,
            .categories = categories,
            .history = history,
            .aspects = aspects,
            .categoryList = categoryList,
            .remoteWallpaper = remoteWallpaper,
            .download =
                [this](const QString& address) {
                    downloads.append(address);
                    return downloadResult;
                },
            .debugLine = [this](const QString& t) { debug.append(t); },
            .messageLine = [this](const QString& t) { messages.append(t); },
            .notice = [this](const QString& t) { notices.append(t); },
            .clearStatus = [this] { ++statusCleared; },
        };
    }
};

} // namespace selectiontest
