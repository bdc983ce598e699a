#pragma once

#include "app/partcontext.h"
#include "document/layouttable.h"

#include <QObject>
#include <QStringList>

class ListReadAhead;
class PicturePreload;

// The layout load and save of the main window: the form image, the place, font and value
// of every field in the image's layout file, and the settings and lists kept with them.
class LayoutStore : public QObject
{
    Q_OBJECT

public:
    explicit LayoutStore(const PartContext &context);

    // The form image the settings name, before any load.
    static QString configuredFormImage();
    // The next load takes its picture from `preload` when it read the same file.
    void setPicturePreload(PicturePreload *preload) { m_preload = preload; }
    // The list files the load reads, and where it finds their lines read ahead.
    static QStringList listFiles();
    void setListReadAhead(ListReadAhead *readAhead) { m_listsAhead = readAhead; }

    // Each step that fails is reported and the load goes on with the next one, so that a
    // bad picture or a damaged value does not leave the rest at design places (to be
    // saved over the user's layout at the next close).
    void load();
    // Throws Error when a file cannot be written.
    void save();
    // How many files the last save replaced.
    int lastSaveFileCount() const { return m_lastSaveFileCount; }

private:
    void loadPaths();
    void loadImage();
    void writeDefaultImage();
    LayoutState layoutState() const;
    void loadEdits();
    void loadPart(int part);
    void loadLists();
    void loadValues();

    const PartContext &m_context;
    PicturePreload *m_preload = nullptr;
    ListReadAhead *m_listsAhead = nullptr;
    int m_lastSaveFileCount = 0;
    bool m_started = false;     // the start's load has run
    QString m_otherFolderImage; // named at the start in another application folder
};
