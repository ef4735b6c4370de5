/*
 * Covers both ends of a list request: values are encoded and joined into an address, and the
 * answer's text is sorted into empty, not a list, or a list with its usable lines. No network call
 * is made here.
 */
#include "main/cycle/rules/photoservice.h"

namespace skyloom::cycle {

namespace {

const QString kRemotePrefix = QStringLiteral("http://");

bool beginsRemote(const QString& text) {
    return text.startsWith(kRemotePrefix, Qt::CaseInsensitive);
}

QString percent(uchar byte) {
    // The first percent sign stays as text and "%1" takes two hex digits, zero-padded: byte 0x0A
    // gives "%0A".
    return QStringLiteral("%%1").arg(uint(byte), 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString encodeQueryValue(const QString& value) {
    QString out;
    // Going byte by byte through the UTF-8 form turns one non-ASCII character into several
    // escapes: "é" becomes "%C3%A9".
    for (const char c : value.toUtf8()) {
        const uchar byte = uchar(c);
        const bool structural =
            byte == '&' || byte == '#' || byte == '?' || byte == '%' || byte == ' ';
        if (structural || byte < 0x20 || byte >= 0x7F) {
            out += percent(byte);
        } else {
            out += QLatin1Char(c);
        }
    }
    return out;
}

QString flickrRequest(const QString& base, const QString& tags) {
    return base + QStringLiteral("/phpFlickr/getURLs.php?tags=") + encodeQueryValue(tags);
}

QString fiveHundredRequest(const QString& base, const QString& list, const QString& mode,
                           const QString& option) {
    QString global = list;
    global.replace(QLatin1Char(' '), QLatin1Char('_'));
    QString modeOption = option;
    // Done before encoding, which leaves "+" alone; a blank still there would come out as "%20".
    modeOption.replace(QLatin1Char(' '), QLatin1Char('+'));
    return base + QStringLiteral("/500px/getURLs.php?global=") + encodeQueryValue(global) +
           QStringLiteral("&mode=") + encodeQueryValue(mode) + QStringLiteral("&modeOption=") +
           encodeQueryValue(modeOption);
}

ServiceAnswer parseServiceAnswer(const QString& text) {
    ServiceAnswer answer;
    if (text.isEmpty()) {
        return answer;
    }
    // Tested on the untrimmed text, so an answer with a blank or line break before its first
    // address counts as NotList.
    if (!beginsRemote(text)) {
        answer.kind = AnswerKind::NotList;
        return answer;
    }
    answer.kind = AnswerKind::List;
    for (const QString& piece : text.split(QLatin1Char('\n'))) {
        const QString line = piece.trimmed();
        // Every line can be dropped here, so a List may hold no addresses.
        if (!line.isEmpty() && beginsRemote(line) && !line.contains(QStringLiteral("{}"))) {
            answer.addresses.append(line);
        }
    }
    return answer;
}

} // namespace skyloom::cycle
