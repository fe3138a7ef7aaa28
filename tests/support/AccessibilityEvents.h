#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <string>
#include <vector>

// What a screen reader is told while one of these lives: accessibility switched on as when an
// assistive technology connects (Qt posts nothing otherwise), and every event recorded with the
// name its object has at that moment. One at a time.
class AccessibilityEvents {
public:
    struct Event {
        QAccessible::Event type;
        QPointer<QObject> object;
        std::string name;
    };

    AccessibilityEvents()
    {
        Recorded().clear();
        QAccessible::installUpdateHandler(&Record);
        Platform()->setActive(true);
    }
    ~AccessibilityEvents()
    {
        Platform()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        Recorded().clear();
    }
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    // The names announced for `object` by events of this type, oldest first.
    std::vector<std::string> Names(const QObject* object, QAccessible::Event type) const
    {
        std::vector<std::string> names;
        for (const Event& event : Recorded())
            if (event.object == object && event.type == type)
                names.push_back(event.name);
        return names;
    }
    void Clear() { Recorded().clear(); }

private:
    static QPlatformAccessibility* Platform()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    static std::vector<Event>& Recorded()
    {
        static std::vector<Event> events;
        return events;
    }
    static void Record(QAccessibleEvent* event)
    {
        QAccessibleInterface* accessible = event->accessibleInterface();
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        Recorded().push_back({ event->type(), event->object(), name.toLatin1().toStdString() });
    }
};
