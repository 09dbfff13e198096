#pragma once

#include "freight/feeareastore.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;

namespace orva {

// "新建物流资费": several new areas of a template at once (places ticked in the address tree, or
// countries typed with commas) with one company's fee rule and/or supplementary rule in each.
// Every ticked province makes one area; the cities and districts ticked under it form its city
// list, a province ticked as a whole makes an area for all its cities.
class TForm_LogisticFeeCfgAreaBatchAdd final : public QDialog
{
    Q_OBJECT
public:
    TForm_LogisticFeeCfgAreaBatchAdd(QWidget *owner, long long templateId, bool foreign);

    const std::vector<long long> &AddedAreas() const { return m_added; }
    // The places chosen so far (what the tree's "确定" left).
    const std::vector<FeeAreaPlaces_Batch> &Places() const { return m_places; }

private:
    void btnSelectAreaClick();
    void btnSaveClick();
    std::optional<FreightProblem> Collect(FeeAreaBatch &batch) const;

    long long m_templateId = 0;
    bool m_foreign = false;
    std::vector<FeeAreaPlaces_Batch> m_places;
    std::vector<long long> m_added;
    QLineEdit *m_area = nullptr;
    QLineEdit *m_countries = nullptr;
    QComboBox *m_logistic = nullptr;
};

} // namespace orva
