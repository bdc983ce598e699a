// Every picture the user gives the program is read here, under one bound on its size.
#pragma once

#include <QImage>
#include <QString>

class QImageReader;

// The picture of `reader`; a null one and the reason, in French when it is the picture's
// size, when it cannot be read.
QImage ReadPicture(QImageReader &reader, QString *error);
