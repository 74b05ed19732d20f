#pragma once
// The tray's registry of a desktop that shows tray items through D-Bus: items register with it,
// and a tray host is always there, so that a program's tray icon goes through it.

#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <functional>
#include <utility>

class FakeStatusNotifierWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    // `log` gets "item SERVICE" for each registered item.
    explicit FakeStatusNotifierWatcher(std::function<void(const QString&)> log)
        : m_log(std::move(log)) {}

    QStringList registeredItems() const { return m_items; }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public slots:
    // An item names its bus name, or only its object path on the caller's connection.
    void RegisterStatusNotifierItem(const QString& service) {
        const QString item =
            service.startsWith(QLatin1Char('/')) ? message().service() + service : service;
        m_items << item;
        m_log("item " + item);
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);

private:
    std::function<void(const QString&)> m_log;
    QStringList m_items;
};
