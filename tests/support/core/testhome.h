#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh application folder for one test case: SORELANE_HOME points at it and it is the
// current directory (where the version file goes) until the case ends.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // The program settings file of this test program.
    QString settingsFile() const;

    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    QByteArray m_previousHome;
    bool m_hadHome;
};
