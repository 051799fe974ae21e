/*
 * Decides from a name's shape alone whether it is a task file, a temporary file, a swap folder or
 * a set-aside folder, without looking at the disk. The public checks are built from the digit and
 * suffix tests, and both task file checks first strip the same prefix.
 */
#include "file_names.h"

#include <QString>

#include <algorithm>

namespace FileNames {

namespace {

// Unlike QChar::isDigit(), this refuses the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The part of `name` after "Bin" or "Str"; nothing when it starts with neither.
std::optional<QStringView> afterTaskPrefix(QStringView name)
{
    if (name.startsWith(QLatin1String("Bin")) || name.startsWith(QLatin1String("Str")))
        return name.mid(3);
    return std::nullopt;
}

} // namespace

bool isRandomSuffix(QStringView text)
{
    return text.size() == 6 && std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit);
}

bool isDigits(QStringView text, qsizetype most)
{
    return !text.isEmpty() && text.size() <= most &&
           std::all_of(text.begin(), text.end(), isAsciiDigit);
}

int taskPairNumber(QStringView name)
{
    const std::optional<QStringView> number = afterTaskPrefix(name);
    // Nine digits fit an int, so toInt() cannot overflow. "Bin0" gives 0, but "Bin" and "Bin07"
    // give -1.
    if (!number || !isDigits(*number, 9) || (number->size() > 1 && number->front() == u'0'))
        return -1;
    return number->toInt();
}

bool isTaskFileTemporary(QStringView name)
{
    const std::optional<QStringView> rest = afterTaskPrefix(name);
    const qsizetype dot = rest ? rest->indexOf(QLatin1Char('.')) : -1;
    // In "Bin12.a1B2c3" the rest has 9 characters and its dot at 2, leaving 9 - 2 - 1 = 6 for the
    // suffix.
    return dot > 0 && rest->size() - dot - 1 == 6 && isDigits(rest->left(dot), rest->size()) &&
           isRandomSuffix(rest->mid(dot + 1));
}

bool isStateFileTemporary(QStringView name)
{
    for (const QLatin1String prefix :
         {QLatin1String("Config.cfg."), QLatin1String("Params1.cfg."),
          QLatin1String("Snoozed.cfg."), QLatin1String(".chronelle-probe-")})
        if (name.startsWith(prefix))
            return isRandomSuffix(name.mid(prefix.size()));
    return false;
}

std::optional<QStringView> swapFolderBase(QStringView name)
{
    // "<base>.new-XXXXXX" or "<base>.old-XXXXXX" with a base of at least one character.
    constexpr qsizetype Tail = 11; // ".new-" and six characters
    // The length check comes first because last() and sliced() need that many characters; it also
    // keeps the base from being empty.
    if (name.size() <= Tail || !isRandomSuffix(name.last(6)))
        return std::nullopt;
    const QStringView kind = name.sliced(name.size() - Tail, 5);
    if (kind != QLatin1String(".new-") && kind != QLatin1String(".old-"))
        return std::nullopt;
    // The result is a view into `name`, valid only while those characters live.
    return name.first(name.size() - Tail);
}

bool isSetAsideStamp(QStringView name)
{
    // yyyy-MM-dd-HHmmss: the digits' runs and the dashes between them.
    const auto stampAt = [name] {
        // The size test guards the fixed slices after it. Only the shape is checked, so a month of
        // 99 passes.
        return name.size() >= 17 && isDigits(name.sliced(0, 4), 4) && name[4] == u'-' &&
               isDigits(name.sliced(5, 2), 2) && name[7] == u'-' &&
               isDigits(name.sliced(8, 2), 2) && name[10] == u'-' &&
               isDigits(name.sliced(11, 6), 6);
    };
    if (!stampAt())
        return false;
    const QStringView rest = name.sliced(17);
    // A lone dash is refused, because isDigits() wants at least one digit.
    return rest.isEmpty() || (rest.front() == u'-' && isDigits(rest.sliced(1), rest.size()));
}

} // namespace FileNames
