#pragma once

#include <QObject>
#include <QString>

namespace orva {

// Tells the open lists that an operator's right-click menu of a form and popup menu was saved,
// so that each list showing that menu builds it again.
class TRightMenuSignals final : public QObject
{
    Q_OBJECT

public:
    static TRightMenuSignals &Instance();

signals:
    void Saved(const QString &formName, const QString &popupMenu);
};

} // namespace orva
