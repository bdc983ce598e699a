#pragma once

#include <QString>
#include <memory>

// Settings files in the Windows private-profile format, read and written one value at a
// time. An empty file name means the program settings file. Reads never fail; a failed
// write throws Error("Impossible d'écrire dans <path>"). A default is given back without
// its trailing blanks, as Windows does; a value found is given as it stands.

QString Ini_FileName();

QString Ini_ReadString(const QString &section, const QString &key, const QString &def,
                       const QString &file = QString());
void Ini_WriteString(const QString &section, const QString &key, const QString &value,
                     const QString &file = QString());
int Ini_ReadInteger(const QString &section, const QString &key, int def,
                    const QString &file = QString());
void Ini_WriteInteger(const QString &section, const QString &key, int value,
                      const QString &file = QString());
bool Ini_ReadBool(const QString &section, const QString &key, bool def,
                  const QString &file = QString());
void Ini_WriteBool(const QString &section, const QString &key, bool value,
                   const QString &file = QString());

// While an IniBatch lives, writes are gathered in memory (reads see them) and commit()
// writes each touched file once, with the bytes the value-by-value writes would have
// produced. A batch destroyed without commit() discards what it gathered. Batches nest:
// an inner commit() hands its files to the enclosing batch.
class IniBatch
{
public:
    IniBatch();
    ~IniBatch();
    IniBatch(const IniBatch &) = delete;
    IniBatch &operator=(const IniBatch &) = delete;

    // Writes every file it can, then throws the Error of the first that could not be written.
    void commit();
    int filesWritten() const;

    struct Private; // the gathered files, known to ini.cpp only

private:
    std::unique_ptr<Private> d;
};
