#pragma once

#include "filters/filterdescription.h"
#include "filters/filteritemdef.h"
#include "filters/filterstate.h"

#include <QJsonObject>

#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace orva {

class TFilterInfo;

// The base of every search item: the item's name (caption and second part split at "[#_#]"),
// its template, kind and settings, and the row of controls it built. An item turns its inputs
// into one SQL condition ("" when it has no input) and keeps them for saved filters.
class TFilterItemBase
{
public:
    TFilterItemBase(const TFilterItemDef &def, TFilterInfo &info);
    virtual ~TFilterItemBase();
    TFilterItemBase(const TFilterItemBase &) = delete;
    TFilterItemBase &operator=(const TFilterItemBase &) = delete;

    // Builds the item's controls in a row (caption, "：", the controls, the end caption).
    void CreateControls(QWidget *parent, int number);
    // The item's condition; "" when it has no input. Raises TFilterCheckError for bad input.
    virtual std::string Condition() = 0;
    // The inputs, for a saved filter or a preset.
    virtual TFilterState ReadState() const = 0;
    // Puts saved inputs back (unknown or missing parts leave the input empty).
    virtual void ApplyState(const TFilterState &state) = 0;
    // Clears the inputs.
    virtual void Reset() = 0;

    const std::string &FilterName() const { return m_def.filterName; }
    const std::string &Caption() const { return m_caption; }
    const std::string &SecondCaption() const { return m_secondCaption; }
    const std::string &FilterSQL() const { return m_def.filterSQL; }
    const std::string &KindName() const { return m_def.kindName; }
    int KindId() const { return m_def.kindId; }
    const TFilterDescription &Description() const { return m_description; }
    const TFilterItemDef &Def() const { return m_def; }
    bool Need() const { return m_need; }
    QWidget *Row() const { return m_row; }

protected:
    // Adds the kind's controls to the row.
    virtual void BuildControls(QWidget *row, QHBoxLayout *layout) = 0;
    TFilterInfo &Info() const { return m_info; }
    static QJsonObject ParseData(const std::string &data);
    static std::string DataText(const QJsonObject &object);

private:
    TFilterItemDef m_def;
    TFilterInfo &m_info;
    TFilterDescription m_description;
    std::string m_caption;
    std::string m_secondCaption;
    bool m_need = false;
    QWidget *m_row = nullptr;
};

// The caption and second part of an item name split at "[#_#]" (both trimmed; without the marker
// the whole name is the caption).
std::pair<std::string, std::string> SplitFilterName(const std::string &name);

} // namespace orva
