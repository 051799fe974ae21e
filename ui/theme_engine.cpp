#include "theme_engine.h"

#include "arrow_icon.h"
#include "core/tick_path.h"
#include "theme_style.h"
#include "themes.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLoggingCategory>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <array>
#include <utility>

// The style sheets are compiled into this library; a static library needs them registered by
// hand. Registering again is harmless.
static void initThemeResources()
{
    Q_INIT_RESOURCE(theme);
}

namespace {

Q_LOGGING_CATEGORY(lcTheme, "chronelle.theme")

consteval std::size_t role(std::string_view name)
{
    return ThemeRoles::index(name);
}

// The sheets are scanned by hand rather than with regular expressions: the theme is applied at
// start, and a regular expression there would page in and compile the whole engine for three
// simple patterns.

// `text` without its /* ... */ comments; an unclosed comment is left as written.
QString withoutComments(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1String("/*"), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1String("*/"), open + 2);
        if (close < 0)
            break;
        out += QStringView(text).mid(from, open - from);
        from = close + 2;
    }
    out += QStringView(text).mid(from);
    return out;
}

bool isWordChar(QChar c)
{
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
}

bool isAsciiLetter(QChar c)
{
    return c.unicode() < 128 && c.isLetter();
}

// The length of the word of `text` from `at` (0 when none starts there).
qsizetype wordLength(QStringView text, qsizetype at, bool (*inWord)(QChar))
{
    qsizetype end = at;
    while (end < text.size() && inWord(text[end]))
        ++end;
    return end - at;
}

// Each "@fade(top, bottom)" of `source` written out as a vertical gradient from @top to @bottom.
QString withFadesExpanded(const QString &source)
{
    const QLatin1String fade("@fade(");
    QString out;
    out.reserve(source.size() + source.size() / 4);
    qsizetype from = 0;
    for (qsizetype at = source.indexOf(fade); at >= 0; at = source.indexOf(fade, at + 1)) {
        const QStringView text(source);
        qsizetype i = at + fade.size();
        const qsizetype topLength = wordLength(text, i, isWordChar);
        const QStringView top = text.mid(i, topLength);
        i += topLength;
        if (topLength == 0 || i >= text.size() || text[i] != QLatin1Char(','))
            continue;
        ++i;
        while (i < text.size() && text[i] == QLatin1Char(' '))
            ++i;
        const qsizetype bottomLength = wordLength(text, i, isWordChar);
        const QStringView bottom = text.mid(i, bottomLength);
        i += bottomLength;
        if (bottomLength == 0 || i >= text.size() || text[i] != QLatin1Char(')'))
            continue;
        out += text.mid(from, at - from);
        out += QLatin1String("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @");
        out += top;
        out += QLatin1String(", stop:1 @");
        out += bottom;
        out += QLatin1Char(')');
        from = i + 1;
    }
    out += QStringView(source).mid(from);
    return out;
}

// The text of a compiled-in style sheet, without its comments.
QString sheetResource(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTheme) << "style sheet" << path << "is missing:" << file.errorString();
        return {};
    }
    return withoutComments(QString::fromUtf8(file.readAll()));
}

// x^2.4 for 0 < x <= 1, as x squared times the fifth root of x squared, the root by Newton's
// method from above. Plain arithmetic: the themes are resolved at start, and the maths library's
// pow would stay paged in for good for a few dozen colours.
double power2point4(double x)
{
    const double square = x * x;
    double root = 1.0;
    for (;;) {
        const double fourth = root * root * root * root;
        const double next = (4.0 * root + square / fourth) / 5.0;
        if (next >= root)
            return square * root;
        root = next;
    }
}

double channelLuminance(double v)
{
    return v <= 0.04045 ? v / 12.92 : power2point4((v + 0.055) / 1.055);
}

double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF()) +
           0.0722 * channelLuminance(rgb.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor mixed(const QColor &a, const QColor &b, double t)
{
    const QColor x = a.toRgb(), y = b.toRgb();
    return QColor::fromRgbF(float(x.redF() + (y.redF() - x.redF()) * t),
                            float(x.greenF() + (y.greenF() - x.greenF()) * t),
                            float(x.blueF() + (y.blueF() - x.blueF()) * t), x.alphaF())
        .toRgb();
}

// Moves `fg` toward black or white, as little as needed, until it reaches `ratio` against every
// colour of `backgrounds`. A strong brightness shift pushes text and its background to the same
// end of the scale (at +100 every colour is white); this keeps the windows readable there.
QColor readable(const QColor &fg, const QList<QColor> &backgrounds, double ratio)
{
    auto worst = [&](const QColor &x) {
        double m = 1e9;
        for (const QColor &bg : backgrounds)
            m = std::min(m, contrast(x, bg));
        return m;
    };
    if (worst(fg) >= ratio)
        return fg;
    double bgLum = 0;
    for (const QColor &bg : backgrounds)
        bgLum += luminance(bg);
    bgLum /= double(backgrounds.size());
    const QColor black(Qt::black), white(Qt::white);
    for (const QColor &target : {bgLum > 0.18 ? black : white, bgLum > 0.18 ? white : black}) {
        if (worst(target) < ratio)
            continue;
        double lo = 0, hi = 1;
        for (int i = 0; i < 20; ++i) {
            const double m = (lo + hi) / 2;
            (worst(mixed(fg, target, m)) >= ratio ? hi : lo) = m;
        }
        return mixed(fg, target, hi);
    }
    return worst(black) > worst(white) ? black : white;
}

// The index of a role name, or -1.
qsizetype roleIndex(QStringView name)
{
    const auto &names = ThemeRoles::names;
    const auto it = std::find_if(names.begin(), names.end(), [name](std::string_view n) {
        return name == QLatin1String(n.data(), qsizetype(n.size()));
    });
    return it == names.end() ? -1 : it - names.begin();
}

using Resolved = std::array<QColor, ThemeRoles::count>;

Resolved resolve(int themeClass, int deltaHue, int deltaBrightness)
{
    const auto &def = ThemeData::themes[size_t(themeClass)].colours;
    Resolved designed, r;
    for (size_t i = 0; i < ThemeRoles::count; ++i) {
        designed[i] = QColor::fromRgba(def[i]);
        r[i] = ThemeEngine::shifted(designed[i], deltaHue, deltaBrightness);
    }
    // A pair never ends up with less contrast than `target`, or than the theme itself gives it
    // where that is less (a deliberately faint outline stays faint). Unshifted, nothing moves.
    auto keep = [&](std::size_t fg, std::initializer_list<std::size_t> bgs, double target) {
        QList<QColor> backgrounds;
        double ratio = target;
        for (const std::size_t bg : bgs) {
            backgrounds << r[bg];
            ratio = std::min(ratio, contrast(designed[fg], designed[bg]));
        }
        r[fg] = readable(r[fg], backgrounds, ratio);
    };
    // Faces, selections and outlines stay apart from what they sit on...
    keep(role("button"), {role("window")}, 1.15);
    keep(role("buttonBottom"), {role("window")}, 1.15);
    keep(role("highlight"), {role("base"), role("window")}, 1.8);
    keep(role("menuHighlight"), {role("menu")}, 1.5);
    keep(role("toolChecked"), {role("panel")}, 1.25);
    keep(role("border"), {role("window")}, 1.5);
    keep(role("borderHover"), {role("window")}, 1.5);
    keep(role("disabledBorder"), {role("window")}, 1.2);
    keep(role("defaultBorder"), {role("window")}, 1.8);
    keep(role("fieldBorder"), {role("base"), role("window")}, 1.5);
    keep(role("groupBorder"), {role("window")}, 1.25);
    keep(role("menuBorder"), {role("menu")}, 1.3);
    keep(role("separator"), {role("menu")}, 1.25);
    keep(role("headerBorder"), {role("headerBottom")}, 1.25);
    keep(role("panelBorder"), {role("window")}, 1.1);
    keep(role("toolTipBorder"), {role("toolTip")}, 1.5);
    // ...and text keeps its contrast to its backgrounds.
    keep(role("windowText"), {role("window")}, 4.5);
    keep(role("text"), {role("base"), role("alternateBase")}, 4.5);
    keep(role("buttonText"),
         {role("button"), role("buttonTop"), role("buttonBottom"), role("buttonHoverTop"),
          role("buttonHoverBottom")},
         4.5);
    keep(role("buttonPressedText"), {role("buttonPressedTop"), role("buttonPressedBottom")}, 4.5);
    keep(role("defaultText"),
         {role("defaultTop"), role("defaultBottom"), role("defaultHoverTop"),
          role("defaultHoverBottom")},
         4.5);
    keep(role("accentText"), {role("accent")}, 4.5);
    keep(role("highlightedText"), {role("highlight")}, 4.5);
    keep(role("menuText"), {role("menu")}, 4.5);
    keep(role("menuBarText"), {role("menuBarTop"), role("menuBarBottom")}, 4.5);
    keep(role("menuHighlightText"), {role("menuHighlight")}, 4.5);
    keep(role("headerText"), {role("headerTop"), role("headerBottom")}, 4.5);
    keep(role("toolTipText"), {role("toolTip")}, 4.5);
    keep(role("groupTitle"), {role("window")}, 4.5);
    keep(role("toolCheckedText"), {role("toolChecked")}, 4.5);
    keep(role("link"), {role("base")}, 4.5);
    keep(role("linkVisited"), {role("base")}, 4.5);
    keep(role("placeholder"), {role("base")}, 3.0);
    // Disabled text stays dim but legible.
    keep(role("disabledText"), {role("window"), role("disabledButton"), role("disabledBase")}, 2.3);
    return r;
}

} // namespace

ThemeEngine::ThemeEngine(QObject *parent) : QObject(parent)
{
    initThemeResources();
    resolveColours();
}

QString ThemeEngine::themeName(int index)
{
    if (index < 0 || index >= ThemeCount)
        return {};
    return QString::fromLatin1(ThemeData::themes[size_t(index)].name);
}

QStringList ThemeEngine::roleNames()
{
    QStringList names;
    for (const std::string_view name : ThemeRoles::names)
        names << QString::fromLatin1(name);
    return names;
}

void ThemeEngine::setThemeClass(int index)
{
    if (index < 0 || index >= ThemeCount || index == m_themeClass)
        return;
    m_themeClass = index;
    resolveColours();
    apply();
    emit changed();
}

void ThemeEngine::setDeltaHue(int delta)
{
    delta = std::clamp(delta, -100, 100);
    if (delta == m_deltaHue)
        return;
    m_deltaHue = delta;
    resolveColours();
    apply();
    emit changed();
}

void ThemeEngine::setDeltaBrightness(int delta)
{
    delta = std::clamp(delta, -100, 100);
    if (delta == m_deltaBrightness)
        return;
    m_deltaBrightness = delta;
    resolveColours();
    apply();
    emit changed();
}

QColor ThemeEngine::shifted(const QColor &c, int deltaHue, int deltaBrightness)
{
    deltaHue = std::clamp(deltaHue, -100, 100);
    deltaBrightness = std::clamp(deltaBrightness, -100, 100);
    if (!c.isValid() || (deltaHue == 0 && deltaBrightness == 0))
        return c;
    const QColor hsl = c.toHsl();
    float hue = hsl.hslHueF(); // negative for a grey: it has no hue to turn
    if (hue >= 0) {
        hue += float(deltaHue) * 1.8f / 360.0f; // within (-0.5, 1.5): its whole part goes
        hue -= float(int(hue));
        if (hue < 0)
            hue += 1.0f;
    }
    float lightness = hsl.lightnessF();
    const float amount = float(deltaBrightness) / 100.0f;
    lightness += amount > 0 ? (1.0f - lightness) * amount : lightness * amount;
    return QColor::fromHslF(hue, hsl.hslSaturationF(), std::clamp(lightness, 0.0f, 1.0f),
                            c.alphaF())
        .toRgb();
}

QColor ThemeEngine::color(const QString &role) const
{
    const qsizetype index = roleIndex(role);
    return index < 0 ? QColor() : m_colours.value(index);
}

QPalette ThemeEngine::palette() const
{
    auto at = [this](std::size_t index) { return m_colours.at(index); };
    QPalette p;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, at(role("window")));
        p.setColor(group, QPalette::WindowText,
                   at(off ? role("disabledText") : role("windowText")));
        p.setColor(group, QPalette::Base, at(off ? role("disabledBase") : role("base")));
        p.setColor(group, QPalette::AlternateBase, at(role("alternateBase")));
        p.setColor(group, QPalette::Text, at(off ? role("disabledText") : role("text")));
        p.setColor(group, QPalette::PlaceholderText,
                   at(off ? role("disabledText") : role("placeholder")));
        p.setColor(group, QPalette::Button, at(off ? role("disabledButton") : role("button")));
        p.setColor(group, QPalette::ButtonText,
                   at(off ? role("disabledText") : role("buttonText")));
        p.setColor(group, QPalette::BrightText, at(role("highlightedText")));
        p.setColor(group, QPalette::Light, at(role("light")));
        p.setColor(group, QPalette::Midlight, at(role("midlight")));
        p.setColor(group, QPalette::Mid, at(role("mid")));
        p.setColor(group, QPalette::Dark, at(role("dark")));
        p.setColor(group, QPalette::Shadow, at(role("shadow")));
        p.setColor(group, QPalette::Highlight,
                   at(off ? role("disabledBorder") : role("highlight")));
        p.setColor(group, QPalette::HighlightedText,
                   at(off ? role("disabledText") : role("highlightedText")));
        p.setColor(group, QPalette::ToolTipBase, at(role("toolTip")));
        p.setColor(group, QPalette::ToolTipText, at(role("toolTipText")));
        p.setColor(group, QPalette::Link, at(role("link")));
        p.setColor(group, QPalette::LinkVisited, at(role("linkVisited")));
    }
    return p;
}

QString ThemeEngine::styleSheet() const
{
    const ThemeData &def = ThemeData::themes[size_t(m_themeClass)];
    QString written = sheetResource(":/ui/theme.qss");
    if (def.extraSheet)
        written += sheetResource(def.extraSheet);
    const std::pair<const char *, int> radii[] = {{"buttonRadius", def.shape.buttonRadius},
                                                  {"fieldRadius", def.shape.fieldRadius},
                                                  {"groupRadius", def.shape.groupRadius},
                                                  {"menuRadius", def.shape.menuRadius}};

    const QString source = withFadesExpanded(written);
    QString sheet;
    sheet.reserve(source.size() + source.size() / 4);
    qsizetype from = 0;
    for (qsizetype at = source.indexOf(QLatin1Char('@')); at >= 0;
         at = source.indexOf(QLatin1Char('@'), at + 1)) {
        const qsizetype length = wordLength(source, at + 1, isAsciiLetter);
        if (length == 0)
            continue;
        sheet += QStringView(source).mid(from, at - from);
        from = at + 1 + length;
        const QString name = source.mid(at + 1, length);
        const qsizetype index = roleIndex(name);
        const auto radius =
            std::find_if(std::begin(radii), std::end(radii),
                         [&name](const auto &r) { return name == QLatin1String(r.first); });
        if (index >= 0) {
            const QColor colour = m_colours.at(index);
            sheet += colour.alpha() == 255 ? colour.name() : colour.name(QColor::HexArgb);
        } else if (radius != std::end(radii)) {
            sheet += QStringLiteral("%1px").arg(radius->second);
        } else if (name.startsWith(QLatin1String("arrow"))) {
            const bool up = name.startsWith(QLatin1String("arrowUp"));
            const bool off = name.endsWith(QLatin1String("Disabled"));
            sheet +=
                QLatin1Char('"') +
                ArrowIcon::name(up, m_colours.at(off ? role("disabledText") : role("buttonText"))) +
                QLatin1Char('"');
        } else {
            sheet += QStringView(source).mid(at, length + 1); // as written: a misspelt name shows
        }
    }
    sheet += QStringView(source).mid(from);
    return sheet;
}

void ThemeEngine::attach(QApplication *app)
{
    if (app == m_app) {
        apply();
        return;
    }
    if (m_app)
        disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (!app)
        return;
    connect(app, &QObject::destroyed, this, [this] { m_app = nullptr; });
    // Whatever style sheet is on reveals the style under it: the program's own on Fusion, put
    // there once. The palette goes on after the style, because setting a style puts back the
    // style's own palette.
    app->setStyleSheet(QString());
    m_style = qobject_cast<ThemeStyle *>(app->style());
    if (!m_style) {
        m_style = new ThemeStyle; // the application owns it from here on
        app->setStyle(m_style);
    }
    apply();
}

void ThemeEngine::attachOnFirstUse(QApplication *app, Exemption exempt)
{
    if (m_waitingApp)
        m_waitingApp->removeEventFilter(this);
    m_waitingApp = app;
    m_exempt = std::move(exempt);
    if (app)
        app->installEventFilter(this);
}

TICK_PATH bool ThemeEngine::eventFilter(QObject *watched, QEvent *event)
{
    // A widget is polished before it is sized and shown: the theme put on now (which polishes
    // every widget again under it) is the one the widget is first laid out and painted with. A
    // menu polished early is sized again as it shows, and takes the theme then.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Polish || type == QEvent::Show) && m_waitingApp &&
        watched->isWidgetType() &&
        !(m_exempt && m_exempt(static_cast<const QWidget *>(watched), type))) {
        QApplication *app = std::exchange(m_waitingApp, nullptr);
        app->removeEventFilter(this);
        attach(app);
    }
    return false; // every event goes on as it was: this filter only watches
}

void ThemeEngine::resolveColours()
{
    const Resolved r = resolve(m_themeClass, m_deltaHue, m_deltaBrightness);
    m_colours = QList<QColor>(r.begin(), r.end());
}

void ThemeEngine::apply()
{
    if (!m_app)
        return;
    if (m_style) {
        auto at = [this](std::size_t index) { return m_colours.at(index); };
        m_style->setMenuLook({at(role("menuText")), at(role("menuHighlight")),
                              at(role("menuHighlightText")), at(role("menuHighlightBorder")),
                              at(role("disabledText")),
                              ThemeData::themes[size_t(m_themeClass)].shape.menuRadius});
    }
    const QPalette p = palette();
    m_app->setPalette(p);
    QToolTip::setPalette(p);
    m_app->setStyleSheet(styleSheet());
}
