#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace orva {

class TCommonListView;

// "海关商品列表": the goods classes on the left (sub-classes loaded when a class is clicked), the
// customs goods of the clicked class and all its sub-classes on the right; "新建", "修改" (also
// double-click) open "海关商品设置", "取消" closes.
class TForm_CustomGoods final : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_CustomGoods(QWidget *owner);
    ~TForm_CustomGoods() override;

    // Loads the first level of the class tree (raises when the data service fails).
    void FormShow();
    TCommonListView &List() const { return *m_list; }
    // Lists the customs goods of a class code (and its sub-classes).
    void LoadGoods(const std::string &newClassId);

private:
    void ClassClicked(QTreeWidgetItem *item);
    void AddChildren(QTreeWidgetItem *parent, const std::string &newClassId);
    void btnNewClick();
    void btnEditClick();
    void RunEditor(long long goodsId, long long specId);

    QTreeWidget *m_classes = nullptr;
    QTreeView *m_view = nullptr;
    std::unique_ptr<TCommonListView> m_list;
    std::string m_classId; // the class listed, "" before the first click
};

} // namespace orva
