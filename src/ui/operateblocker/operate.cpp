/*
 * An operation leaves its list through the stored pointer. While that pointer is null,
 * unregistering does nothing.
 */
#include "ui/operateblocker/operate.h"

#include "ui/operateblocker/operatelist.h"

namespace orva::OperateBlocker {

TOperate::~TOperate() { Unregister(); }

void TOperate::Unregister()
{
    if (TOperateList *list = m_list.load())
        list->Unregister(this);
}

} // namespace orva::OperateBlocker
