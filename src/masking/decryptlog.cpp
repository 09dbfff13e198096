/*
 * Appends timestamped, categorised lines to one file per day in a folder, taking a mutex so that
 * concurrent writers never interleave inside a line. The session's folder is derived from the
 * host's install directory.
 */
#include "masking/decryptlog.h"

#include "orva/session.h"
#include "session/hostrecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace orva {

std::string TDecryptLog::TodayFile() const
{
    return m_folder + "/" + QDate::currentDate().toString("yyyy-MM-dd").toStdString() + ".Log";
}

void TDecryptLog::Write(const std::string &category, const std::string &text)
{
    // A disabled log returns before taking the lock, so it never touches the disk.
    if (!m_enabled)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    // The folder is made on every write, so one removed while running is made again before the
    // open.
    QDir().mkpath(QString::fromStdString(m_folder));
    QFile file(QString::fromStdString(TodayFile()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // a log that cannot be written never stops the list
    const std::string line =
        QTime::currentTime().toString("hh:mm:ss:zzz").toStdString() + ":[" + category + "]" + text + "\r\n";
    file.write(line.data(), static_cast<qint64>(line.size()));
}

std::string TDecryptLog::SessionFolder()
{
    return HostSession().installDir + "/Log";
}

} // namespace orva
