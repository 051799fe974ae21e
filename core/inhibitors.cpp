/*
 * Picks the locks that hold up a power-off out of a list, and words a single lock as a line for
 * display. Neither function keeps state, and the display texts pass through oneLine() first.
 */
#include "inhibitors.h"

namespace {

constexpr int kMaxFieldLength = 60;

// A program's text on one line: control characters as spaces, runs of spaces as one, and at
// most kMaxFieldLength characters.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    // Comes after the replacement, so the new spaces merge with their neighbours and a text of
    // nothing but control characters ends up empty.
    text = text.simplified();
    // The ellipsis counts towards the limit: 61 characters become at most 59 plus the ellipsis.
    if (text.size() > kMaxFieldLength)
        text = text.left(kMaxFieldLength - 1).trimmed() + QChar(0x2026);
    return text;
}

} // namespace

QList<Inhibitor> shutdownInhibitors(const QList<Inhibitor> &all)
{
    QList<Inhibitor> found;
    for (const Inhibitor &inhibitor : all) {
        const bool holdsUp =
            inhibitor.mode == QLatin1String("block") || inhibitor.mode == QLatin1String("delay");
        // Compares whole entries between colons, so "sleep:shutdown" matches but "shutdowns" would
        // not.
        if (holdsUp && inhibitor.what.split(QLatin1Char(':')).contains(QLatin1String("shutdown")))
            found << inhibitor;
    }
    return found;
}

QString describeInhibitor(const Inhibitor &inhibitor)
{
    QString who = oneLine(inhibitor.who);
    if (who.isEmpty())
        who = QStringLiteral("A program");
    const QString why = oneLine(inhibitor.why);
    const QString how = inhibitor.mode == QLatin1String("block") ? QStringLiteral("blocks")
                                                                 : QStringLiteral("delays");
    if (why.isEmpty())
        return QStringLiteral("%1 (%2)").arg(who, how);
    return QStringLiteral("%1: %2 (%3)").arg(who, why, how);
}
