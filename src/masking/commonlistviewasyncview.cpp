/*
 * Hands values from any thread to a handler through queued invocation on the thread this object
 * lives in.
 */
#include "masking/commonlistviewasyncview.h"

#include <QMetaObject>

namespace orva {

TCommonListViewAsyncView::TCommonListViewAsyncView(QObject *parent) : QObject(parent) {}

void TCommonListViewAsyncView::Deliver(TCommonListViewAsyncUpdateInfoThdItem values)
{
    QMetaObject::invokeMethod(
        this, [this, values = std::move(values)] {
            // The handler is read when the call runs, so one set after Deliver still receives it.
            if (m_handler)
                m_handler(values);
        },
        Qt::QueuedConnection);
}

} // namespace orva
