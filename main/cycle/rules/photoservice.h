#pragma once
// The photo service's picture lists: building a request for a Flickr or 500px category and
// reading the answer. Pure functions; the web service's base address is given.

#include <QString>
#include <QStringList>

namespace skyloom::cycle {

// A query value made safe for a request: "&", "#", "?", "%", blanks, control characters and
// every non-ASCII character (as its UTF-8 bytes) are percent-encoded; everything else, "+" and
// "," included, stays as it is.
QString encodeQueryValue(const QString& value);

// <base>/phpFlickr/getURLs.php?tags=<tags>
QString flickrRequest(const QString& base, const QString& tags);
// <base>/500px/getURLs.php?global=<list>&mode=<mode>&modeOption=<option>, the list's blanks as
// "_" and the option's blanks as "+".
QString fiveHundredRequest(const QString& base, const QString& list, const QString& mode,
                           const QString& option);

enum class AnswerKind {
    Empty,   // no answer (no connection, a time-out, an error)
    NotList, // an answer that does not begin with "http://" (an error page)
    List,    // a list of picture addresses
};
struct ServiceAnswer {
    AnswerKind kind = AnswerKind::Empty;
    // The usable lines of a list: each trimmed of CR and blanks at both ends, kept only when it
    // begins with "http://" (letter case ignored) and holds no "{}".
    QStringList addresses;
};
ServiceAnswer parseServiceAnswer(const QString& text);

// The messages for an answer that is not a list.
inline const QString kFlickrFailure = QStringLiteral("Flickr: Couldn't download, maintenance?");
inline const QString kFiveHundredFailure =
    QStringLiteral("500px: Couldn't download, check firewall");

// The time-out of a list request, in seconds.
inline constexpr int kServiceTimeoutSeconds = 80;
// The largest list answer taken, in bytes: far more than a page of addresses.
inline constexpr qint64 kServiceListMaxBytes = 4 << 20;

} // namespace skyloom::cycle
