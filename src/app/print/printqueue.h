#pragma once

#include <QString>

// What the print system says of a job. Qt hands a job to a CUPS queue without looking at
// the answer, so a queue that refuses jobs would lose the sheet without a word: the queue
// is asked before, and after about the job it took, by its number. On Windows the spooler
// is asked for the printer's state before, and its refusal of the job is caught after.
// Without either (another system, or the CUPS library missing) nothing is known and nothing
// is reported.
class PrintQueueCheck
{
public:
    // Watches the job about to be sent to `printer`.
    explicit PrintQueueCheck(const QString &printer);
    ~PrintQueueCheck();
    PrintQueueCheck(const PrintQueueCheck &) = delete;
    PrintQueueCheck &operator=(const PrintQueueCheck &) = delete;

    // Why `printer` will not take a job, in French; empty when it will, or is unknown.
    static QString refusal(const QString &printer);

    // After the job was sent: empty when it reached the queue, else why not.
    QString failure() const;

    // The number CUPS gave the job sent since, 0 when it took none, -1 when nothing is known.
    int sentJob() const;

    // The CUPS library to load at the next question, "libcups.so.2" unless a test names
    // one that is missing.
    static void setCupsLibrary(const QString &fileName);

private:
    QString m_printer;
    bool m_watching = false; // the job handed over, or the spooler's refusal, is being caught
};
