#pragma once

#include "app/partcontext.h"

#include "app/online/httptextfetch.h"

#include <QObject>
#include <QString>

class QUrl;

// The commands that lead out of the sheet: the online version check, the online manual,
// the AMELI pages, the notes file, the models folder, the thanks and the trace of the
// path state.
class OnlineCommands : public QObject
{
    Q_OBJECT

public:
    explicit OnlineCommands(const PartContext &context);

    HttpFetchLimits fetchLimits() const { return m_limits; }
    void setFetchLimits(const HttpFetchLimits &limits) { m_limits = limits; }

    // The user's own notes, in the application folder; the program never reads them.
    static QString notesFile();
    static QString thanksText();

    void Rechercherunenouvelleversion1Click();
    void mnu_AideEnLigneClick();
    void ameliActSearchTriggered();
    void ameliCareSheetTriggered();
    void mnu_NotesClick();
    void ExplorerClick();
    void thanksTriggered();
    void VariablesProgramme1Click();

private:
    // Shows the version in use and the published one; offers the download page.
    void checkVersion(const QString &inUse, const QUrl &downloadPage, const QUrl &versionFile);
    void bind(Command command, void (OnlineCommands::*handler)());

    const PartContext &m_context;
    HttpClient *m_http; // loads the HTTP module at the first version check
    HttpFetchLimits m_limits;
};
