#pragma once

#include <QWidget>

class MainWindow;
class QAction;
class QListWidget;

// The act shortcuts window "Raccourcis": the acts once opened from a model file, sorted
// without regard to case. A double-click reopens an act from the model file the act table
// of the settings file records for it, without a dialog.
class HistoryWindow : public QWidget
{
    Q_OBJECT

public:
    // `owner` is the main window; its position is restored here.
    explicit HistoryWindow(QWidget *owner);

    QListWidget *list() const { return m_list; }

    // Replaces the list by the lines of "HISTORIQUE.TXT" of the application folder, when
    // that file exists.
    void loadList();

    // Reopens the selected act; nothing happens without a selection.
    void Acte_OuvreExecute();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    MainWindow *m_window; // null when the owner is no main window
    QListWidget *m_list;
    QAction *m_open;
};
