#pragma once

#include "orva/goodspicker.h"

namespace orva {
class DataService;
}

namespace orva::host {

// The stand-in host's goods library "Goods.dll": serves the goods selection dialog.
class GoodsLibrary final : public orva::GoodsPicker
{
public:
    explicit GoodsLibrary(orva::DataService &service) : m_service(service) {}
    std::unique_ptr<QDialog> CreateGoodsSelection(QWidget *owner, std::int64_t clientId, const std::string &callerName,
                                                  bool withCount) override;

private:
    orva::DataService &m_service;
};

} // namespace orva::host
