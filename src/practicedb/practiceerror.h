#pragma once

#include "core/error.h"

// A failure of the practice database: what could not be done, in French, and the reason the
// driver or the system gave (often English), which is never shown alone.
class PracticeError : public Error
{
public:
    PracticeError(const QString &what, const QString &reason)
        : Error(reason.isEmpty() ? what : what + QStringLiteral("\nRaison : ") + reason),
          m_what(what), m_reason(reason)
    {
    }
    const QString &whatFailed() const { return m_what; }
    const QString &reason() const { return m_reason; }

private:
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
