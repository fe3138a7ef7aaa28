#include "ui/RecentFileList.h"

#include <QSettings>
#include <algorithm>

#include "text/Format.h"

RecentFileList& RecentFiles()
{
    static RecentFileList list;
    return list;
}

void RecentFileList::Add(const std::string& path)
{
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > static_cast<std::size_t>(Size))
        m_entries.resize(Size);
}

void RecentFileList::Remove(const std::string& path)
{
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
}

void RecentFileList::Load()
{
    QSettings store(QStringLiteral("Harnwell"), QStringLiteral("Quillet v1.7"));
    store.beginGroup(QStringLiteral("Recent File List"));
    m_entries.clear();
    for (int i = 1; i <= Size; ++i) {
        const QByteArray path
            = store.value(QString::fromStdString(Format("File%d", i))).toByteArray();
        if (!path.isEmpty())
            m_entries.push_back(path.toStdString());
    }
}

void RecentFileList::Save() const
{
    QSettings store(QStringLiteral("Harnwell"), QStringLiteral("Quillet v1.7"));
    store.beginGroup(QStringLiteral("Recent File List"));
    store.remove(QString());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        store.setValue(QString::fromStdString(Format("File%zu", i + 1)),
            QByteArray::fromStdString(m_entries[i]));
}
