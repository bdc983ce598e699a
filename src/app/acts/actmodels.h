#pragma once

#include "app/partcontext.h"

#include <QObject>
#include <QString>

class EntryList;

// Act models: the act codes, tariffs, total, ticks and stamp of one kind of visit, kept in
// an INI file of the form's models folder. The save writes the sheet's act values into a
// model file; the load fills the sheet from one, makes it the current act and records it
// among the shortcuts, which the shortcuts window shows.
class ActModels : public QObject
{
    Q_OBJECT

public:
    explicit ActModels(const PartContext &context);

    void SAVE_MODELEExecute();
    void OPEN_ModeleExecute();

    // Gives the sheet the model file's act values, in the file's order, each absent or
    // unreadable value taking its default. A missing file reads as all defaults.
    void readModel(const QString &path);

    // What the load dialog offers next: the file of the last completed load of this run.
    QString lastLoadedPath() const { return m_lastPath; }

    // The acts once opened from a model file, by their names.
    EntryList *shortcuts() const { return m_shortcuts; }

private:
    void ensureModelsFolder();
    void writeModel(const QString &path);

    const PartContext &m_context;
    EntryList *m_shortcuts;
    QString m_lastPath;
};
