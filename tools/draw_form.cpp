// Draws the built-in blank care sheet and the program icon.
//
//   draw_form [form.jpg [icon.png]] [--overlay check.png] [--boxes boxes.txt]
//
// The sheet fields are placed in the coordinates of the image panel (772 x 1110), over which
// the picture (746 x 1096) is stretched, so every box is drawn at the panel place of its field
// scaled to the picture. --overlay also writes the picture with the fields outlined in red
// and sample texts in them, to check by eye that each box lies under its field. --boxes writes
// every closed frame as drawn, the ground truth of the box detector's test
// (tests/data/builtin_form_boxes.txt).

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Size of the finished picture in pixels; px() and py() scale the panel to it, by slightly
// different factors across and down.
constexpr int kImageWidth = 746;
constexpr int kImageHeight = 1096;
constexpr double kPanelWidth = 772.0;
constexpr double kPanelHeight = 1110.0;
// 96 / 0.0254 = 3779.5, rounded up.
constexpr int kDotsPerMeter = 3780; // 96 dots per inch
constexpr int kJpegQuality = 85;

const QColor kInk(0, 118, 106);          // lines, heading bars
const QColor kTint(234, 245, 241);       // section background
const QColor kHeaderTint(204, 231, 223); // table column headings
const QColor kText(Qt::black);

enum class Kind
{
    Text,
    Tick,
    Date
};

enum class Side
{
    None,
    Left,  // right-aligned, ending just before the box
    Above, // bottom-aligned, just over the box
    Right  // for tick boxes at the left margin: just after the square
};

// One row of the form: drawSheet() takes its box and label from it, drawOverlay() its rectangle
// and sample. The trailing members may be left out of a row, and 0 then means "not set".
struct Field
{
    const char *name;
    QRectF rect; // panel coordinates
    Kind kind;
    const char *label;
    Side side;
    // Width of the label's rectangle. label() shrinks the text to it, so it must not reach into a
    // neighbouring box.
    double labelSpan;     // room the label may take, in panel pixels
    const char *sample;   // overlay only: a typical value
    // Read only for tick boxes with a label on the left.
    double labelEnd = 0;  // where a left label must stop, when not just before the box
    // For DDN the grown box would end at 166, past the top of the ASSURE box at 162, so it stops
    // at 162 and the two frames touch without overlapping.
    double boxBottom = 0; // where the box must stop, when the field below overlaps this one
};

// Tick fields are 17 x 26; only their left and top matter here.
const Field kFields[] = {
    {"DATE", {640, 40, 136, 24}, Kind::Date, "Date", Side::Left, 40, "12/03/2024"},
    {"NOM",
     {184, 78, 569, 26},
     Kind::Text,
     "Nom et prénom du malade",
     Side::Left,
     170,
     "TARTAMPION HUGUETTE"},
    {"MATRICULE",
     {184, 110, 321, 26},
     Kind::Text,
     "N° d'immatriculation",
     Side::Left,
     170,
     "2 54 03 75 112 048 27"},
    {"CPAM", {592, 110, 169, 26}, Kind::Text, "Caisse", Side::Left, 76, "CPAM PARIS"},
    {"DDN",
     {184, 141, 145, 24},
     Kind::Date,
     "Date de naissance",
     Side::Left,
     170,
     "04/03/1954",
     0,
     162},
    {"ASSURE",
     {183, 163, 241, 26},
     Kind::Text,
     "Nom et prénom de l'assuré(e)",
     Side::Left,
     169,
     "TARTAMPION JULES"},
    {"ASSURE_MATRICULE",
     {184, 198, 241, 26},
     Kind::Text,
     "N° d'immatriculation de l'assuré(e)",
     Side::Left,
     170,
     "1 52 11 75 108 031"},
    {"ADRESSE", {184, 227, 249, 26}, Kind::Text, "Adresse", Side::Left, 170, "12 RUE DES LILAS"},
    {"VILLE", {462, 229, 225, 25}, Kind::Text, "Ville", Side::Above, 225, "75011 Paris"},
    {"COCHE_MALADIE", {11, 472, 17, 26}, Kind::Tick, "maladie", Side::Right, 70, "X"},
    {"COCHE_ALD_0", {347, 475, 17, 26}, Kind::Tick, "non", Side::Right, 40, "X"},
    {"COCHE_ALD_1", {430, 474, 17, 26}, Kind::Tick, "oui", Side::Right, 40, "X"},
    {"COCHE_ALD_TYPE", {194, 491, 17, 26}, Kind::Tick, "autre ALD", Side::Right, 90, "X"},
    {"COCHE_MATERNITE", {9, 541, 17, 26}, Kind::Tick, "maternité", Side::Right, 80, "X"},
    {"DDG",
     {612, 553, 137, 24},
     Kind::Date,
     "date présumée du début de grossesse",
     Side::Left,
     240,
     "01/02/2024"},
    {"MEDECIN",
     {240, 656, 513, 25},
     Kind::Text,
     "Nom du médecin traitant",
     Side::Left,
     140,
     "Dr Martin Lefèvre"},
    {"COCHE_ACCES", {120, 675, 17, 26}, Kind::Tick, "accès direct", Side::Right, 96, "X"},
    {"DATE_ACTE", {0, 784, 137, 24}, Kind::Date, nullptr, Side::None, 0, "12/03/2024"},
    {"CCAM_1", {144, 783, 121, 26}, Kind::Text, nullptr, Side::None, 0, "YYYY010"},
    {"CCAM_2", {144, 811, 121, 26}, Kind::Text, nullptr, Side::None, 0, "DEQP003"},
    {"ACTE_1", {288, 778, 41, 26}, Kind::Text, nullptr, Side::None, 0, "CS"},
    {"ACTE_2", {288, 812, 41, 26}, Kind::Text, nullptr, Side::None, 0, "MPC"},
    {"ACTE_3", {288, 847, 41, 26}, Kind::Text, nullptr, Side::None, 0, "MCS"},
    {"ACTE_4", {288, 882, 41, 26}, Kind::Text, nullptr, Side::None, 0, "K"},
    {"TARIF_1", {462, 775, 97, 26}, Kind::Text, nullptr, Side::None, 0, "25,00"},
    {"TARIF_2", {462, 815, 97, 26}, Kind::Text, nullptr, Side::None, 0, "2,00"},
    {"TARIF_3", {462, 856, 97, 22}, Kind::Text, nullptr, Side::None, 0, "3,00"},
    {"TARIF_4", {462, 888, 97, 22}, Kind::Text, nullptr, Side::None, 0, "5,00"},
    {"MONTANT_TOTAL", {402, 926, 97, 26}, Kind::Text, "montant total", Side::Left, 90, "35,00"},
    {"COCHE_NP_OBLIGAT",
     {311, 954, 17, 26},
     Kind::Tick,
     "l'assuré(e) n'a pas payé la part obligatoire",
     Side::Left,
     270,
     "X",
     284},
    {"COCHE_NP_COMP",
     {711, 956, 17, 26},
     Kind::Tick,
     "l'assuré(e) n'a pas payé la part complémentaire",
     Side::Left,
     300,
     "X"},
};

// Places the overlay shows but under which no box is drawn: the stamp and the "orienté" label
// sit on printed text.
struct Extra
{
    // drawOverlay() alone reads these rows.
    const char *name;
    QRectF rect;
    const char *sample;
};
const Extra kExtras[] = {
    {"NOTE", {91, 328, 60, 23}, "NOTE"},
    {"oriente", {91, 638, 39, 14}, "orienté"},
};

QString tr8(const char *text)
{
    return QString::fromUtf8(text);
}

// Panel coordinates to picture pixels.
double px(double x)
{
    // A pure scale without an offset, so it serves for widths as well as positions: 184 gives
    // 177.8.
    return x * kImageWidth / kPanelWidth;
}
double py(double y)
{
    return y * kImageHeight / kPanelHeight;
}

// A panel rectangle on whole picture pixels, so that 1-pixel lines stay sharp.
QRect toImage(const QRectF &r)
{
    // Edges are rounded, not sizes, so two rectangles that share a panel edge meet without a gap
    // or an overlap.
    const int left = qRound(px(r.left()));
    const int top = qRound(py(r.top()));
    const int right = qRound(px(r.right()));
    const int bottom = qRound(py(r.bottom()));
    // QRect's corner points are inclusive, hence the -1. Panel columns 182 to 755 scale to 175.9
    // and 729.6, round to 176 and 730, and cover pixels 176 to 729.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QFont font(double pixelSize, bool bold = false, bool narrow = false)
{
    QFont f(narrow ? QStringLiteral("Nimbus Sans Narrow") : QStringLiteral("Nimbus Sans"));
    // Pixel sizes are whole numbers: 10.5 becomes 11 and 9.5 becomes 10.
    f.setPixelSize(qRound(pixelSize));
    f.setBold(bold);
    // Steers the fallback to another sans font where the named family is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

// A closed frame as drawn: its pixels, and the columns of the dividers of a comb box.
struct DrawnBox
{
    // In picture pixels, with inclusive edges, so right() and bottom() are the last column and row
    // of the frame.
    QRect rect;
    // Picture columns from left to right; empty unless dateBox() drew the frame.
    QList<int> dividers;
    const char *kind;
    // Empty until the frame is named after it has been drawn.
    QByteArray name;
};

// Draws the parts of the sheet and keeps a record of each frame. Positions come in panel
// coordinates and are converted here, except for outline(), which takes picture pixels. Every
// frame passes through outline(), which appends it to m_boxes; names and dividers are then added
// to the last entry, so they must be set before the next frame is drawn.
class SheetPainter
{
public:
    explicit SheetPainter(QPainter &p) : m_p(p) {}

    const QList<DrawnBox> &boxes() const { return m_boxes; }
    // Needs at least one frame drawn, as last() is not allowed on an empty list.
    void nameLastBox(const QByteArray &name) { m_boxes.last().name = name; }

    // Leaves no entry in m_boxes, as a plain area is not a frame.
    void fill(const QRectF &panel, const QColor &colour) { m_p.fillRect(toImage(panel), colour); }

    // Thin outline inside the given picture rectangle.
    void outline(const QRect &r, const char *kind, const QColor &colour = kInk,
                 Qt::PenStyle style = Qt::SolidLine)
    {
        // The rectangle is stored as given, before the adjustment below, so the record holds the
        // pixels the line really covers.
        m_boxes.append({r, {}, kind, {}});
        m_p.save();
        // With antialiasing a 1-pixel line could spread over two rows or columns in paler shades.
        m_p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(colour, 1, style);
        m_p.setPen(pen);
        m_p.setBrush(Qt::NoBrush);
        // drawRect with a 1-pixel pen covers one pixel more than the rectangle's width and height,
        // so a 14-pixel square is passed as 13 to fill exactly 14.
        m_p.drawRect(r.adjusted(0, 0, -1, -1));
        m_p.restore();
    }

    void hline(double x1, double x2, double y, const QColor &colour = kInk)
    {
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, false);
        m_p.setPen(QPen(colour, 1));
        // Rounded once for both ends, so the line stays on a single row.
        const int iy = qRound(py(y));
        m_p.drawLine(qRound(px(x1)), iy, qRound(px(x2)), iy);
        m_p.restore();
    }

    void dottedLine(double x1, double x2, double y)
    {
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(kInk, 1, Qt::DotLine);
        m_p.setPen(pen);
        const int iy = qRound(py(y));
        m_p.drawLine(qRound(px(x1)), iy, qRound(px(x2)), iy);
        m_p.restore();
    }

    // The white entry box, a little larger than the field, on the picture.
    static QRect boxRect(const QRectF &field, double bottom = 0)
    {
        // Two panel pixels wider on each side and one higher above and below, so the frame lies
        // around the field and not under its edge.
        QRectF r = field.adjusted(-2, -1, 2, 1);
        // DATE_ACTE starts at 0 and would otherwise begin at -2, outside the picture.
        r.setLeft(qMax(r.left(), 0.0));
        // The DATE field ends at 776, beyond the 772 of the panel; its box is cut at 770.
        r.setRight(qMin(r.right(), kPanelWidth - 2));
        // A given bottom is a panel position, not a height, and replaces the grown one.
        if (bottom > 0)
            r.setBottom(bottom);
        return toImage(r);
    }

    void entryBox(const QRectF &field, double bottom = 0, const char *kind = "entry")
    {
        const QRect ir = boxRect(field, bottom);
        // Filled before the outline, which would otherwise be painted over; the white also hides
        // the section tint.
        m_p.fillRect(ir, Qt::white);
        outline(ir, kind);
    }

    // Entry box with printed day / month / year dividers where the slashes of the date go;
    // the calendar button at the right end of the editor is left blank.
    void dateBox(const QRectF &field, double bottom = 0)
    {
        // Records the frame, so m_boxes.last() below is this date box.
        entryBox(field, bottom, "date");
        const QRect ir = boxRect(field, bottom);
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, false);
        m_p.setPen(QPen(kInk, 1));
        const int tickBottom = ir.bottom() - 1;
        // The dividers take the lower third only and stop one row above the bottom line. For DATE,
        // with rows 39 to 63, the height is 25 and they run from 39 + 16 = 55 to 62.
        const int tickTop = ir.top() + ir.height() * 2 / 3;
        // Panel distances from the field's own left edge, not from the widened box. For DATE, 668
        // and 696 land on picture columns 646 and 673.
        for (double offset : {28.0, 56.0}) {
            const int x = qRound(px(field.left() + offset));
            m_p.drawLine(x, tickTop, x, tickBottom);
            m_boxes.last().dividers.append(x);
        }
        m_p.restore();
    }

    // Small "jour mois année" captions over the three parts of a date box.
    void dateCaptions(const QRectF &field)
    {
        const QFont f = font(8.5, false, true);
        const QColor grey(70, 70, 70);
        // The captions are 12 high and start 13 above the field, so they end where the box, grown
        // by one, begins: 27 to 39 for a field at 40.
        const double top = field.top() - 13;
        text(QRectF(field.left(), top, 28, 12), QStringLiteral("jour"), Qt::AlignCenter, f, grey);
        text(QRectF(field.left() + 28, top, 28, 12), QStringLiteral("mois"), Qt::AlignCenter, f,
             grey);
        // Only 48 wide, so that the word is centred over the year and not over the blank end of
        // the box as well.
        text(QRectF(field.left() + 56, top, 48, 12), tr8("année"), Qt::AlignCenter, f, grey);
    }

    // Square tick box centred where the field shows its "X".
    void tickBox(const QRectF &field)
    {
        // The offset of 8 is about half of the 17-pixel field. For COCHE_MALADIE the centre falls
        // at 18.4, 478.9 and the square starts at 11, 472.
        const double cx = px(field.left() + 8);
        const double cy = py(field.top() + field.height() / 2);
        // The square measures 14 picture pixels whatever the scale, as only its centre is
        // converted.
        const QRect r(qRound(cx - 7), qRound(cy - 7), 14, 14);
        m_p.fillRect(r, Qt::white);
        outline(r, "tick");
    }

    // The same square as in tickBox(), for printed boxes that have no entry in kFields. A change
    // to the offset or the size must be made in both.
    static QRect tickSquare(const QRectF &field)
    {
        const double cx = px(field.left() + 8);
        const double cy = py(field.top() + field.height() / 2);
        return QRect(qRound(cx - 7), qRound(cy - 7), 14, 14);
    }

    void text(const QRectF &panel, const QString &s, int flags, const QFont &f,
              const QColor &colour = kText)
    {
        m_p.save();
        m_p.setFont(f);
        m_p.setPen(colour);
        // Left unrounded, unlike frames: text needs no whole-pixel edges.
        const QRectF r(px(panel.left()), py(panel.top()), px(panel.width()), py(panel.height()));
        m_p.drawText(r, flags, s);
        m_p.restore();
    }

    // Label that shrinks to its room instead of running under a neighbour.
    void label(const QRectF &panel, const QString &s, int flags, double pixelSize = 10.5)
    {
        // Tries the normal face first, then the narrow one at the same size, then goes down a
        // pixel at a time.
        QFont f = font(pixelSize);
        const double room = px(panel.width());
        // The text is measured on one line, even when the flags allow it to wrap.
        if (QFontMetricsF(f).horizontalAdvance(s) > room)
            f = font(pixelSize, false, true);
        // Stops at 7 pixels even if the text is still too wide. From the default 10.5, rounded to
        // 11, that is four steps at most.
        while (QFontMetricsF(f).horizontalAdvance(s) > room && f.pixelSize() > 7)
            f.setPixelSize(f.pixelSize() - 1);
        text(panel, s, flags, f);
    }

    // The bar is filled directly and not through outline(), so headings of this kind do not appear
    // among the recorded frames.
    void heading(const QRectF &panel, const QString &s, const QString &note = QString())
    {
        const QRect r = toImage(panel);
        m_p.fillRect(r, kInk);
        m_p.save();
        m_p.setPen(Qt::white);
        QFont f = font(11, true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        m_p.setFont(f);
        const QRect inner = r.adjusted(7, 0, -7, 0);
        m_p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, s);
        if (!note.isEmpty()) {
            // Measured with the spaced bold font of the title, before the painter changes to the
            // note's font, so the note starts 10 pixels after the real end of the title.
            const double used = QFontMetricsF(f).horizontalAdvance(s);
            m_p.setFont(font(9.5, false, true));
            m_p.drawText(inner.adjusted(qRound(used) + 10, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, note);
        }
        m_p.restore();
    }

    void columnHeading(const QRectF &panel, const QString &s)
    {
        const QRect r = toImage(panel);
        m_p.fillRect(r, kHeaderTint);
        outline(r, "heading");
        // The name is the first word without its comma: "majorations, frais" gives "majorations".
        // Both "code CCAM" and "code acte" give "code", so names cannot serve as unique keys.
        m_boxes.last().name =
            s.section(QLatin1Char(' '), 0, 0).section(QLatin1Char(','), 0, 0).toUtf8();
        m_p.save();
        m_p.setPen(kText);
        m_p.setFont(font(10, true, true));
        m_p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap, s);
        m_p.restore();
    }

    // The frame is recorded unnamed, with the kind "dashed"; the callers name it straight
    // afterwards.
    void dashedZone(const QRectF &panel)
    {
        const QRect r = toImage(panel);
        m_p.fillRect(r, QColor(250, 253, 252));
        outline(r, "dashed", kInk, Qt::DashLine);
    }

    // For shapes the class has no method for. The painter is shared, so a caller that changes its
    // state must save and restore it.
    QPainter &painter() { return m_p; }

private:
    QPainter &m_p;
    QList<DrawnBox> m_boxes;
};

void drawFieldLabel(SheetPainter &s, const Field &f)
{
    // Table fields have neither a side nor a label; the columns are headed by drawActs() instead.
    // The test also keeps a null label from tr8().
    if (f.side == Side::None || !f.label)
        return;
    const QString text = tr8(f.label);
    const QRectF r = f.rect;
    switch (f.side) {
    case Side::Left:
        // A tick square is narrower than its field and sits inside it, so its labels are placed
        // from the square.
        if (f.kind == Kind::Tick) {
            // End the label just before the square, not before the whole field.
            const double squareLeft = r.left() + 8 - 7 * kPanelWidth / kImageWidth;
            // Half the square, 7 picture pixels, is 7.24 panel pixels. For COCHE_NP_COMP the
            // square starts at 711.8 and the label ends at 706.8; COCHE_NP_OBLIGAT sets its own
            // end, 284, and its label runs from 14.
            const double end = f.labelEnd > 0 ? f.labelEnd : squareLeft - 5;
            s.label(QRectF(end - f.labelSpan, r.top(), f.labelSpan, r.height()), text,
                    Qt::AlignRight | Qt::AlignVCenter);
        } else {
            // Ends 5 pixels before the field: for NOM, at 184 with 170 of room, the label takes 9
            // to 179.
            s.label(QRectF(r.left() - 5 - f.labelSpan, r.top(), f.labelSpan, r.height()), text,
                    Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap);
        }
        break;
    case Side::Above:
        // For VILLE, at 229, this is 214 to 227, one pixel above the box, which starts at 228.
        s.label(QRectF(r.left(), r.top() - 15, f.labelSpan, 13), text,
                Qt::AlignLeft | Qt::AlignBottom);
        break;
    case Side::Right:
        // Counted from the right edge of the whole field, not of the square: the label of
        // COCHE_MALADIE starts at 11 + 17 + 3 = 31.
        s.label(QRectF(r.left() + r.width() + 3, r.top(), f.labelSpan, r.height()), text,
                Qt::AlignLeft | Qt::AlignVCenter);
        break;
    // Never reached, because of the return at the top.
    case Side::None:
        break;
    }
}

// Draws the head of the sheet. Only the captions of the date are set here; its box comes later,
// with the other fields.
void drawTitle(SheetPainter &s)
{
    // Band across the head of the sheet.
    s.fill(QRectF(0, 0, kPanelWidth, 5), kInk);
    s.text(QRectF(12, 9, 330, 30), QStringLiteral("FEUILLE DE SOINS"),
           Qt::AlignLeft | Qt::AlignVCenter, font(25, true));

    // "MÉDECIN" on a tag beside the title.
    QPainter &p = s.painter();
    const QRect tag = toImage(QRectF(300, 13, 96, 22));
    // Antialiasing is wanted for the round corners only, so the state is restored before anything
    // else is drawn.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(tag, 3, 3);
    p.setPen(Qt::white);
    QFont f = font(14, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    p.setFont(f);
    p.drawText(tag, Qt::AlignCenter, tr8("MÉDECIN"));
    p.restore();

    s.text(QRectF(12, 40, 570, 13),
           tr8("Réf. SOR-FS 1  ·  à remplir par le médecin  ·  volet à adresser à l'organisme "
               "d'assurance maladie"),
           Qt::AlignLeft | Qt::AlignVCenter, font(9.5, false, true), QColor(40, 40, 40));

    s.text(QRectF(600, 8, 165, 14), QStringLiteral("ASSURANCE MALADIE"),
           Qt::AlignRight | Qt::AlignVCenter, font(10.5, true), kInk);
    // The same rectangle as the DATE row of kFields; if one moves, the other must follow.
    s.dateCaptions(QRectF(640, 40, 136, 24));
}

void drawIdentity(SheetPainter &s)
{
    s.heading(QRectF(2, 58, 588, 16), tr8("PERSONNE RECEVANT LES SOINS"), tr8("(le malade)"));
    // The tint comes before the heading below, which lies inside it and would be covered.
    s.fill(QRectF(2, 74, kPanelWidth - 4, 186), kTint);
    // Starts at 350, clear of the birth date box that ends at 331, and its foot at 159 stays above
    // the ASSURE box at 162.
    s.heading(QRectF(350, 142, 418, 17), tr8("ASSURÉ(E)"),
              tr8("à remplir si le malade n'est pas l'assuré(e)"));
    s.hline(2, kPanelWidth - 2, 260);
}

// Everything framed here is printed matter outside kFields, so each frame is named by hand, right
// after it is drawn.
void drawRemarks(SheetPainter &s)
{
    s.heading(QRectF(2, 272, kPanelWidth - 4, 16), tr8("RENSEIGNEMENTS COMPLÉMENTAIRES"));
    s.fill(QRectF(2, 288, kPanelWidth - 4, 146), kTint);

    // Free zone for remarks and the stamp.
    s.dashedZone(QRectF(14, 298, 360, 124));
    s.nameLastBox("mentions");
    s.text(QRectF(22, 302, 340, 13), tr8("Cadre réservé aux mentions particulières"),
           Qt::AlignLeft | Qt::AlignVCenter, font(10, true, true), kInk);

    // Accident caused by a third party: printed boxes only, nothing fills them by default.
    const double x = 396;
    s.text(QRectF(x, 300, 370, 14), tr8("Soins en rapport avec un accident causé par un tiers"),
           Qt::AlignLeft | Qt::AlignVCenter, font(10.5, true, true));
    QPainter &p = s.painter();
    for (int i = 0; i < 2; ++i) {
        // The fields start at 402 and 472, which leaves room for each word after its square.
        const double bx = x + 6 + i * 70;
        const QRect sq = SheetPainter::tickSquare(QRectF(bx, 318, 17, 26));
        p.fillRect(sq, Qt::white);
        // Filled and outlined here with the kind "tick", so the record looks the same as for a box
        // made by tickBox().
        s.outline(sq, "tick");
        s.nameLastBox(i == 0 ? "accident_oui" : "accident_non");
        s.label(QRectF(bx + 19, 318, 40, 26),
                i == 0 ? QStringLiteral("oui") : QStringLiteral("non"),
                Qt::AlignLeft | Qt::AlignVCenter);
    }
    s.label(QRectF(x, 352, 120, 24), tr8("date de l'accident"), Qt::AlignLeft | Qt::AlignVCenter);
    // Has the usual date dividers, although no field of the program lies over it.
    s.dateBox(QRectF(x + 124, 352, 137, 24));
    s.nameLastBox("accident_date");
    s.label(QRectF(x, 388, 360, 13), tr8("Nom et adresse du tiers responsable, s'il est connu"),
            Qt::AlignLeft | Qt::AlignVCenter, 9.5);
    s.dottedLine(x, 764, 416);
    s.hline(2, kPanelWidth - 2, 434);
}

void drawConditions(SheetPainter &s)
{
    s.heading(QRectF(2, 446, kPanelWidth - 4, 16), tr8("CONDITIONS DE PRISE EN CHARGE"));
    s.fill(QRectF(2, 462, kPanelWidth - 4, 134), kTint);
    // Ends at 340, just before the field of the "non" tick box at 347.
    s.label(QRectF(86, 476, 254, 16),
            tr8("soins en rapport avec une affection de longue durée (ALD) :"),
            Qt::AlignLeft | Qt::AlignVCenter, 10.5);
    s.label(QRectF(476, 474, 290, 26), tr8("(exonération du ticket modérateur)"),
            Qt::AlignLeft | Qt::AlignVCenter, 9.5);
    s.hline(8, kPanelWidth - 8, 530);
    s.label(QRectF(98, 541, 300, 26), tr8("soins en rapport avec la grossesse ou l'accouchement"),
            Qt::AlignLeft | Qt::AlignVCenter, 10);
    // Must match the DDG row of kFields, whose box is drawn later.
    s.dateCaptions(QRectF(612, 553, 137, 24));
    s.hline(2, kPanelWidth - 2, 596);

    s.heading(QRectF(2, 608, kPanelWidth - 4, 16), tr8("PARCOURS DE SOINS"),
              tr8("accès direct ou malade envoyé par son médecin traitant"));
    s.fill(QRectF(2, 624, kPanelWidth - 4, 86), kTint);
    // The program lays the word "orienté" over "envoyé", so that word starts at x 91.
    s.text(QRectF(91, 638, 300, 14), tr8("envoyé par le médecin traitant"),
           Qt::AlignLeft | Qt::AlignVCenter, font(10.5, true));
    s.hline(2, kPanelWidth - 2, 710);
}

// Prints the headings and the ruled lines of the table. The boxes in its rows come from kFields,
// so the columns here have to follow the positions given there.
void drawActs(SheetPainter &s)
{
    s.heading(QRectF(2, 720, kPanelWidth - 4, 16), tr8("ACTES EFFECTUÉS"));
    s.fill(QRectF(2, 736, kPanelWidth - 4, 180), kTint);
    s.columnHeading(QRectF(2, 744, 136, 26), QStringLiteral("date"));
    // Same left edge and width as the CCAM fields.
    s.columnHeading(QRectF(144, 744, 121, 26), QStringLiteral("code CCAM"));
    s.columnHeading(QRectF(276, 744, 64, 26), QStringLiteral("code acte"));
    s.columnHeading(QRectF(346, 744, 108, 26), tr8("majorations, frais"));
    // 460 to 561, exactly the width of the amount boxes once they are grown by 2 on each side.
    s.columnHeading(QRectF(460, 744, 101, 26), tr8("montant (€)"));

    // The extra column has printed lines only.
    for (double y : {800.0, 835.0, 870.0, 905.0})
        s.dottedLine(350, 450, y);

    // Right of the table: the fund's own box.
    s.dashedZone(QRectF(578, 744, 186, 164));
    s.nameLastBox("organisme");
    // The line break is written into the text, since the flags do not ask for wrapping.
    s.text(QRectF(584, 748, 176, 28), tr8("Cadre réservé à l'organisme\nd'assurance maladie"),
           Qt::AlignLeft | Qt::AlignTop, font(9.5, false, true), kInk);
    s.hline(2, kPanelWidth - 2, 916);
}

void drawPayment(SheetPainter &s)
{
    s.fill(QRectF(2, 916, kPanelWidth - 4, 72), kTint);
    // Stops at 282, before the label of the total, which runs from 307 to 397.
    s.heading(QRectF(2, 928, 280, 16), QStringLiteral("PAIEMENT"));
    // Just after the box of the total, which ends at 501.
    s.text(QRectF(504, 926, 20, 26), tr8("€"), Qt::AlignLeft | Qt::AlignVCenter, font(12, true));
    s.hline(2, kPanelWidth - 2, 988);
}

void drawDoctor(SheetPainter &s)
{
    const QRectF ident(8, 1000, 470, 88);
    const QRectF sign(490, 1000, 274, 88);
    s.fill(ident, Qt::white);
    // outline() takes picture pixels, so the panel rectangle is converted here; fill() converts
    // its own, by the same rounding, so the two coincide.
    s.outline(toImage(ident), "frame");
    s.nameLastBox("identification");
    s.fill(sign, Qt::white);
    s.outline(toImage(sign), "frame");
    s.nameLastBox("signature");
    s.text(QRectF(14, 1003, 450, 13), tr8("identification du médecin"),
           Qt::AlignLeft | Qt::AlignVCenter, font(10.5, true), kInk);
    s.text(QRectF(14, 1017, 450, 12), tr8("nom, adresse, n° d'identification (cachet)"),
           Qt::AlignLeft | Qt::AlignVCenter, font(9.5), QColor(60, 60, 60));
    s.text(QRectF(496, 1003, 260, 13), tr8("signature du médecin"),
           Qt::AlignLeft | Qt::AlignVCenter, font(10.5, true), kInk);
    s.text(QRectF(8, 1093, 756, 12),
           tr8("Sorelane  ·  imprimé de saisie  ·  les renseignements portés sur cette feuille "
               "sont destinés à l'organisme d'assurance maladie"),
           Qt::AlignLeft | Qt::AlignVCenter, font(8.5, false, true), QColor(80, 80, 80));
    s.fill(QRectF(0, kPanelHeight - 3, kPanelWidth, 3), kInk);
}

// Draws the whole form. The printed sections come first and the fields after them, so that the
// white boxes lie over the tinted backgrounds. The same order holds in `boxes`: printed frames,
// then the fields as listed in kFields.
QImage drawSheet(QList<DrawnBox> *boxes = nullptr)
{
    QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    // A new QImage holds undefined pixels, so it must be filled before drawing.
    image.fill(Qt::white);

    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    SheetPainter s(p);
    drawTitle(s);
    drawIdentity(s);
    drawRemarks(s);
    drawConditions(s);
    drawActs(s);
    drawPayment(s);
    drawDoctor(s);

    for (const Field &f : kFields) {
        switch (f.kind) {
        case Kind::Text:
            s.entryBox(f.rect, f.boxBottom);
            break;
        case Kind::Date:
            s.dateBox(f.rect, f.boxBottom);
            break;
        case Kind::Tick:
            s.tickBox(f.rect);
            break;
        }
        // Names the frame that the switch has just recorded; another frame drawn in between would
        // take the name instead.
        s.nameLastBox(f.name);
        drawFieldLabel(s, f);
    }
    // Copied out, as the recorder ends with this function.
    if (boxes)
        *boxes = s.boxes();
    return image;
}

// The picture stretched to the panel, as the program shows it, with every field outlined
// and a typical value in it: texts in a bold 12-point sans font, the "X" of tick fields at the
// left of their 17-pixel field.
QImage drawOverlay(const QImage &sheet)
{
    QImage panel(int(kPanelWidth), int(kPanelHeight), QImage::Format_RGB32);
    panel.fill(Qt::white);
    QPainter p(&panel);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // From here the panel is drawn at its own size, so field rectangles are used as they stand,
    // without px() or py(). An empty `sheet` draws nothing and leaves the panel white.
    p.drawImage(QRectF(0, 0, kPanelWidth, kPanelHeight), sheet);

    QFont sample(QStringLiteral("DejaVu Sans"));
    sample.setPixelSize(16);
    sample.setBold(true);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(11);
    small.setBold(true);
    // Shared by fields and extras. The outline is moved in by half a pixel so that its 1-pixel
    // line stays within the rectangle.
    auto outlineField = [&p](const QRectF &r, const QColor &colour, const QFont &f,
                             const QString &text, int flags) {
        p.setPen(QPen(colour, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        p.setPen(QColor(20, 40, 200));
        p.setFont(f);
        p.drawText(r.adjusted(3, 0, -2, 0), flags, text);
    };
    for (const Field &f : kFields)
        outlineField(f.rect, Qt::red, sample, tr8(f.sample), Qt::AlignLeft | Qt::AlignVCenter);
    // Orange sets these apart from the fields, as no printed box is expected under them.
    for (const Extra &e : kExtras)
        outlineField(e.rect, QColor(255, 140, 0), small, tr8(e.sample), Qt::AlignCenter);
    return panel;
}

QImage drawIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    // Transparent first, so the area around the sheet and beyond its cut corner stays clear.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, true);
    // All that follows is drawn on a 64 x 64 grid; pen widths are scaled with it.
    p.scale(size / 64.0, size / 64.0);

    // Sheet with a folded corner.
    QPainterPath sheet;
    sheet.moveTo(12, 4);
    sheet.lineTo(42, 4);
    sheet.lineTo(54, 16);
    sheet.lineTo(54, 60);
    sheet.lineTo(12, 60);
    sheet.closeSubpath();
    p.setPen(QPen(kInk.darker(130), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // Left open on purpose of shape: the fill closes it by itself, while the pen draws only the
    // two inner edges, the slanted one being part of the sheet's outline.
    QPainterPath fold;
    fold.moveTo(42, 4);
    fold.lineTo(42, 16);
    fold.lineTo(54, 16);
    p.setBrush(kTint);
    p.drawPath(fold);

    // Heading bar and printed lines.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(17, 10, 20, 5));
    p.setBrush(kHeaderTint.darker(112));
    for (double y : {21.0, 27.0, 33.0})
        p.drawRoundedRect(QRectF(17, y, 31, 3), 1.5, 1.5);

    // Tick box with its tick.
    p.setPen(QPen(kInk, 2.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(17, 40, 15, 15), 2, 2);
    // Drawn last, as it runs past the box, whose right edge is at 32, up to 38, 36.
    QPainterPath tick;
    tick.moveTo(19, 46);
    tick.lineTo(25, 53);
    tick.lineTo(38, 36);
    p.setPen(QPen(QColor(214, 64, 52), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return icon;
}

// Writes the frames in the order they were drawn. The DATE box gives "617 39 743 63 | 646 673 |
// date DATE"; a frame without dividers keeps both bars, as in "11 472 24 485 | | tick
// COCHE_MALADIE".
bool writeBoxes(const QList<DrawnBox> &boxes, const QString &path)
{
    // Writes to a temporary file that replaces the target only at commit(), so a failure leaves an
    // earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream(stderr) << "cannot write " << path << ": " << file.errorString() << '\n';
        return false;
    }
    QTextStream out(&file);
    out << "# The closed frames of resources/feuille_de_soin_medecin.jpg as tools/draw_form draws\n"
           "# them (draw_form --boxes). One frame a line: left top right bottom, the first and\n"
           "# last pixel rows and columns of its lines, then after \"|\" the columns of the\n"
           "# dividers of a comb box, then its kind and name.\n";
    for (const DrawnBox &box : boxes) {
        const QRect &r = box.rect;
        out << r.left() << ' ' << r.top() << ' ' << r.right() << ' ' << r.bottom() << " |";
        for (int x : box.dividers)
            out << ' ' << x;
        out << " | " << box.kind;
        if (!box.name.isEmpty())
            out << ' ' << box.name;
        out << '\n';
    }
    if (!file.commit()) {
        QTextStream(stderr) << "cannot write " << path << ": " << file.errorString() << '\n';
        return false;
    }
    return true;
}

// The format is passed by the caller and not taken from the file name; a negative quality keeps
// the writer's default. A failure is reported on stderr and returned, so main() can go on with the
// other outputs.
bool save(const QImage &image, const QString &path, const QByteArray &format, int quality = -1)
{
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (format == "jpeg")
        writer.setOptimizedWrite(true);
    if (!writer.write(image)) {
        QTextStream(stderr) << "cannot write " << path << ": " << writer.errorString() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Text needs the font database, which needs a platform; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen in this constructor, so the variable has to be set before it.
    QGuiApplication app(argc, argv);

    // Found from the path of this source as it was compiled, not from the place of the executable.
    const QString resources = QDir::cleanPath(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                                              QStringLiteral("/../resources"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the built-in care sheet and the icon."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("form"), QStringLiteral("JPEG form picture"));
    parser.addPositionalArgument(QStringLiteral("icon"), QStringLiteral("PNG icon"));
    const QCommandLineOption overlayOption(
        QStringLiteral("overlay"), QStringLiteral("Also write the fields drawn over the picture."),
        QStringLiteral("png"));
    parser.addOption(overlayOption);
    const QCommandLineOption boxesOption(QStringLiteral("boxes"),
                                         QStringLiteral("Also write the frames drawn, one a line."),
                                         QStringLiteral("txt"));
    parser.addOption(boxesOption);
    // Ends the program itself on --help or an unknown option, before anything is written.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    const QString formPath =
        args.size() > 0 ? args.at(0) : resources + QStringLiteral("/feuille_de_soin_medecin.jpg");
    // With only the form given, the icon still goes to the resources folder.
    const QString iconPath =
        args.size() > 1 ? args.at(1) : resources + QStringLiteral("/sorelane.png");

    QList<DrawnBox> boxes;
    const QImage sheet = drawSheet(&boxes);
    bool ok = save(sheet, formPath, "jpeg", kJpegQuality);
    // The call stands before "&& ok", here and below, so that an earlier failure does not keep the
    // later outputs from being written.
    if (parser.isSet(boxesOption))
        ok = writeBoxes(boxes, parser.value(boxesOption)) && ok;
    ok = save(drawIcon(64), iconPath, "png") && ok;
    // Checked on the picture as read back, JPEG artefacts and all.
    if (parser.isSet(overlayOption))
        ok = save(drawOverlay(QImage(formPath)), parser.value(overlayOption), "png") && ok;
    // Non-zero as soon as one output failed, even if the others were written.
    return ok ? 0 : 1;
}
