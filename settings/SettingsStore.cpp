#include "settings/SettingsStore.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include "resources/ProgramNames.h"

namespace {

QString Latin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString KeyPath(const std::string& section, const std::string& key)
{
    return Latin1(section + "/" + key);
}

std::string UnderStandardFolder(QStandardPaths::StandardLocation location, const char* tail)
{
    const QString folder = QStandardPaths::writableLocation(location) + "/" + ProgramNames::Maker
        + "/" + ProgramNames::Title + tail;
    return QFile::encodeName(folder).toStdString();
}

} // namespace

// The file is named outright: Qt's own name for a user-scope INI file ends in ".ini", while
// the store is the ".conf" file where Linux programs keep their settings.
SettingsStore::SettingsStore()
    : m_settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/"
            + ProgramNames::Maker + "/" + ProgramNames::Title + ".conf",
        QSettings::IniFormat)
{ }

SettingsStore::~SettingsStore()
{
    m_settings.sync();
}

std::string SettingsStore::GetProfileString(
    const std::string& section, const std::string& key, const std::string& defaultValue)
{
    const QString path = KeyPath(section, key);
    if (!m_settings.contains(path))
        return defaultValue;
    const QVariant value = m_settings.value(path);
    // A hand-edited value with a bare comma reads as a list: give the text back as written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(',').toLatin1().toStdString();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return value.toString().toLatin1().toStdString();
}

int SettingsStore::GetProfileInt(
    const std::string& section, const std::string& key, int defaultValue)
{
    const QString path = KeyPath(section, key);
    if (!m_settings.contains(path))
        return defaultValue;
    bool ok = false;
    const int value = m_settings.value(path).toString().trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void SettingsStore::WriteProfileString(
    const std::string& section, const std::string& key, const std::string& value)
{
    m_settings.setValue(KeyPath(section, key), Latin1(value));
}

void SettingsStore::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    m_settings.setValue(KeyPath(section, key), value);
}

void SettingsStore::Sync()
{
    m_settings.sync();
}

void SettingsStore::RemoveSection(const std::string& section)
{
    m_settings.remove(Latin1(section));
}

std::string SettingsStore::FileName() const
{
    return QFile::encodeName(m_settings.fileName()).toStdString();
}

std::string SettingsStore::DefaultCacheFolder()
{
    return UnderStandardFolder(QStandardPaths::GenericCacheLocation, "");
}

std::string SettingsStore::PasswordKeyFile()
{
    return UnderStandardFolder(QStandardPaths::GenericDataLocation, "/secret.key");
}
