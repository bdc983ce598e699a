#pragma once

#include "core/error.h"
#include "practicedb/practicereason.h"

// A failure of the practice database: what could not be done, in French, and the reason the
// driver or the system gave (often English), which is never shown alone: the common ones
// are told in French first.
class PracticeError : public Error
{
public:
    PracticeError(const QString &what, const QString &reason)
        : PracticeError(what, reason, Practice_ShownReason(reason))
    {
    }
    // A failure told already as the user reads it (the Jet reading program's reply).
    static PracticeError told(const QString &what, const QString &shownReason)
    {
        return PracticeError(what, QString(), shownReason);
    }
    const QString &whatFailed() const { return m_what; }
    // As the user reads it.
    const QString &reason() const { return m_reason; }

private:
    PracticeError(const QString &what, const QString &, const QString &shown)
        : Error(shown.isEmpty() ? what : what + QStringLiteral("\nRaison : ") + shown),
          m_what(what), m_reason(shown)
    {
    }

    QString m_what;
    QString m_reason;
};

// The database is held by another program (the practice program writing): the same
// connection may well work a moment later.
class PracticeBusyError : public PracticeError
{
public:
    using PracticeError::PracticeError;
};
