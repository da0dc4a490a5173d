/*
 * Builds the shown text from the read text word by word. Whitespace is copied as is, and a word of
 * at most 30 characters goes in whole. A longer word gets a zero-width space after each slash or
 * backslash and after every 30 characters without one. Each break's position is recorded so
 * readBetween can drop it again.
 */
#include "ui/WrappedText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace jvane {

namespace {

constexpr int LongestUnbroken = 30;
constexpr QChar BreakHere(0x200B);

} // namespace

WrappedText::WrappedText(const QString &text) : read_(text)
{
    // Lines ended with CR LF or a lone CR are laid out as those ended with LF.
    read_.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    shown_.reserve(read_.size());
    qsizetype wordStart = 0;
    // i runs one past the end so the last word is flushed too; two whitespace characters in a row
    // give an empty word, which appends nothing.
    for (qsizetype i = 0; i <= read_.size(); ++i) {
        if (i < read_.size() && !read_.at(i).isSpace())
            continue;
        appendBreakable(QStringView(read_).sliced(wordStart, i - wordStart));
        if (i < read_.size())
            shown_ += read_.at(i);
        wordStart = i + 1;
    }
}

void WrappedText::appendBreakable(QStringView word)
{
    if (word.size() <= LongestUnbroken) {
        shown_ += word;
        return;
    }
    // By whole characters: a break never parts a surrogate pair or a letter from its accent.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word.data(), word.size());
    qsizetype from = 0;
    int unbroken = 0;
    // toNextBoundary returns -1 past the last boundary, which ends the loop. A 70-character word
    // without separators gets breaks after its 30th and 60th characters, and none after its 70th,
    // since to then equals the word's size.
    for (qsizetype to = characters.toNextBoundary(); to > from; to = characters.toNextBoundary()) {
        const QStringView character = word.sliced(from, to - from);
        shown_ += character;
        ++unbroken;
        const bool separator = character == u"/" || character == u"\\";
        if (to < word.size() && (separator || unbroken >= LongestUnbroken)) {
            breaks_.append(shown_.size());
            shown_ += BreakHere;
            unbroken = 0;
        }
        from = to;
    }
}

QString WrappedText::readBetween(qsizetype from, qsizetype length) const
{
    from = std::clamp<qsizetype>(from, 0, shown_.size());
    const qsizetype to = std::clamp<qsizetype>(from + length, from, shown_.size());
    QString read;
    read.reserve(to - from);
    // Breaks are ascending, so after lower_bound the iterator only needs stepping as i reaches
    // each one.
    auto nextBreak = std::lower_bound(breaks_.cbegin(), breaks_.cend(), from);
    for (qsizetype i = from; i < to; ++i) {
        if (nextBreak != breaks_.cend() && *nextBreak == i) {
            ++nextBreak;
            continue;
        }
        read += shown_.at(i);
    }
    return read;
}

} // namespace jvane
