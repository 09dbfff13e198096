#pragma once

#include <QTabWidget>

#include <functional>
#include <memory>
#include <string>

class QPlainTextEdit;
class QPushButton;
class QTreeView;

namespace orva {

class TCommonListView;

// The lower tabs of "BOM表" for the selected item: "输入原材料", "输出产品", "定制参数", "报价公式"
// and "日志", each with its buttons (新建, 修改, 删除, 导出, and 导入 from a workbook for the
// materials and products). Every change reloads the tab and the log.
class TBomDetailTabs final : public QTabWidget
{
    Q_OBJECT
public:
    explicit TBomDetailTabs(QWidget *owner);
    ~TBomDetailTabs() override;

    // Shows the item's details (0: none selected). Raises when the data service fails.
    void ShowItem(long long bomId);
    long long BomID() const { return m_bomId; }
    TCommonListView &Materials() const { return *m_materials; }
    TCommonListView &Products() const { return *m_products; }
    TCommonListView &Parameters() const { return *m_parameters; }
    TCommonListView &Log() const { return *m_log; }
    // Called after a change of the item's products or materials (the list's counts change).
    std::function<void()> OnChanged;

private:
    QWidget *Page(const char *name, QTreeView *&view, const std::vector<std::pair<const char *, const char *>> &buttons);
    void LoadLog();
    bool NeedItem();
    long long CurrentKey(const TCommonListView &list) const;
    void Changed();
    void MaterialNew();
    void MaterialEdit();
    void MaterialDelete();
    void ProductNew();
    void ProductEdit();
    void ProductDelete();
    void ParameterNew();
    void ParameterEdit();
    void ParameterDelete();
    void FormulaEdit();
    void ImportLines(bool material);
    template <typename Action> void Guarded(Action action);

    long long m_bomId = 0;
    QTreeView *m_materialView = nullptr;
    QTreeView *m_productView = nullptr;
    QTreeView *m_parameterView = nullptr;
    QTreeView *m_logView = nullptr;
    QPlainTextEdit *m_formula = nullptr;
    std::unique_ptr<TCommonListView> m_materials;
    std::unique_ptr<TCommonListView> m_products;
    std::unique_ptr<TCommonListView> m_parameters;
    std::unique_ptr<TCommonListView> m_log;
};

} // namespace orva
