#pragma once

#include "platform/desktop_notifications.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// The desktop's notification service as the test sets it up: whether it is there, what it says
// it can do, and which of its calls fail. It remembers every call and answers at once.
class FakeNotificationBus : public INotificationBus
{
public:
    struct Call {
        QString method;
        QVariantList arguments;
    };

    void findService(std::function<void(bool)> answer) override { answer(present); }
    void call(const QString &method, const QVariantList &arguments, Reply answer) override
    {
        calls << Call{method, arguments};
        if (method == QLatin1String("GetCapabilities")) {
            if (capabilitiesError.isEmpty())
                answer({capabilities}, {});
            else
                answer({}, capabilitiesError);
        } else if (method == QLatin1String("Notify")) {
            if (notifyError.isEmpty())
                answer({QVariant(uint(calls.size()))}, {});
            else
                answer({}, notifyError);
        } else {
            answer({}, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
        }
    }

    QStringList methods() const
    {
        QStringList names;
        for (const Call &c : calls)
            names << c.method;
        return names;
    }

    bool present = true;
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};
    QString capabilitiesError; // when set, GetCapabilities fails with it
    QString notifyError;       // when set, Notify fails with it
    QList<Call> calls;
};
