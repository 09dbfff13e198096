#pragma once

#include "filters/filterchooserdialog.h"

namespace orva {

// "筛选条件配置" for a caller that keeps the choice itself: the form's available and chosen items
// (条件, 字段ID, 宽度, 描述, 字段, 缓存); "确定[&O]" hands the chosen items back in order.
class TfrmConfiguration final : public TFilterChooserDialog
{
    Q_OBJECT
public:
    explicit TfrmConfiguration(QWidget *owner);
};

} // namespace orva
