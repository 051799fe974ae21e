// The floor for the clock window's benchmark: the least a Qt program pays to keep a window of a
// given size on screen and redraw all of it at a given rate. A frameless, always-on-top window
// like the clock's, a precise timer, and one picture drawn over the whole window per tick.
//   floor WIDTH HEIGHT INTERVAL_MS [LEFT TOP]
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class FloorWindow : public QWidget
{
public:
    FloorWindow(QSize size, int intervalMs)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowDoesNotAcceptFocus)
    {
        setFixedSize(size);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_ShowWithoutActivating);
        for (QPixmap &picture : m_pictures) {
            picture = QPixmap(size);
            picture.fill(QColor::fromHsv(int(&picture - m_pictures) * 120, 160, 200));
        }
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_frame;
            update();
        });
        m_timer.start(intervalMs);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_pictures[m_frame % 2]);
    }

private:
    QPixmap m_pictures[2];
    QTimer m_timer;
    int m_frame = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    FloorWindow window(QSize(std::atoi(argv[1]), std::atoi(argv[2])), std::atoi(argv[3]));
    if (argc >= 6)
        window.move(std::atoi(argv[4]), std::atoi(argv[5]));
    window.show();
    return app.exec();
}
