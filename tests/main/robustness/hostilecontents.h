#pragma once
// Hostile contents for the readers of stored files, a watchdog that ends a hung test, and a
// snapshot of the files below a folder, shared by the robustness tests.

#include <QByteArray>
#include <QDirIterator>
#include <QSet>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace robustness {

struct Hostile {
    const char* name;
    QByteArray bytes;
};

// The bytes of a literal, NULs inside it included.
template <std::size_t N> QByteArray literal(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

inline QByteArray repeated(const QByteArray& piece, int times) {
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Every content a reader must survive. Each holds no line a reader could take for a valid
// setting of the kind the test then checks, unless the test says so.
inline const std::vector<Hostile>& hostileContents() {
    static const std::vector<Hostile> table = {
        {"empty", {}},
        {"oneLineOf1MB", QByteArray(1 << 20, 'x')},
        {"hugeNumberLine", QByteArray(1 << 20, '7') + "\n1\n2\n"},
        {"invalidUtf8AndNul",
         literal("\xff\xfe\xc3\x28\n\0\0\n\xed\xa0\x80{}\x80\n") + literal("a\0b{}1{}\0\n")},
        {"onlySeparators", "{}{}{}\n{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}{}\n|||\n===\n{|}{|}\n"},
        {"tenThousandFields", "a" + repeated("{}1", 10000) + "\n"},
        {"tenThousandLines", repeated("1\n", 10000)},
        {"hostileNumbers", "1e400\n-2147483649\nnan\n-1\n-1e400\n99999999999999999999\n"
                           "&hFFFFFFFFFFFFFFFF\n-0\n1e-400\n"},
        {"hostileDates", "d{}1{}0{}{}{}0{}{}9999-99-99{}0000-00-00{}True\n"
                         "e{}1{}0{}{}{}0{}{}-2147483649{}1e400{}True\n"},
        {"hostileNames", literal("../../escape{}1{}0\n/abs/path{}1{}0\na/../b{}1\n"
                                 "nul\0name{}1\n{{}}{}1\n|pipe|{}1\n..{}1\n.{}1\n")},
        {"crOnlyLineEnds", "1\r2\r\r\n3\r"},
    };
    return table;
}

// Ends the process with a message when a step takes longer than its limit: a hung reader
// fails its test instead of holding the whole run.
class Watchdog {
public:
    explicit Watchdog(const char* what, std::chrono::seconds limit = std::chrono::seconds(120))
        : thread_([this, what, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                  std::fprintf(stderr, "hung: %s\n", what);
                  std::fflush(stderr);
                  _exit(3);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// Every file and folder below root, as paths relative to it.
inline QSet<QString> filesBelow(const QString& root) {
    QSet<QString> found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found.insert(it.next().mid(root.size() + 1));
    }
    return found;
}

} // namespace robustness
