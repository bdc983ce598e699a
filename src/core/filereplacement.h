#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

// A file replaced at once or not at all. Everything written through this device reaches
// the disk (written, then synced) before the old file is replaced, so that a full disk or
// a failing one keeps the old file whole; the reason of a failure is kept, in French.
// Its folder must exist. Anything that writes to a QIODevice can write here (the settings
// and list files, a picture, a PDF).
class FileReplacement : public QIODevice
{
public:
    explicit FileReplacement(const QString &path);
    ~FileReplacement() override; // without commit(), the old file stays

    bool open();   // false: see errorText()
    bool commit(); // replaces the file; false: see errorText(), the old file is untouched

    // "Impossible d'écrire dans <native path> : <reason>", once something failed.
    QString errorText() const { return m_errorText; }

    bool isSequential() const override { return true; }

    // How many replacements have failed in this process.
    static int failures();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool open(OpenMode mode) override;
    void fail(const QString &reason);

    QSaveFile m_file;
    QString m_errorText;
};
