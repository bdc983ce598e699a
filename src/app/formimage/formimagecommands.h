#pragma once

#include "app/partcontext.h"

#include <QObject>
#include <QStringList>

class LayoutStore;

// Choosing, dropping and editing the form image, and showing the two tool windows.
class FormImageCommands : public QObject
{
    Q_OBJECT

public:
    // A new image runs the layout load of `layout`.
    FormImageCommands(const PartContext &context, LayoutStore *layout);

    void form_OPENExecute();
    void filesDropped(const QStringList &paths);
    void EDIT_IMAGEExecute();
    void OPEN_CONFIGExecute();

    // Loads the picture, then makes it the form image and runs the layout load. A picture
    // that cannot be loaded is reported and changes nothing.
    void changeImage(const QString &path);
    // A picture handed over by the file manager ("Ouvrir avec"): any photo may come this
    // way, so the form changes only once the user has said so.
    void pictureHandedOver(const QString &path);

    // The picture dialog's filter list.
    static QString pictureFilter();
    // What is said of a form image that is no regular file (a pipe, a device, a folder):
    // it is refused before it is opened, as its open could wait for ever.
    static QString notAFileText(const QString &path);

private:
    const PartContext &m_context;
    LayoutStore *m_layout;
};
