#pragma once

#include <QObject>
#include <QStringList>

class MainWindow;

// Choosing, dropping and editing the form image, and showing the two tool windows.
class FormImageCommands : public QObject
{
    Q_OBJECT

public:
    explicit FormImageCommands(MainWindow *window);

    void form_OPENExecute();
    void JvDragDrop1Drop(const QStringList &paths);
    void EDIT_IMAGEExecute();
    void OPEN_CONFIGExecute();

    // Loads the picture, then makes it the form image and runs the layout load. A picture
    // that cannot be loaded is reported and changes nothing.
    void changeImage(const QString &path);

    // The picture dialog's filter list.
    static QString pictureFilter();

private:
    MainWindow *m_window;
};
