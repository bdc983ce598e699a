#pragma once

#include "document/pagecontent.h"
#include "document/pagerenderer.h"

#include <QList>

class FormImage;
class QPaintDevice;
class QPainter;
class QWidget;
class Sheet;

// What goes onto the pre-printed form, read from the window: the texts of the sheet fields
// that show, each where the window draws it, and the stamp and "orienté" labels when they
// show. Never frames, date buttons or pop-up lists; the form image only on a proof.
//
// The page is taken from the window once, in client-area coordinates (the scrolled
// content, so scrolling does not matter), as a PageContent, and can then be drawn on any
// number of devices by PageRenderer.
class SheetPage
{
public:
    using PlacedText = ::PlacedText;

    // Reads the sheet as it shows now. `client` is the widget whose top-left corner is the
    // page's origin: the client area's content, which carries the image panel.
    static SheetPage capture(const Sheet &sheet, const QWidget *client);

    // Puts the form image under the texts where the window shows it, scaled as the texts
    // are placed: the proof on plain paper.
    void addFormImage(const FormImage *image, const QWidget *client);
    bool hasFormImage() const { return m_content.hasFormPicture(); }

    const PageContent &content() const { return m_content; }

    void paint(QPainter &painter, const PagePlacement &placement = {}) const
    {
        PageRenderer(m_content).paint(painter, placement);
    }
    QList<PlacedText> placedTexts(const QPaintDevice *device,
                                  const PagePlacement &placement = {}) const
    {
        return PageRenderer(m_content).placedTexts(device, placement);
    }

    int textCount() const { return int(m_content.texts.size()); }

private:
    PageContent m_content;
};
