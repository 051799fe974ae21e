/*
 * Turns the bytes of a tips file into lines and steps through them by index. loadTips reads the
 * file, tipLines cuts its decoded text, and splitTip divides one line into title and text. The
 * index functions work on plain numbers, so an index stored for a longer list can be passed in.
 */
#include "tips.h"

#include "atomic_file.h"
#include "text_codec.h"

QString missingTipsLine()
{
    return QStringLiteral("Error#Please try again or reinstall this program.");
}

QStringList tipLines(const QByteArray &bytes)
{
    // The cut is made before decoding, so bytes after the NUL have no say in whether the text
    // counts as UTF-8.
    const qsizetype nul = bytes.indexOf('\0');
    const QString text = decodeText(nul < 0 ? bytes : bytes.left(nul));
    QStringList lines;
    // Room for every line at once: a file of a million line breaks is a million tips.
    lines.reserve(text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << (i > start ? text.mid(start, i - start) : QString());
        // Stepping over the LF keeps a CR LF pair from adding an empty tip.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // "a\n\nb" has given "a" and "" by now and gets "b" here; "a\n" leaves start at the end and
    // gets nothing more.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QStringList loadTips(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const FileRead file = readFileWithin(path.left(slash + 1), path.mid(slash + 1), TipsFileLimit);
    if (file.status == FileRead::Refused)
        return {QStringLiteral("Error#") + file.problem + QLatin1Char('.')};
    if (file.status == FileRead::Missing)
        qCWarning(lcFiles).noquote() << path << "is missing";
    QStringList lines = tipLines(file.bytes);
    if (lines.isEmpty())
        lines << missingTipsLine();
    return lines;
}

Tip splitTip(const QString &line)
{
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return {QString(), line};
    return {line.left(hash), line.mid(hash + 1)};
}

int nextTipIndex(int index, int count)
{
    if (count <= 0)
        return 0;
    // Widened to 64 bits so that adding 1 to the largest int cannot overflow.
    const qint64 next = qint64(index) + 1;
    return next > count - 1 || next < 0 ? 0 : int(next);
}

int previousTipIndex(int index, int count)
{
    if (count <= 0)
        return 0;
    // With 31 tips, index 0 gives -1 and so 30; index 40 gives 39, past the end, and so also 30.
    const qint64 previous = qint64(index) - 1;
    return previous < 0 || previous > count - 1 ? count - 1 : int(previous);
}

QString tipHeading(int index, int count, const QString &title)
{
    return QString::number(qint64(index) + 1) + QStringLiteral(" of ") + QString::number(count) +
           QStringLiteral(". ") + title;
}
