#pragma once

#include "app/partcontext.h"

#include <QString>
#include <QStringList>

class ListReadAhead;
class PicturePreload;

// What the layout load does besides the layout file: the window's place, the caption and
// the version file, the paths of the form and its models folder, the form picture (the
// built-in one written out at a first start), the caption of the form and the pick lists.
class LayoutChores
{
public:
    explicit LayoutChores(const PartContext &context);

    // The form image the settings name, before any load.
    static QString configuredFormImage();
    // The list files the load reads.
    static QStringList listFiles();
    // The next picture is taken from `preload` when it read the same file.
    void setPicturePreload(PicturePreload *preload) { m_preload = preload; }
    void setListReadAhead(ListReadAhead *readAhead) { m_listsAhead = readAhead; }

    void restoreWindowPlace();
    void writeCaptionAndVersion();
    // The paths of the form; its models folder made when missing.
    void loadPaths();
    void loadImage();
    // The picture shown, the form's name and act in the caption.
    void showForm();
    void loadLists();

private:
    void writeDefaultImage();

    const PartContext &m_context;
    PicturePreload *m_preload = nullptr;
    ListReadAhead *m_listsAhead = nullptr;
    bool m_started = false;     // the start's load has run
    QString m_otherFolderImage; // named at the start in another application folder
};
