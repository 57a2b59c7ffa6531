// A local FTP server for one test: the folder it serves, started on 127.0.0.1 on a free port by
// the Python FTP library, stopped when the test ends. Tests skip when the library is missing.
#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace korvo::test {

class Ftpserver
{
public:
    // afbryd: "<name>:<n>", the server drops the connection at the first n uploads of that name.
    explicit Ftpserver(const QString &afbryd = {})
    {
        const QString python = python_med_ftp();
        if (python.isEmpty())
            return;
        QStringList argumenter {QStringLiteral(KORVO_TEST_KILDER "/ftpserver.py"), m_rod.path(), bruger(), kode()};
        if (!afbryd.isEmpty())
            argumenter << QStringLiteral("--afbryd") << afbryd;
        m_proces.setProcessChannelMode(QProcess::SeparateChannels);
        m_proces.setStandardErrorFile(QProcess::nullDevice());
        m_proces.start(python, argumenter);
        if (!m_proces.waitForStarted(10000))
            return;
        while (m_port == 0 && m_proces.state() == QProcess::Running) {
            if (!m_proces.canReadLine() && !m_proces.waitForReadyRead(10000))
                break;
            if (m_proces.canReadLine())
                m_port = m_proces.readLine().trimmed().toInt();
        }
    }
    ~Ftpserver()
    {
        if (m_proces.state() != QProcess::NotRunning) {
            m_proces.kill();
            m_proces.waitForFinished(5000);
        }
    }
    Ftpserver(const Ftpserver &) = delete;
    Ftpserver &operator=(const Ftpserver &) = delete;

    bool koerer() const { return m_port != 0; }
    QString adresse() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString rod() const { return m_rod.path(); }
    static QString bruger() { return QStringLiteral("arkiv"); }
    static QString kode() { return QStringLiteral("h3mm€lig kode"); }

    // The first python3 on the path that has the FTP library.
    static QString python_med_ftp()
    {
        for (const QString &mappe : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            const QString p = QDir(mappe).filePath(QStringLiteral("python3"));
            if (!QFileInfo(p).isExecutable())
                continue;
            QProcess tjek;
            tjek.start(p, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
            if (tjek.waitForFinished(10000) && tjek.exitStatus() == QProcess::NormalExit && tjek.exitCode() == 0)
                return p;
        }
        return {};
    }

private:
    QTemporaryDir m_rod;
    QProcess m_proces;
    int m_port = 0;
};

} // namespace korvo::test
