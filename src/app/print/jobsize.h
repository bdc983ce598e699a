#pragma once

#include <QString>
#include <functional>

class QPainter;
class QPrinter;

// Under a limit on the size of files ("ulimit -f"), the file Qt writes for a job (the spool
// file of a queue, or the PDF file) stops growing at the limit, and Qt sends it cut without a
// word: it does not look at its writes. So under such a limit the job is first made into a
// file of our own, by the same engine with the printer's settings, which holds the same
// bytes; when that one reaches the limit, Error(failure + the reason) is thrown and nothing
// is sent.
// Without a limit nothing is made twice.
void PrintJob_CheckFits(QPrinter &printer, const std::function<void(QPainter &)> &paint,
                        const QString &failure);
