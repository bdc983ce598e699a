#pragma once

#include "app/layoutchores.h"
#include "app/partcontext.h"
#include "document/layouttable.h"

#include <QObject>
#include <QStringList>

// The layout load and save of the main window: the place, font and value of every field in
// the image's layout file and the settings and lists kept with them, read into the sheet's
// document and written from it through the layout table; the rest of the load is its chores.
class LayoutStore : public QObject
{
    Q_OBJECT

public:
    explicit LayoutStore(const PartContext &context);

    // The form image the settings name, before any load.
    static QString configuredFormImage() { return LayoutChores::configuredFormImage(); }
    // The next load takes its picture from `preload` when it read the same file.
    void setPicturePreload(PicturePreload *preload) { m_chores.setPicturePreload(preload); }
    // The list files the load reads, and where it finds their lines read ahead.
    static QStringList listFiles() { return LayoutChores::listFiles(); }
    void setListReadAhead(ListReadAhead *readAhead) { m_chores.setListReadAhead(readAhead); }

    // Each step that fails is reported and the load goes on with the next one, so that a
    // bad picture or a damaged value does not leave the rest at design places (to be
    // saved over the user's layout at the next close).
    void load();
    // Throws Error when a file cannot be written.
    void save();
    // How many files the last save replaced.
    int lastSaveFileCount() const { return m_lastSaveFileCount; }

private:
    LayoutState layoutState() const;
    void loadEdits();
    void loadPart(int part);
    void loadValues();

    const PartContext &m_context;
    LayoutChores m_chores;
    int m_lastSaveFileCount = 0;
};
