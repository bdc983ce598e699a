#pragma once

#include "app/partcontext.h"

#include <QWidget>

class ActModels;
class EntryList;
class QAction;
class QListWidget;

// The act shortcuts window "Raccourcis": the acts once opened from a model file, sorted
// without regard to case. A double-click reopens an act from the model file the act table
// of the settings file records for it, without a dialog.
class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    // A tool window of the main window; an act is reopened through `models`. Its position
    // is restored here.
    HistoryWindow(const PartContext &context, ActModels *models);

    // The view of the shortcuts, which are the act models' own.
    QListWidget *list() const { return m_list; }
    const EntryList *shortcuts() const;

    // Replaces the shortcuts by the lines of "HISTORIQUE.TXT" of the application folder,
    // when that file exists; the save writes them there (throws Error).
    void loadList();
    void saveList() const;

    // Reopens the selected act; nothing happens without a selection.
    void Acte_OuvreExecute();

    // The main window has closed: the program ends, and Qt closes the windows still open
    // without their handlers saving anything (their settings are the layout save's).
    void programEnds();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    const PartContext &m_context;
    ActModels *m_models;
    QListWidget *m_list;
    QAction *m_open;
    bool m_programEnding = false;
};
