#pragma once

#include "filters/savedfilterstore.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orva {

class TCommonListView;
class TFilterInfo;

// The search panel of a list: the form's effective filter items top to bottom, "查询" (hands the
// list the items' joined condition), "重置", the operator's saved filters (choose one to put its
// inputs back; "保存筛选" under a name; "共享" the chosen one), "设为默认" (the inputs become the
// operator's presets) and "共享中心>>". A form attaches one to its list by the form's name.
class TFilterPanel final : public QWidget
{
    Q_OBJECT
public:
    TFilterPanel(const std::string &formName, TCommonListView &list, QWidget *parent);
    ~TFilterPanel() override;

    // Reads and builds the items, shows the load failures ("加载控件：…") and puts the presets in.
    void Build();
    TFilterInfo &Info() const { return *m_info; }
    const std::string &LoadFailures() const { return m_failures; }

    // "查询": false (after showing the message) when an item refuses its input; the list keeps
    // its rows then.
    bool btnSearchClick();
    void btnResetClick();
    void btnSaveFilterClick();
    void btnShareFilterClick();
    void btnSavePresetClick();
    void btnShareCenterClick();
    // Puts the inputs of a saved filter back into the items with the same names.
    void ApplySavedFilter(long long recId);
    // The details of the current inputs, one per item.
    std::vector<TSavedFilterDetail> CurrentDetails() const;
    void RefreshSavedFilters();

private:
    std::string m_formName;
    TCommonListView &m_list;
    std::unique_ptr<TFilterInfo> m_info;
    std::string m_failures;
    QWidget *m_items = nullptr;
    QComboBox *m_saved = nullptr;
    QLineEdit *m_saveName = nullptr;
};

// Creates the panel of the form's items for the list and builds it.
TFilterPanel *AttachFilterPanel(QWidget *parent, TCommonListView &list, const std::string &formName);

} // namespace orva
