#pragma once

#include <QString>

enum class PracticeFileKind
{
    SQLite,
    Jet, // Jet or its successor ACE: the practice program's own engine
    Other,
};

// What a database file is, from its first bytes. Throws Error when it cannot be read.
PracticeFileKind PracticeFile_Kind(const QString &path);
