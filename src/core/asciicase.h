#pragma once

#include <QString>
#include <QStringView>

// Case rules of the settings and list files: only the letters A to Z have a case.

QString Ascii_Upper(QString text);
QString Ascii_Lower(QString text);
bool Ascii_SameText(QStringView a, QStringView b);
