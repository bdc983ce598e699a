/*
 * Redirects the application folder and current directory to a temporary folder while the object
 * lives.
 */
#include "testhome.h"

#include "core/ini.h"

#include <QDir>
#include <QFile>

TestHome::TestHome()
    : m_previousDir(QDir::currentPath()), m_previousHome(qgetenv("SORELANE_HOME")),
      m_hadHome(qEnvironmentVariableIsSet("SORELANE_HOME"))
{
    qputenv("SORELANE_HOME", QFile::encodeName(m_dir.path()));
    QDir::setCurrent(m_dir.path());
}

TestHome::~TestHome()
{
    // Leaves the folder before m_dir, destroyed after this body, deletes it.
    QDir::setCurrent(m_previousDir);
    // A variable that was unset is removed again, not left empty.
    if (m_hadHome)
        qputenv("SORELANE_HOME", m_previousHome);
    else
        qunsetenv("SORELANE_HOME");
}

QString TestHome::settingsFile() const
{
    return Ini_FileName();
}

void TestHome::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray TestHome::read(const QString &name) const
{
    QFile f(file(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
