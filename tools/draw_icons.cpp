// Draws the program's own command icons into resources/icons/, at 16, 24 and 32 pixels:
// the style's standard icons come from the desktop's icon theme, whose search costs every
// start dearly on a machine without a full theme.
//
//   draw_icons [folder]      (default: resources/icons)

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <functional>

namespace {

// Turns a table of named drawing functions into PNG files, one for each name and size. main makes
// the target folder, then for each entry calls render, which sets up a clear image and a scaled
// painter and hands that painter to the drawing function. The drawing functions share the colours
// below and the pen helper, and know nothing of the final size. The first failure to make the
// folder or save a file ends the run with exit code 1, leaving files already written in place.
const QColor kInk(0x1e, 0x26, 0x30);
const QColor kSlate(0x5d, 0x6b, 0x7a);
const QColor kPaper(0xf4, 0xf6, 0xf8);
const QColor kBlue(0x2a, 0x5d, 0x9c);
const QColor kGreen(0x2e, 0x8b, 0x57);
const QColor kFolder(0xe8, 0xb8, 0x4a);
const QColor kRed(0xc0, 0x39, 0x2b);

// Each icon is drawn on a 16 x 16 grid, scaled to the size made.
using Drawing = std::function<void(QPainter &)>;

// The width is in grid units, as the painter's scale applies to it too: 1.2 becomes 1.8 pixels at
// size 24. Outlines sit on half units so that a pen of width 1 fills whole grid cells: centred on
// 1.5, it covers 1 to 2.
QPen pen(const QColor &colour, qreal width = 1.0)
{
    QPen p(colour, width);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// Presentation settings: a panel with two sliders.
void presentation(QPainter &p)
{
    p.setPen(pen(kInk));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
    p.setPen(pen(kSlate, 1.2));
    p.drawLine(QPointF(4, 6), QPointF(12, 6));
    p.drawLine(QPointF(4, 10), QPointF(12, 10));
    // The knobs come after the tracks so that their fill hides the line beneath.
    p.setPen(pen(kInk));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(6, 6), 1.6, 1.6);
    p.drawEllipse(QPointF(10, 10), 1.6, 1.6);
}

// Print: a printer with its sheet.
void print(QPainter &p)
{
    p.setPen(pen(kInk));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    // Order gives the depth: the body, from y 5.5, covers the foot of the upper sheet, which ends
    // at 6.5, and the lower sheet is then drawn over the body.
    p.setBrush(kSlate);
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.2, 1.2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setPen(pen(kSlate, 0.8));
    p.drawLine(QPointF(6, 11.5), QPointF(10, 11.5));
    p.drawLine(QPointF(6, 13), QPointF(9, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(12.5, 7.5), 0.8, 0.8);
}

// Save: a floppy disk.
void save(QPainter &p)
{
    QPainterPath body;
    body.moveTo(1.5, 1.5);
    body.lineTo(12, 1.5);
    body.lineTo(14.5, 4);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    p.setPen(pen(kInk));
    p.setBrush(kBlue);
    p.drawPath(body);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 6, 4.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(8, 2.5, 1.5, 2.5));
}

// Open: a folder.
void open(QPainter &p)
{
    p.setPen(pen(kInk));
    // A factor of 115 darkens the back by dividing its brightness by 1.15, which sets it apart
    // from the front flap drawn over it.
    p.setBrush(kFolder.darker(115));
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(7, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kFolder);
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(3.5, 7.5);
    front.lineTo(15, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

// Help: a question mark in a disc.
void help(QPainter &p)
{
    p.setPen(pen(kInk));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(pen(Qt::white, 1.8));
    // drawPath also fills an open path with the current brush, so the disc's blue is switched off
    // to leave a bare stroke.
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(5.8, 6.2);
    mark.cubicTo(5.8, 3.6, 10.4, 3.6, 10.4, 6.2);
    // The stem ends at y 9.6 and its round cap reaches 10.5; the dot starts at 10.9, which keeps a
    // narrow gap.
    mark.cubicTo(10.4, 7.8, 8, 7.8, 8, 9.6);
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 12), 1.1, 1.1);
}

// Close: a cross in a disc.
void close(QPainter &p)
{
    p.setPen(pen(kInk));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(pen(Qt::white, 1.8));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
}

QImage render(const Drawing &drawing, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dividing by 16.0 keeps the fraction: size 24 gives 1.5, where whole-number division would
    // give 1.
    painter.scale(size / 16.0, size / 16.0);
    drawing(painter);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/icons");
    // mkpath creates missing parent folders as well, and succeeds if the folder already exists.
    if (!QDir().mkpath(folder))
        return 1;
    const struct
    {
        const char *name;
        Drawing drawing;
    } icons[] = {{"presentation", presentation},
                 {"print", print},
                 {"save", save},
                 {"open", open},
                 {"help", help},
                 {"close", close}};
    QTextStream out(stdout);
    for (const auto &icon : icons) {
        for (int size : {16, 24, 32}) {
            // The name and size fill the two places in turn, so "save" at 24 becomes save-24.png
            // inside the folder.
            const QString file = QDir(folder).filePath(
                QStringLiteral("%1-%2.png").arg(QLatin1String(icon.name)).arg(size));
            if (!render(icon.drawing, size).save(file, "PNG"))
                return 1;
            out << file << "\n";
        }
    }
    return 0;
}
