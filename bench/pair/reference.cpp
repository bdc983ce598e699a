// The floor the program is measured against: a bare Qt program doing the same visible
// work. Without options, a window with a menu bar and the form picture in a scroll area;
// with --pdf <file>, an A4 PDF page with the texts a restored sheet prints.

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QScrollArea>

namespace {

// Window pixels, as the sheet places its texts.
struct PageText
{
    const char *text;
    int x, y;
    const char *family;
    int points;
};

// What the restored sheet of a fresh folder prints: the name, the two dates, three ticks
// and the stamp, in the sheet's fonts.
const PageText kTexts[] = {
    {"TARTAMPION HUGUETTE", 60, 248, "MS Sans Serif", 12},
    {"21/12/2026", 560, 160, "Verdana", 12},
    {"21/12/2026", 60, 780, "Verdana", 12},
    {"X", 30, 560, "MS Sans Serif", 12},
    {"X", 330, 560, "MS Sans Serif", 12},
    {"X", 160, 600, "MS Sans Serif", 12},
};

int pdf(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(1200);
    QPainter painter(&writer);
    painter.scale(1200.0 / 96, 1200.0 / 96);
    for (const PageText &t : kTexts) {
        QFont font(QString::fromLatin1(t.family));
        font.setPointSize(t.points);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(t.x, t.y, QString::fromUtf8(t.text));
    }
    // The stamp.
    QFont stamp(QStringLiteral("Verdana"));
    stamp.setPointSize(14);
    stamp.setBold(true);
    painter.setFont(stamp);
    painter.drawText(600, 1000, QStringLiteral("NOTE"));
    return painter.end() ? 0 : 1;
}

int window(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    const char *const menus[] = {"&Fichier", "&Edition", "&Formulaire", "&Options", "&Aide"};
    for (const char *title : menus) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (int i = 1; i <= 6; ++i)
            menu->addAction(QStringLiteral("Commande %1").arg(i));
    }
    auto *area = new QScrollArea(&window);
    auto *picture = new QLabel(area);
    if (argc > 1)
        picture->setPixmap(QPixmap::fromImage(QImage(QString::fromLocal8Bit(argv[1]))));
    picture->setScaledContents(true);
    picture->resize(772, 1110);
    area->setWidget(picture);
    window.setCentralWidget(area);
    window.resize(820, 990);
    window.move(559, 0);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--pdf") == 0)
        return pdf(argc, argv);
    return window(argc, argv);
}
