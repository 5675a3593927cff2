#pragma once
// Holds the keys an X display sends to a window a modal dialog blocks
// before the dialog has the keyboard, and sends them to the dialog once it
// has (the rules are those of CTypeAhead). Elsewhere it does nothing.

#include "app/TypeAhead.h"

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWindow;

class CTypeAheadFilter : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit CTypeAheadFilter(QObject* parent = nullptr);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void SendHeldTo(QWindow* window);

    CTypeAhead m_keys;
};
